/*
 * Tables of strings that fix three text rules: which kind of path a string is, which names stand
 * for a device, and when one path may be the long form of another. The tests create no file and
 * open none; each row gives an input and its expected answer, and a failure prints the strings
 * concerned. The rules meet: a device name found by the second test makes a whole path
 * Peripherique in the first, and can't be a long form in the third.
 */
#include "system/chemin_local.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

using G = GenreChemin;

// Some rows fit two kinds and so fix which one wins. "C:\dossier\PRN." ends in a dot and
// "C:\dossier\LPT5:flux" names a stream, yet both are Peripherique, not Irregulier.
// "\\?\UNC\hote\..." is Reseau although "\\?\C:\x.vbs" is Peripherique. "C:" is Incomplet, but
// "C:\" is Irregulier.
TEST(CheminLocal, GenreDeChaqueForme) {
    struct Cas {
        // UTF-8, with the bytes beyond ASCII escaped. A hex escape swallows every hex digit after
        // it, so the next character must not be 0-9 or a-f: "\xAEsbv" works, while "\xAEbat" would
        // run on into "ba" and no longer fit a char.
        const char* chemin;
        GenreChemin genre;
    } const cas[] = {
        {"C:\\Users\\Public\\rapport.vbs", G::Local},
        {"c:\\Mes scripts\\\xC3\xA9t\xC3\xA9.vbs", G::Local},
        {"C:/Users/Public/rapport.vbs", G::Local},
        {"C:\\PROGRA~1\\OUTI~TRH\\x.vbs", G::Local},
        {"C:\\console.vbs", G::Local},
        {"C:\\COM10.vbs", G::Local},
        {"C:\\LPT.vbs", G::Local},
        {"C:\\nul-pas.vbs", G::Local},
        // Shares, whatever the slashes and prefixes.
        {"\\\\h\xC3\xB4te\\partage\\x.vbs", G::Reseau},
        {"//h\xC3\xB4te/partage/x.vbs", G::Reseau},
        {"\\/hote\\partage\\x.vbs", G::Reseau},
        {"\\\\?\\UNC\\hote\\partage\\x.vbs", G::Reseau},
        {"\\\\.\\unc\\hote\\partage\\x.vbs", G::Reseau},
        {"\\\\hote", G::Reseau},
        // The device and raw namespaces, and device names anywhere.
        {"\\\\?\\C:\\x.vbs", G::Peripherique},
        {"\\\\.\\C:\\x.vbs", G::Peripherique},
        {"\\\\.\\pipe\\veldorin", G::Peripherique},
        {"\\\\.\\PhysicalDrive0", G::Peripherique},
        {"\\\\.\\CON", G::Peripherique},
        {"//./CON", G::Peripherique},
        {"\\\\?", G::Peripherique},
        {"\\??\\C:\\x.vbs", G::Peripherique},
        {"CON", G::Peripherique},
        {"NUL", G::Peripherique},
        {"nul.vbs", G::Peripherique},
        {"C:\\dossier\\NUL", G::Peripherique},
        {"C:\\dossier\\Con.txt.vbs", G::Peripherique},
        {"C:\\dossier\\aux .vbs", G::Peripherique},
        {"C:\\dossier\\PRN.", G::Peripherique},
        {"C:\\dossier\\prn  ", G::Peripherique},
        {"C:\\dossier\\COM1", G::Peripherique},
        {"C:\\dossier\\com9.vbs", G::Peripherique},
        {"C:\\dossier\\COM0.js", G::Peripherique},
        {"C:\\dossier\\LPT5:flux", G::Peripherique},
        {"C:\\dossier\\LPT\xC2\xB9.vbs", G::Peripherique},
        {"C:\\dossier\\com\xC2\xB3", G::Peripherique},
        {"C:\\dossier\\CONIN$", G::Peripherique},
        {"C:\\dossier\\conout$.vbs", G::Peripherique},
        {"C:\\CON\\x.vbs", G::Peripherique},
        // Names that depend on the current drive or folder.
        {"", G::Incomplet},
        {"x.vbs", G::Incomplet},
        {"dossier\\x.vbs", G::Incomplet},
        {"C:x.vbs", G::Incomplet},
        {"C:", G::Incomplet},
        {"\\Users\\x.vbs", G::Incomplet},
        {"/Users/x.vbs", G::Incomplet},
        {"1:\\x.vbs", G::Incomplet},
        // Names Windows would read otherwise than they show.
        {"C:\\", G::Irregulier},
        {"C:\\dossier\\", G::Irregulier},
        {"C:\\dossier\\\\x.vbs", G::Irregulier},
        {"C:\\dossier\\..\\Windows\\x.vbs", G::Irregulier},
        {"C:\\.\\x.vbs", G::Irregulier},
        {"C:\\x.vbs.", G::Irregulier},
        {"C:\\x.vbs ", G::Irregulier},
        {"C:\\dossier \\x.vbs", G::Irregulier},
        {"C:\\x.txt:cache.vbs", G::Irregulier},
        {"C:\\*.vbs", G::Irregulier},
        {"C:\\x?.vbs", G::Irregulier},
        {"C:\\x<.vbs", G::Irregulier},
        {"C:\\x>.vbs", G::Irregulier},
        {"C:\\x\".vbs", G::Irregulier},
        {"C:\\x|.vbs", G::Irregulier},
        {"C:\\x\t.vbs", G::Irregulier},
        {"C:\\x\x7F.vbs", G::Irregulier},
        {"C:\\rapport\xE2\x80\xAEsbv.exe", G::Irregulier},  // right-to-left override
        {"C:\\rap\xE2\x80\x8Bport.vbs", G::Irregulier},     // zero-width space
        {"C:\\x\xE2\x80\x8F.vbs", G::Irregulier},           // right-to-left mark
        {"C:\\x\xE2\x81\xA7.vbs", G::Irregulier},           // right-to-left isolate
        {"C:\\\xEF\xBB\xBFx.vbs", G::Irregulier},           // byte order mark
        {"C:\\x\xD8\x9C.vbs", G::Irregulier},               // Arabic letter mark
    };
    for (const Cas& c : cas) EXPECT_EQ(ClasserChemin(c.chemin), c.genre) << c.chemin;
    // The length has to be given, as a plain C string would end at the NUL and test only "C:\x".
    // The nine bytes are those four, the NUL and ".vbs".
    EXPECT_EQ(ClasserChemin(std::string_view("C:\\x\0.vbs", 9)), G::Irregulier) << "a NUL";
}

TEST(CheminLocal, NomsDePeripherique) {
    // Case does not matter, nor does what follows the first dot or a colon, nor spaces before it:
    // "NUL.tar.gz" comes down to NUL and "CON .vbs" to CON. COM and LPT take one digit, 0
    // included, or a superscript one such as the bytes C2 B2.
    for (const char* nom : {"CON", "con", "Prn", "AUX", "NUL", "COM1", "COM9", "lpt3", "LPT0",
                            "NUL.txt", "NUL.tar.gz", "CON .vbs", "CON:", "con.", "COM\xC2\xB2"})
        EXPECT_TRUE(EstNomDePeripherique(nom)) << nom;
    // Near misses: two digits, no digit, a letter for a digit, a leading space, a digit after AUX.
    // C2 B4 is an accent just past the superscripts two and three, and a lone C2 is a character
    // cut in half.
    for (const char* nom : {"", "CONS", "NULL", "COM", "COM10", "LPTA", " CON", "xCON",
                            "C:", "COM\xC2\xB4", "COM\xC2", "console.vbs", "AUX1"})
        EXPECT_FALSE(EstNomDePeripherique(nom)) << nom;
}

// The paths are matched part by part, so both need the same number of parts. A part equals itself
// whatever the case; one shaped like a short name may also stand for a different name. That shape
// is at most 8 characters and 3 of extension: RAPPOR~1.VBS fits, RAPPORT~1.VBSX has 9 and 4. A
// share is refused even against itself.
TEST(CheminLocal, FormeLongueDuCheminMontre) {
    struct Cas {
        const char* montre;
        const char* longue;
        // True says only that the text does not rule the pair out, not that both name the same
        // file.
        bool possible;
    } const cas[] = {
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\Public\\rapport.vbs", true},
        {"c:\\users\\public\\RAPPORT.VBS", "C:\\Users\\Public\\rapport.vbs", true},
        {"C:\\PROGRA~1\\OUTI~TRH\\x.vbs", "C:\\Program Files\\Outils admin\\x.vbs", true},
        {"C:\\Users\\Public\\RAPPOR~1.VBS", "C:\\Users\\Public\\rapport du lundi.vbs", true},
        // Another name where the shown one is a long name: another file.
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\Public\\outil.vbs", false},
        {"C:\\Users\\Public\\rapport.vbs", "D:\\Users\\Public\\rapport.vbs", false},
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\Public\\x\\rapport.vbs", false},
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\rapport.vbs", false},
        {"C:\\Users\\Public\\rapport.vbs", "\\\\hote\\Users\\Public\\rapport.vbs", false},
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\Public\\rapport.vbs:flux", false},
        {"C:\\Users\\Public\\rapport.vbs", "CON", false},
        {"\\\\hote\\p\\x.vbs", "\\\\hote\\p\\x.vbs", false},
        // What is not a short name stands for itself only.
        {"C:\\Users\\Public\\rapport~de lundi.vbs", "C:\\Users\\Public\\outil.vbs", false},
        {"C:\\Users\\Public\\RAPPORT~1.VBSX", "C:\\Users\\Public\\outil.vbs", false},
        {"C:\\Users\\Public\\RAPPORTXX~1.VBS", "C:\\Users\\Public\\outil.vbs", false},
        {"C:\\Users\\Public\\\xC3\xA9~1.VBS", "C:\\Users\\Public\\outil.vbs", false},
        {"C:\\Users\\\xC3\xA9t\xC3\xA9\\x.vbs", "C:\\Users\\\xC3\xA9t\xC3\xA9\\x.vbs", true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(PeutEtreFormeLongue(c.montre, c.longue), c.possible)
            << c.montre << " / " << c.longue;
}

}  // namespace
}  // namespace veldorin
