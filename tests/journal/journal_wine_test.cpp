// The record under Wine: the journal file as the program writes it, and the
// events it reports (Wine's ReportEventW prints them on the eventlog channel).
#include <windows.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <thread>

#include "interception/elements_splash.h"
#include "journal/journal_win.h"
#include "journal/record.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/unix_win.h"
#include "system/sha256.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"

namespace veldorin::test {
namespace {

// A blocked script's banner shows well within this, journal or not.
constexpr DWORD kBanniere = 4000;

// One ReportEventW call as Wine's stub prints it.
struct Evenement {
    // Both are read from the hexadecimal numbers of the call's line and stay 0 if it does not
    // parse.
    unsigned type = 0, id = 0;
    // The insertion strings in the order Wine prints them, one line for each.
    std::vector<std::wstring> textes;
};

// debugstr_w's quoting undone: \\ \" \n \r \t, \xHHHH and \HHHH.
std::wstring Decoder(std::string_view s) {
    std::wstring w;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept. The cast through
        // unsigned char keeps a byte of 0x80 or more from being sign-extended into a wrong wide
        // character.
        if (s[i] != '\\' || i + 1 == s.size()) {
            w += static_cast<wchar_t>(static_cast<unsigned char>(s[i]));
            continue;
        }
        const char c = s[++i];
        if (c == 'n')
            w += L'\n';
        else if (c == 'r')
            w += L'\r';
        else if (c == 't')
            w += L'\t';
        else if (c == 'x' && i + 4 < s.size()) {
            w += static_cast<wchar_t>(std::stoul(std::string(s.substr(i + 1, 4)), nullptr, 16));
            i += 4;
        } else if (i + 3 < s.size() && std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i),
                                                   s.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                                   [](char h) { return std::isxdigit(h) != 0; })) {
            // Wine prints a character past ASCII as \ and four hex digits.
            w += static_cast<wchar_t>(std::stoul(std::string(s.substr(i, 4)), nullptr, 16));
            // i already stands on the first of the four digits, so three more are skipped here.
            // After \x it stands on the x, hence four there.
            i += 3;
        } else
            w += static_cast<wchar_t>(c);
    }
    return w;
}

// The output of this run as wine-run.sh collects it (VELDORIN_SORTIE_WINE, a
// Unix path), where the children print their debug channels too, each line
// after its process id (WINEDEBUG=+pid): read from the point a test began.
class Sortie {
  public:
    // Remembers how long the output already is, so events of earlier tests are not counted. It
    // must be built before the first program of a test is started.
    Sortie() { debut_ = Lire().size(); }
    // What the process `pid` reported since.
    std::vector<Evenement> Evenements(DWORD pid) const;

  private:
    // Reads the whole file again at each call, which lets a test poll for events that are still to
    // come. Wine shows the Unix root as drive Z:, so the Unix path only needs that prefix and its
    // slashes turned.
    static std::string Lire() {
        char unix[MAX_PATH] = "";
        GetEnvironmentVariableA("VELDORIN_SORTIE_WINE", unix, MAX_PATH);
        std::string chemin = std::string("Z:") + unix, s;
        std::replace(chemin.begin(), chemin.end(), '/', '\\');
        EXPECT_NE(unix[0], '\0')
            << "run through tests/env/wine-run.sh: its output file holds the events";
        LireFichier(chemin, s);
        return s;
    }
    // Offset in the output file, in bytes, from which Evenements reads.
    size_t debut_ = 0;
};

// Where in `ligne` a debug line of Wine's "pid:tid:class:channel:" begins
// for this prefix ("pid:"), at the start or after other output.
size_t DebutDeLigneWine(const std::string& ligne, const std::string& prefixe) {
    for (size_t p = ligne.find(prefixe); p != std::string::npos; p = ligne.find(prefixe, p + 1)) {
        const size_t tid = p + prefixe.size();
        // The length is tested first, so that neither the colon nor the digits are read past the
        // end of the line.
        if (ligne.size() > tid + 5 && ligne[tid + 4] == ':' &&
            std::all_of(ligne.begin() + static_cast<std::ptrdiff_t>(tid),
                        ligne.begin() + static_cast<std::ptrdiff_t>(tid + 4),
                        [](char h) { return std::isxdigit(static_cast<unsigned char>(h)) != 0; }))
            return p;
    }
    return std::string::npos;
}

// Rebuilds the events of one process from two kinds of line. An advapi line gives the numbers of a
// call and opens an event; each eventlog line after it adds one text to the latest event. Lines of
// other processes in between are skipped by their ID, so programs running at once do not mix their
// events.
std::vector<Evenement> Sortie::Evenements(DWORD pid) const {
    const std::string s = Lire();
    EXPECT_GE(s.size(), debut_) << "standard error is no file: the events cannot be read";
    char prefixe[16];
    // Wine prints the ID in at least four lower-case hex digits: process 288 gives "0120:".
    std::snprintf(prefixe, sizeof prefixe, "%04lx:", static_cast<unsigned long>(pid));
    std::vector<Evenement> liste;
    // If the file turned out shorter than at the start, the loop reads nothing instead of starting
    // past the end.
    size_t debut = std::min(debut_, s.size());
    while (debut < s.size()) {
        size_t fin = s.find('\n', debut);
        if (fin == std::string::npos) fin = s.size();
        std::string ligne = s.substr(debut, fin - debut);
        debut = fin + 1;
        // The sound library prints its complaints in pieces, the end of line
        // last: a line of this process may follow such a piece.
        const size_t ici = DebutDeLigneWine(ligne, prefixe);
        if (ici == std::string::npos) continue;
        // What another line left in front is removed, so the searches below look at this process's
        // own text.
        ligne.erase(0, ici);
        const size_t appel = ligne.find(":advapi:ReportEventW (");
        if (appel != std::string::npos) {
            Evenement e;
            unsigned h = 0, cat = 0;
            // The searched text is 22 characters long, so the scan starts at the first argument:
            // handle, type, category, then the event ID.
            sscanf(ligne.c_str() + appel + 22, "%x,0x%x,0x%x,0x%x", &h, &e.type, &cat, &e.id);
            liste.push_back(e);
            continue;
        }
        // The prefix is 25 characters long with its opening quote, and 26 also takes off the
        // closing one. A line that does not end in a quote is left out, as is a text with no call
        // before it.
        const size_t texte = ligne.find(":eventlog:ReportEventW L\"");
        if (texte != std::string::npos && !liste.empty() && ligne.size() > texte + 25 &&
            ligne.back() == '"')
            liste.back().textes.push_back(
                Decoder(std::string_view(ligne).substr(texte + 25, ligne.size() - texte - 26)));
    }
    return liste;
}

// Widens a record's insertion texts so that they compare directly with those decoded from Wine's
// output.
std::vector<std::wstring> EnLarge(const std::vector<std::string>& textes) {
    std::vector<std::wstring> w;
    for (const auto& t : textes) w.push_back(Large(t));
    return w;
}

// The journal's lines without the header, each read back; a line that does
// not read comes back as nothing.
std::vector<std::optional<Enregistrement>> LignesJournal(const std::string& fichier,
                                                         std::string* brut = nullptr) {
    std::string s;
    LireFichier(fichier, s);
    // Filled before the header is checked, so a failure can still show what the file held.
    if (brut != nullptr) *brut = s;
    std::vector<std::optional<Enregistrement>> lignes;
    // A file that is missing, or does not begin with the header, gives an empty list, so the
    // callers' checks on the number of lines fail on it.
    if (s.rfind(EnteteJournal(), 0) != 0) return lignes;
    for (size_t debut = EnteteJournal().size(); debut < s.size();) {
        const size_t fin = s.find("\r\n", debut);
        if (fin == std::string::npos) {
            // An unfinished last line counts as an entry without a value: the number of lines is
            // then wrong or the has_value check fails, and it does not go unnoticed.
            lignes.push_back(std::nullopt);  // cut short
            break;
        }
        lignes.push_back(LireLigne(std::string_view(s).substr(debut, fin - debut)));
        debut = fin + 2;
    }
    return lignes;
}

// ---------------------------------------------------------------------------
// In this process: the message table, the installation's registrations, and
// the file's appends and rotation.

class Ecriture : public testing::Test {
  protected:
    // Members are initialised in the order they are declared. The folder must come first, because
    // the ProgramData variable and both paths are built from it. With ProgramData pointing there,
    // the appends made in this process land in the test's folder.
    std::string dossier_ = NouveauDossier();
    VariableTemporaire programData_{"ProgramData", dossier_};
    std::string journal_ = dossier_ + "\\VELDORIN\\journal.txt";
    // Where the full journal goes when it rotates. The next rotation replaces it.
    std::string ancien_ = dossier_ + "\\VELDORIN\\journal.1.txt";
};

// Formats every message of the built program through Windows and compares the result with an
// expansion made here from the table. It shows that the compiled resource and the table agree,
// beyond the source file checked elsewhere.
TEST(Messages, LaTableDeLExeDonneLesTextesDesEvenements) {
    // Loaded as a data file, the program gives its resources without any of its code being run.
    const HMODULE exe =
        LoadLibraryExA(ProgrammeConstruit().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    // One marker for each insert up to %7. A message that used %8 would need this array to grow
    // first.
    const wchar_t* valeurs[] = {L"<1>", L"<2>", L"<3>", L"<4>", L"<5>", L"<6>", L"<7>"};
    for (const DescriptionEvenement& d : veldorin::Evenements) {
        std::wstring attendu;
        const std::wstring message = Large(d.message);
        for (size_t i = 0; i < message.size(); ++i) {
            // %n is the message table's line break and comes out as a carriage return and a line
            // feed.
            if (message[i] == L'%' && i + 1 < message.size() && message[i + 1] == L'n') {
                attendu += L"\r\n";
                ++i;
            } else if (message[i] == L'%' && i + 1 < message.size() && iswdigit(message[i + 1])) {
                // The digit is turned into an index from 0: %3 gives '3' - '1' = 2, the marker
                // <3>.
                attendu += valeurs[message[i + 1] - L'1'];
                ++i;
            } else {
                attendu += message[i];
            }
        }
        wchar_t* texte = nullptr;
        // With the allocation flag the buffer argument receives a pointer, hence the cast of
        // &texte, and LocalFree must release it. With the array flag the last argument is read as
        // an array of strings and not as a va_list.
        const DWORD n = FormatMessageW(
            FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                FORMAT_MESSAGE_ARGUMENT_ARRAY,
            exe, d.id, MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), reinterpret_cast<LPWSTR>(&texte), 0,
            reinterpret_cast<va_list*>(const_cast<wchar_t**>(valeurs)));
        ASSERT_GT(n, 0u) << d.id << " : " << GetLastError();
        // n leaves out the terminating zero, and the text is copied before its buffer is freed.
        std::wstring obtenu(texte, n);
        LocalFree(texte);
        // Each message ends with the line end before its closing dot.
        EXPECT_EQ(obtenu, attendu + L"\r\n") << d.id;
    }
    FreeLibrary(exe);
}

// The Event Viewer of an English-speaking reader finds every event in
// English, with the same inserts in place.
TEST(Messages, LaTableDeLExeDonneAussiLesTextesAnglais) {
    const HMODULE exe =
        LoadLibraryExA(ProgrammeConstruit().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    const wchar_t* valeurs[] = {L"<1>", L"<2>", L"<3>", L"<4>", L"<5>", L"<6>", L"<7>"};
    // Gives the formatted text of one ID in one language, or "(absent)" when the lookup fails. The
    // pointer is then still null, which LocalFree accepts.
    const auto Texte = [&](DWORD id, WORD langue) {
        wchar_t* texte = nullptr;
        const DWORD n =
            FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                               FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           exe, id, langue, reinterpret_cast<LPWSTR>(&texte), 0,
                           reinterpret_cast<va_list*>(const_cast<wchar_t**>(valeurs)));
        std::wstring t = n > 0 ? std::wstring(texte, n) : L"(absent)";
        LocalFree(texte);
        return t;
    };
    for (const DescriptionEvenement& d : veldorin::Evenements) {
        const std::wstring anglais = Texte(d.id, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        const std::wstring francais = Texte(d.id, MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH));
        // Checked before the comparison with the French text: an absent English text would also
        // differ from it and pass.
        ASSERT_NE(anglais, L"(absent)") << d.id;
        EXPECT_NE(anglais, francais) << d.id;
        // Each marker has to appear somewhere. Its place is free, since word order differs between
        // the languages.
        for (size_t k = 0; k < d.insertions.size(); ++k)
            EXPECT_NE(anglais.find(valeurs[k]), std::wstring::npos) << d.id << " " << k + 1;
    }
    // One sentence is spelled out, so the test does not rest solely on the two languages being
    // different.
    EXPECT_NE(Texte(1000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))
                  .find(L"Script blocked: <1> is not in the whitelist."),
              std::wstring::npos);
    FreeLibrary(exe);
}

// Turns SDDL into a descriptor and back, so that two spellings of the same rights become the same
// text. A failure gives "?", while DaclDe gives an empty string, so two failures never compare as
// equal.
std::wstring Normalise(const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr))
        return L"?";
    wchar_t* texte = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(
        sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &texte, nullptr);
    std::wstring s = texte != nullptr ? texte : L"?";
    LocalFree(texte);
    LocalFree(sd);
    return s;
}

std::wstring DaclDe(const std::string& chemin) {
    DWORD taille = 0;
    // The first call has no buffer and only asks for the size; the second one fills a buffer of
    // that size. A size left at 0 means the descriptor could not be read.
    GetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &taille);
    std::vector<unsigned char> sd(taille);
    if (taille == 0 ||
        !GetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, sd.data(), taille, &taille))
        return L"";
    wchar_t* texte = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(
        sd.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &texte, nullptr);
    std::wstring s = texte != nullptr ? texte : L"";
    LocalFree(texte);
    return s;
}

// Whether this Wine keeps a folder's DACL as set (it needs extended
// attributes on the Unix side); when not, only the mode bits come back.
bool DaclConservee(const std::string& essai) {
    // Sets a known DACL on a trial folder and reads it back. A folder left there by an earlier
    // call does no harm, since the creation's result is not looked at.
    CreateDirectoryA(essai.c_str(), nullptr);
    PSECURITY_DESCRIPTOR sd = nullptr;
    const wchar_t* sddl = L"D:P(A;;FA;;;BA)(A;;FR;;;WD)";
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr);
    // The protected flag goes with the P of the SDDL: without it, entries inherited from the
    // parent folder could be added and the comparison would fail.
    SetFileSecurityA(essai.c_str(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                     sd);
    LocalFree(sd);
    return DaclDe(essai) == Normalise(sddl);
}

constexpr char kCleSource[] =
    "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\VELDORIN";

// Runs the installation's registration in this process, with the journal's folder first absent and
// then open to everyone. Both must end with the same owner, rights and event source. The DACL text
// is compared only where Wine keeps it, and the mode bits are checked in each case.
TEST_F(Ecriture, LInstallationInscritLaSourceEtDonneSesDroitsAuDossier) {
    const std::string dossier = dossier_ + "\\VELDORIN";
    const bool conservee = DaclConservee(dossier_ + "\\essai");
    if (!conservee)
        std::printf(
            "[ note ] ce Wine ne garde pas les DACL des dossiers : elles ne sont pas relues\n");
    // Absent, then already there with rights of its own (an older version).
    for (const bool existait : {false, true}) {
        SCOPED_TRACE(existait);
        // This removes an empty folder only. The second pass therefore also needs the first
        // installation to have left no file inside, or the creation below fails.
        RemoveDirectoryA(dossier.c_str());
        if (existait) {
            ASSERT_TRUE(CreateDirectoryA(dossier.c_str(), nullptr));
            // Open to everyone, as a folder a user made would be.
            PSECURITY_DESCRIPTOR ouvert = nullptr;
            ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
                L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &ouvert, nullptr));
            ASSERT_TRUE(SetFileSecurityA(dossier.c_str(), DACL_SECURITY_INFORMATION, ouvert));
            LocalFree(ouvert);
            // Makes sure that the folder really is open before the installation. Otherwise the
            // closing check would pass without showing that anything was tightened.
            ASSERT_TRUE(AutruiPeutModifier(dossier));
            if (conservee) {
                ASSERT_NE(DaclDe(dossier), Normalise(kSddlDossierJournal));
            }
        }
        ASSERT_TRUE(InstallerEnregistrement());
        // The Event Viewer loads the texts of a source's events from the file named in this value.
        EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleSource, "EventMessageFile"), CheminProgramme());
        HKEY cle = nullptr;
        DWORD types = 0, taille = sizeof types, type = 0;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCleSource, 0, KEY_READ, &cle), ERROR_SUCCESS);
        RegQueryValueExA(cle, "TypesSupported", nullptr, &type, reinterpret_cast<BYTE*>(&types),
                         &taille);
        RegCloseKey(cle);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        // 7 is the sum of the error (1), warning (2) and information (4) types.
        EXPECT_EQ(types, 7u);
        // Read from the folder: Wine keeps them as mode bits, and an owner
        // of its own for a file another account made.
        EXPECT_TRUE(ProprietaireSur(dossier));
        EXPECT_FALSE(AutruiPeutModifier(dossier));
        if (conservee) {
            EXPECT_EQ(DaclDe(dossier), Normalise(kSddlDossierJournal));
        }
    }
    EXPECT_TRUE(RetirerSourceEvenements());
    EXPECT_FALSE(CleExiste(HKEY_LOCAL_MACHINE, kCleSource));
    EXPECT_TRUE(RetirerSourceEvenements()) << "nothing to remove is no failure";
}

TEST_F(Ecriture, UnJournalNeufCommenceParLEnteteDansLeDossierCreeAuBesoin) {
    std::string erreur;
    ASSERT_TRUE(AjouterAuJournal("a\r\n", erreur)) << erreur;
    ASSERT_TRUE(AjouterAuJournal("b\r\n", erreur)) << erreur;
    std::string s;
    ASSERT_TRUE(LireFichier(journal_, s));
    // The second append finds a file that already has its header, so the header stands once, ahead
    // of both lines.
    EXPECT_EQ(s, EnteteJournal() + "a\r\nb\r\n");
    // The folder did not exist before the first append, so its rights are those the append gave
    // it, the same as the installation gives.
    if (DaclConservee(dossier_ + "\\essai")) {
        EXPECT_EQ(DaclDe(dossier_ + "\\VELDORIN"), Normalise(kSddlDossierJournal));
    }
}

TEST_F(Ecriture, PivoteAuDelaDUnMegaoctetEnGardantUnSeulAncien) {
    CreateDirectoryA((dossier_ + "\\VELDORIN").c_str(), nullptr);
    const std::string ligne = std::string(99, 'x') + "\r\n";
    // Filled with lines of 101 bytes, the file stops at most 100 bytes below the limit. The lines
    // appended below have 209 and 208 bytes, so neither fits and both rounds rotate.
    std::string plein = EnteteJournal();
    while (plein.size() + ligne.size() <= kTailleMaxJournal) plein += ligne;
    std::string erreur;
    // The second round finds the old file left by the first, so the rename has to go over an
    // existing target.
    for (const char* tour : {"premier", "second"}) {
        SCOPED_TRACE(tour);
        EcrireFichier(journal_, plein);
        const std::string derniere = std::string(tour) + std::string(200, '-') + "\r\n";
        ASSERT_TRUE(AjouterAuJournal(derniere, erreur)) << erreur;
        std::string s, a;
        ASSERT_TRUE(LireFichier(journal_, s));
        ASSERT_TRUE(LireFichier(ancien_, a));
        EXPECT_EQ(s, EnteteJournal() + derniere);
        EXPECT_EQ(a, plein) << "the old file replaced, not added to";
    }
    // Up to the limit exactly the line goes in.
    std::string presque = EnteteJournal();
    // The text ends 3 bytes below the limit (5 left out, 2 added by the line end). The 3 bytes of
    // "z\r\n" then reach it exactly, and no rotation may happen.
    presque += std::string(kTailleMaxJournal - presque.size() - 5, 'y') + "\r\n";
    EcrireFichier(journal_, presque);
    ASSERT_TRUE(AjouterAuJournal("z\r\n", erreur)) << erreur;
    std::string s;
    ASSERT_TRUE(LireFichier(journal_, s));
    EXPECT_EQ(s, presque + "z\r\n");
}

// A run that may not rename (a standard user; here the old file held open)
// goes past the limit, up to twice it, and no further.
TEST_F(Ecriture, SansPivotPossibleLeJournalResteBorne) {
    CreateDirectoryA((dossier_ + "\\VELDORIN").c_str(), nullptr);
    EcrireFichier(ancien_, "ancien\r\n");
    // A share mode of 0 keeps others from replacing or deleting the old file while the handle is
    // open, so the rotation's rename fails.
    HANDLE tenu = CreateFileA(ancien_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(tenu, INVALID_HANDLE_VALUE);
    const std::string ligne = "l" + std::string(98, 'x') + "\r\n";
    struct Cas {
        const char* quoi;
        // The size of the journal before the append. The line has 101 bytes, so the second row
        // ends exactly on the upper bound and the third one byte past it.
        std::uint64_t taille;
        bool ecrit;
    } const cas[] = {
        {"past the limit", kTailleMaxJournal + 1000, true},
        {"up to twice it", kTailleMaxSansPivot - ligne.size(), true},
        {"never past", kTailleMaxSansPivot - ligne.size() + 1, false},
    };
    std::string erreur;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The filler is worked out from the header and the line end, so the file has exactly
        // c.taille bytes.
        const std::string avant =
            EnteteJournal() + std::string(c.taille - EnteteJournal().size() - 2, 'y') + "\r\n";
        EcrireFichier(journal_, avant);
        erreur.clear();
        EXPECT_EQ(AjouterAuJournal(ligne, erreur), c.ecrit);
        // A refused line must come with a reason, and an accepted one must leave the text empty.
        EXPECT_EQ(erreur.empty(), c.ecrit) << erreur;
        std::string s;
        ASSERT_TRUE(LireFichier(journal_, s));
        // After a refusal the file is unchanged to the byte: no part of the line was written.
        EXPECT_EQ(s, c.ecrit ? avant + ligne : avant);
    }
    CloseHandle(tenu);
    // Once the rename goes through, the journal rotates as usual.
    ASSERT_TRUE(AjouterAuJournal(ligne, erreur)) << erreur;
    std::string s;
    ASSERT_TRUE(LireFichier(journal_, s));
    EXPECT_EQ(s, EnteteJournal() + ligne);
}

// Eight threads append at once around a rotation. Both files are then read back to show that each
// line is there once, whole, and that each file got one header.
TEST_F(Ecriture, DesEcrivainsSimultanesNePerdentNiNEntremelentAucuneLigne) {
    CreateDirectoryA((dossier_ + "\\VELDORIN").c_str(), nullptr);
    // Close to the limit: one rotation happens amid the writes.
    EcrireFichier(journal_, EnteteJournal() + std::string(kTailleMaxJournal - 20000, '#') + "\r\n");
    // 1200 lines of at least 208 bytes make some 250,000 bytes, far more than the 20,000 left
    // before the limit. They must still fit in the new file: a second rotation would replace the
    // old one and lose the lines in it.
    constexpr int kFils = 8, kLignes = 150;
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f)
        fils.emplace_back([f] {
            // Each thread has its own error text, because every append may write to it.
            std::string erreur;
            for (int i = 0; i < kLignes; ++i) {
                const std::string ligne = "fil" + std::to_string(f) + "-" + std::to_string(i) +
                                          std::string(200, '.') + "\r\n";
                EXPECT_TRUE(AjouterAuJournal(ligne, erreur)) << erreur;
            }
        });
    for (auto& t : fils) t.join();
    std::set<std::string> vues;
    size_t entetes = 0;
    // The rotation splits the lines between the two files, so both are needed to find them all.
    for (const std::string& fichier : {journal_, ancien_}) {
        std::string s;
        ASSERT_TRUE(LireFichier(fichier, s)) << fichier;
        ASSERT_EQ(s.rfind(EnteteJournal(), 0), 0u) << fichier;
        for (size_t debut = 0; debut < s.size();) {
            const size_t fin = s.find("\r\n", debut);
            ASSERT_NE(fin, std::string::npos) << fichier;
            const std::string l = s.substr(debut, fin + 2 - debut);
            debut = fin + 2;
            // Headers are counted wherever they stand. Two writers that both began the new file
            // would leave one too many and fail the last check.
            if (l == EnteteJournal()) {
                ++entetes;
                continue;
            }
            // The filler put there before the threads started is no line of theirs.
            if (l[0] == '#' || l.rfind("\xEF\xBB\xBF", 0) == 0) continue;
            // From the first dot there are 200 dots and the line end: "fil3-17" puts that dot at
            // 7, so the line has 209 bytes. A line cut or mixed with another breaks this sum.
            EXPECT_EQ(l.size(), l.find('.') + 202) << l;
            EXPECT_TRUE(vues.insert(l).second) << l;
        }
    }
    EXPECT_EQ(vues.size(), static_cast<size_t>(kFils * kLignes));
    EXPECT_EQ(entetes, 2u);
}

// ---------------------------------------------------------------------------
// The program itself: blocked and allowed scripts, the installation, many
// runs at once, and a journal that cannot be written.

class Journal : public testing::Test {
  protected:
    // The list written here names a script that these tests never start, so a script is blocked
    // unless its test writes a list of its own.
    void SetUp() override {
        // As on every Windows: the ProgramData folder is there.
        CreateDirectoryA((dossier_ + "\\data").c_str(), nullptr);
        inst_ = Installer(dossier_ + "\\prog");
        EcrireFichier(inst_.liste, "\"C:\\rien.vbs\"\r\n");
    }
    // Closes the banner of a blocked run and waits for its end.
    static void Fermer(const Processus& p, HWND banniere) {
        // 27 is the Escape character. Without a banner nothing is sent, and the call just waits
        // for the end.
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }
    std::string dossier_ = NouveauDossier();
    VariableTemporaire programData_{"ProgramData", dossier_ + "\\data"};
    // Inherited by the programs started afterwards: their debug lines then carry the process ID
    // and include the event texts, and Sortie needs both.
    VariableTemporaire debug_{"WINEDEBUG", "+pid,+eventlog"};
    // Built with the fixture, before any program starts, so its starting point lies ahead of all
    // the events of the test.
    Sortie sortie_;
    // Where the started programs write, since they inherit the ProgramData set above.
    std::string journal_ = dossier_ + "\\data\\VELDORIN\\journal.txt";
    Installation inst_;
};

// Blocks four scripts and follows each through the banner, the journal's line and the event. The
// record read back from the file is the reference for the event's texts, so the two have to agree
// in every field.
TEST_F(Journal, UnScriptBloqueEstEcritPuisSignaleAvecSesRaisons) {
    struct Cas {
        const char* nom;
        bool listeDossier;  // a folder where the whitelist should be
        // The size of the script in bytes. 3 stands for the content "abc", and other sizes are
        // filled with the letter a.
        size_t taille;
        veldorin::Evenement attendu;
        unsigned type;
    };
    const Cas cas[] = {
        {"non listé", false, 3, veldorin::Evenement::BloqueNonListe, EVENTLOG_WARNING_TYPE},
        {"liste illisible", true, 3, veldorin::Evenement::BloqueListeIllisible,
         EVENTLOG_ERROR_TYPE},
        // The longest hash taken, then none: neither holds the banner up.
        {"le plus grand haché", false, kTailleMaxEmpreinte, veldorin::Evenement::BloqueNonListe,
         EVENTLOG_WARNING_TYPE},
        {"trop grand pour l'empreinte", false, kTailleMaxEmpreinte + 1,
         veldorin::Evenement::BloqueNonListe, EVENTLOG_WARNING_TYPE},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The previous case left either a file or a folder under this name. The call that does not
        // suit it fails without effect.
        DeleteFileA(inst_.liste.c_str());
        RemoveDirectoryA(inst_.liste.c_str());
        if (c.listeDossier)
            CreateDirectoryA(inst_.liste.c_str(), nullptr);
        else
            EcrireFichier(inst_.liste, "\"C:\\rien.vbs\"\r\n");
        const std::string script = dossier_ + "\\script" + std::to_string(++n) + ".vbs";
        const std::string contenu = c.taille == 3 ? "abc" : std::string(c.taille, 'a');
        EcrireFichier(script, contenu);
        const DWORD debut = GetTickCount();
        const Processus p = Lancer(inst_.exe, script);
        HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        ASSERT_NE(banniere, nullptr);
        EXPECT_LT(GetTickCount() - debut, kBanniere) << "hashing holds the banner up";
        std::optional<veldorin::Enregistrement> e;
        // The banner can show before the line is written, so the file is polled while the banner
        // is still up. The line is picked by its script, because the journal keeps those of the
        // earlier cases.
        ASSERT_TRUE(Attendre(
            [&] {
                for (const auto& l : LignesJournal(journal_))
                    if (l && l->script == script) e = l;
                return e.has_value();
            },
            kDelai));
        Fermer(p, banniere);

        EXPECT_EQ(e->evenement, c.attendu);
        EXPECT_EQ(e->cheminLong, script);
        // The size is recorded even when the script is too large to be hashed.
        EXPECT_EQ(e->taille, std::optional<std::uint64_t>(c.taille));
        // For "abc" the digest is a literal, so this case does not depend on Sha256Hexa. Past
        // kTailleMaxEmpreinte the record has an empty hash.
        if (c.taille == 3)
            EXPECT_EQ(e->empreinte,
                      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        else
            EXPECT_EQ(e->empreinte, c.taille <= kTailleMaxEmpreinte ? Sha256Hexa(contenu) : "");
        EXPECT_EQ(e->ouvertPar, CheminTest());
        EXPECT_NE(e->utilisateur.find('\\'), std::string::npos) << e->utilisateur;
        // Twenty characters is the length of a form such as 2025-01-31T14:05:09Z.
        EXPECT_EQ(e->dateUtc.size(), 20u) << e->dateUtc;
        // One instant: the seconds agree whatever the offset.
        ASSERT_GE(e->dateLocale.size(), 19u) << e->dateLocale;
        // The seconds stand at index 17 in both texts, and an offset of whole minutes cannot
        // change them.
        EXPECT_EQ(e->dateLocale.substr(17, 2), e->dateUtc.substr(17, 2));

        // Read once the process has ended, so an event too many would be in the output as well and
        // fail the count.
        const auto evenements = sortie_.Evenements(p.pid);
        ASSERT_EQ(evenements.size(), 1u);
        EXPECT_EQ(evenements[0].type, c.type);
        EXPECT_EQ(evenements[0].id, Decrire(c.attendu).id);
        EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(*e)));
    }
}

// A folder rule refused for a folder anyone can write: the block's record and
// its event both end with why.
TEST_F(Journal, UneRegleDeDossierRefuseeDitPourquoiDansLEvenement) {
    // The script sits in a folder covered by a rule ending in \*, but the folder's mode lets
    // everyone write to it, so the rule must not let the script run.
    const std::string regle = dossier_ + "\\Partage";
    const std::string script = regle + "\\x.vbs";
    EcrireFichier(script, "abc");
    ASSERT_TRUE(ModeUnix(dossier_, "777", regle));
    // The script's own mode is not open to others, which leaves the folder's as the reason for the
    // refusal.
    ASSERT_TRUE(ModeUnix(dossier_, "644", script));
    EcrireFichier(inst_.liste, "\"" + regle + "\\*\"\r\n");
    const Processus p = Lancer(inst_.exe, script);
    HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(banniere, nullptr);
    std::optional<veldorin::Enregistrement> e;
    ASSERT_TRUE(Attendre(
        [&] {
            for (const auto& l : LignesJournal(journal_))
                if (l && l->script == script) e = l;
            return e.has_value();
        },
        kDelai));
    Fermer(p, banniere);
    EXPECT_EQ(e->evenement, veldorin::Evenement::BloqueNonListe);
    // Only the beginning is compared: who may modify the folder follows in the text and depends on
    // the machine.
    EXPECT_EQ(e->detail.rfind("règle de dossier refusée : " + regle + " modifiable par ", 0), 0u)
        << e->detail;
    const auto evenements = sortie_.Evenements(p.pid);
    ASSERT_EQ(evenements.size(), 1u);
    EXPECT_EQ(evenements[0].id, 1000u);
    ASSERT_EQ(evenements[0].textes.size(), 7u);
    // The detail is the last of the seven insertion texts, so the reason also ends the event.
    EXPECT_EQ(evenements[0].textes.back(), Large(e->detail));
}

// Starts a listed script and checks that it ran, that one line was written, and that the line
// holds the command used. The marker file, written by the script itself, is the proof that it ran.
TEST_F(Journal, UnLancementAutoriseEstEcritAvecLaLigneDeCommande) {
    const std::string marqueur = dossier_ + "\\lance.txt";
    const std::string script = dossier_ + "\\autorise.vbs";
    EcrireFichier(script, ScriptVbs(marqueur));
    EcrireFichier(inst_.liste, "\"" + script + "\"\r\n");
    const Processus p = Lancer(inst_.exe, script);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
    const auto lignes = LignesJournal(journal_);
    ASSERT_EQ(lignes.size(), 1u);
    ASSERT_TRUE(lignes[0].has_value());
    const veldorin::Enregistrement& e = *lignes[0];
    EXPECT_EQ(e.evenement, veldorin::Evenement::Lance);
    EXPECT_EQ(e.script, script);
    EXPECT_EQ(e.empreinte, Sha256Hexa(ScriptVbs(marqueur)));
    // The case of the host's name may vary, so the search is made in capitals. "SCRIPT.EXE"
    // matches wscript.exe and cscript.exe alike.
    std::string majuscules = e.ligneCommande;
    CharUpperBuffA(majuscules.data(), static_cast<DWORD>(majuscules.size()));
    EXPECT_NE(majuscules.find("SCRIPT.EXE"), std::string::npos) << e.ligneCommande;
    // The script's path must stand in quotes in the command, so that a space in it would not split
    // it.
    EXPECT_NE(e.ligneCommande.find("\"" + script + "\""), std::string::npos) << e.ligneCommande;
    const auto evenements = sortie_.Evenements(p.pid);
    ASSERT_EQ(evenements.size(), 1u);
    EXPECT_EQ(evenements[0].type, static_cast<unsigned>(EVENTLOG_INFORMATION_TYPE));
    EXPECT_EQ(evenements[0].id, 1100u);
    EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(e)));
}

// An allowed launch's record is made ready while its host starts and
// written once it started: into a folder another account made, nothing is
// written and the event log says why before the launch's event; a host that
// could not start leaves no record, whatever the folder.
TEST_F(Journal, UnLancementNEstEcritQuUneFoisSonHoteDemarreEtJamaisChezUnAutre) {
    const std::string dossier = dossier_ + "\\data\\VELDORIN";
    ValeurTemporaire vbs(HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Open\\Command", "");
    // The type keeps an open command, but the program it names does not exist. This tests a host
    // that fails to start, not a missing registration.
    constexpr char kHoteAbsent[] = "%SystemRoot%\\System32\\hote-absent.exe \"%1\"";
    struct Cas {
        const char* nom;
        bool etranger;  // the journal's folder made by another account
        const char* commande;
        std::vector<unsigned> ids;  // the events reported, in order
        bool ligne;                 // a line in the journal
    } const cas[] = {
        {"lancé", false, kCommandeWindows, {1100}, true},
        {"lancé, dossier d'un autre compte", true, kCommandeWindows, {3000, 1100}, false},
        {"hôte absent", false, kHoteAbsent, {}, false},
        {"hôte absent, dossier d'un autre compte", true, kHoteAbsent, {}, false},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case begins without a journal or its folder, so an existing file can only come from
        // its own run.
        DeleteFileA(journal_.c_str());
        RemoveDirectoryA(dossier.c_str());
        if (c.etranger) {
            ASSERT_TRUE(CreateDirectoryA(dossier.c_str(), nullptr));
            ASSERT_TRUE(DonnerAUnAutreCompte(dossier));
        }
        // The type REG_EXPAND_SZ lets %SystemRoot% be expanded, and the terminating zero belongs
        // to the stored data.
        vbs.Ecrire(REG_EXPAND_SZ, std::string(c.commande) + '\0');
        const std::string marqueur = dossier_ + "\\lance" + std::to_string(++n) + ".txt";
        const std::string script = dossier_ + "\\autorise" + std::to_string(n) + ".vbs";
        EcrireFichier(script, ScriptVbs(marqueur));
        EcrireFichier(inst_.liste, "\"" + script + "\"\r\n");
        const Processus p = Lancer(inst_.exe, script);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        // Compares pointers, not texts: the rows that use the real host hold kCommandeWindows
        // itself.
        EXPECT_EQ(ScriptLance(p, marqueur), c.commande == kCommandeWindows);
        const auto evenements = sortie_.Evenements(p.pid);
        std::vector<unsigned> ids;
        for (const auto& e : evenements) ids.push_back(e.id);
        // Comparing the lists also fixes the order: the journal's failure (3000) comes before the
        // launch (1100). With an absent host even the failure is not reported.
        EXPECT_EQ(ids, c.ids);
        // Event 3000 has two texts, and the reason comes first.
        if (!evenements.empty() && evenements[0].id == 3000) {
            ASSERT_EQ(evenements[0].textes.size(), 2u);
            EXPECT_NE(evenements[0].textes[0].find(L"n'appartient ni aux administrateurs"),
                      std::wstring::npos)
                << Utf8DepuisLarge(evenements[0].textes[0]);
        }
        if (!c.ligne) {
            EXPECT_FALSE(Existe(journal_)) << "written";
            continue;
        }
        const auto lignes = LignesJournal(journal_);
        ASSERT_EQ(lignes.size(), 1u);
        ASSERT_TRUE(lignes[0].has_value());
        EXPECT_EQ(lignes[0]->evenement, veldorin::Evenement::Lance);
        EXPECT_EQ(lignes[0]->script, script);
        EXPECT_FALSE(lignes[0]->utilisateur.empty());
        // The launch is the last event reported, so back() picks it.
        EXPECT_EQ(evenements.back().textes, EnLarge(Insertions(*lignes[0])));
    }
    RemoveDirectoryA(dossier.c_str());
}

// A pinned script runs with its content; one byte changed, it is blocked
// and the record gives both hashes, in the journal and in the event log.
TEST_F(Journal, UnScriptEpingleNeTourneQuAvecSonContenu) {
    const std::string marqueur = dossier_ + "\\epingle.txt";
    const std::string script = dossier_ + "\\epingle.vbs";
    const std::string contenu = ScriptVbs(marqueur);
    EcrireFichier(script, contenu);
    // The hash follows the quoted path on the same line. The entry for the other script shows that
    // a plain and a pinned one can share a list.
    EcrireFichier(inst_.liste,
                  "\"C:\\rien.vbs\"\r\n\"" + script + "\" sha256=" + Sha256Hexa(contenu) + "\r\n");
    {
        const Processus p = Lancer(inst_.exe, script);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
    }
    // The first run created the marker. Once it is gone, its absence after the second run shows
    // that the script was not run again.
    DeleteFileA(marqueur.c_str());
    // An apostrophe begins a comment in VBScript: the script would do just the same, and only its
    // bytes, and so its hash, have changed.
    const std::string change = contenu + "'";
    EcrireFichier(script, change);
    const Processus p = Lancer(inst_.exe, script);
    HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(banniere, nullptr);
    std::optional<veldorin::Enregistrement> e;
    // The first run left a launch record for the same script, so the search passes over those and
    // waits for the block.
    ASSERT_TRUE(Attendre(
        [&] {
            for (const auto& l : LignesJournal(journal_))
                if (l && l->script == script && l->evenement != veldorin::Evenement::Lance) e = l;
            return e.has_value();
        },
        kDelai));
    Fermer(p, banniere);
    EXPECT_FALSE(Existe(marqueur));
    EXPECT_EQ(e->evenement, veldorin::Evenement::BloqueContenuModifie);
    EXPECT_EQ(e->empreinte, Sha256Hexa(change));
    // The pinned hash is named first and the one found second; a swap of the two would mislead
    // whoever reads the event.
    EXPECT_EQ(e->detail,
              "SHA-256 épinglé " + Sha256Hexa(contenu) + ", trouvé " + Sha256Hexa(change));
    const auto evenements = sortie_.Evenements(p.pid);
    ASSERT_EQ(evenements.size(), 1u);
    EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(*e)));
    EXPECT_NE(std::find(evenements[0].textes.begin(), evenements[0].textes.end(), Large(e->detail)),
              evenements[0].textes.end());
}

// Another process swaps the script for another content and rewrites it, as
// fast as it can, while the pinned script is started again and again: only
// the pinned content ever runs.
TEST_F(Journal, UnScriptEpingleEchangeEnCoursNeTourneJamais) {
    // Each content writes a marker of its own, so the files tell which of the two ran.
    const std::string bon = dossier_ + "\\bon.txt", mauvais = dossier_ + "\\mauvais.txt";
    const std::string script = dossier_ + "\\tenu.vbs", autre = dossier_ + "\\autre.vbs";
    const std::string contenu = ScriptVbs(bon), piege = ScriptVbs(mauvais);
    EcrireFichier(script, contenu);
    EcrireFichier(inst_.liste, "\"" + script + "\" sha256=" + Sha256Hexa(contenu) + "\r\n");
    // Shared between the two threads, hence atomic. The main thread sets fin, and the other counts
    // its swaps.
    std::atomic<bool> fin = false;
    std::atomic<int> echanges = 0;
    // The pinned content stays a while, then the other comes by a rename over
    // it, then the pinned one by a rewrite in place, then the other again.
    std::thread echangeur([&] {
        // Writes into the existing file, where MoveFileExA puts another file in its place: a
        // program holding the script open meets both kinds of change. SetEndOfFile cuts what a
        // longer content left behind. The result is false when the file cannot be opened or
        // written.
        const auto reecrire = [&](const std::string& octets) {
            const Fichier f(CreateFileA(script.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
            DWORD n = 0;
            return f &&
                   WriteFile(f.get(), octets.data(), static_cast<DWORD>(octets.size()), &n,
                             nullptr) &&
                   SetEndOfFile(f.get());
        };
        while (!fin) {
            EcrireFichier(autre, contenu);
            MoveFileExA(autre.c_str(), script.c_str(), MOVEFILE_REPLACE_EXISTING);
            // The pinned content needs to stay for a moment, or no run might find it and the last
            // check on lances would fail.
            Sleep(25);
            EcrireFichier(autre, piege);
            // Swaps that failed are not counted, so the count shows how often the content really
            // changed.
            if (MoveFileExA(autre.c_str(), script.c_str(), MOVEFILE_REPLACE_EXISTING)) ++echanges;
            if (reecrire(contenu)) ++echanges;
            Sleep(25);
            if (reecrire(piege)) ++echanges;
        }
    });
    int lances = 0;
    for (int i = 0; i < 40; ++i) {
        // Removed before each run, so a marker found afterwards belongs to this one.
        DeleteFileA(bon.c_str());
        const Processus p = Lancer(inst_.exe, script);
        // Blocked when the swapped content was there: its banner is closed.
        HWND banniere = nullptr;
        // Waits for whichever comes first: a banner, when the run is blocked, or the end of the
        // process. With a wait of 0, AttendreFin only asks whether it still runs.
        Attendre(
            [&] {
                banniere = FenetreDe(p.pid, VELDORIN_CLASSE_SPLASH);
                return banniere != nullptr || AttendreFin(p, 0) != STILL_ACTIVE;
            },
            kDelai);
        if (banniere != nullptr) {
            Fermer(p, banniere);
        } else {
            EXPECT_EQ(AttendreFin(p, kDelai), 0u);
            // The program can end before the script has written its marker, so some time is
            // allowed. No marker in that time is no failure; the run is just not counted.
            if (AttendreFichier(bon, kGrace)) ++lances;
        }
    }
    fin = true;
    // The thread uses the local variables by reference, so it must have ended before they go away.
    echangeur.join();
    // Gives a host that started late the time to leave the wrong marker, which would otherwise be
    // missed.
    Sleep(kGrace);
    EXPECT_FALSE(Existe(mauvais)) << "the swapped content ran";
    // Each run's record gives the content that ran, whatever the file held
    // by the time the line was written.
    int enregistres = 0;
    for (const auto& l : LignesJournal(journal_)) {
        if (!l || l->evenement != veldorin::Evenement::Lance) continue;
        ++enregistres;
        EXPECT_EQ(l->empreinte, Sha256Hexa(contenu));
        EXPECT_EQ(l->taille, contenu.size());
    }
    // There may be more records than runs counted, since a marker can come after the wait. Fewer
    // would mean a run without its record.
    EXPECT_GE(enregistres, lances);
    EXPECT_GT(echanges.load(), 0);
    EXPECT_GT(lances, 0) << "the pinned content never ran: the test shows nothing";
    std::printf("[ info ] %d runs of the pinned content, %d swaps\n", lances, echanges.load());
}

// A name outside the ANSI code page is blocked and recorded as it is, not
// dropped in silence.
TEST_F(Journal, UnNomHorsDeLaPageDeCodeEstBloqueEtEcrit) {
    // The folder's name is widened from the ANSI code page, and the file's name is Cyrillic, given
    // as wide characters because an ANSI string could not hold it.
    const std::wstring script = Large(dossier_, CP_ACP) + L"\\\u0434\u043E\u043C.vbs";
    {
        // The handle closes with this block. Opened without sharing, it would otherwise keep the
        // program from reading the script.
        const Fichier f(CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(f);
        DWORD ecrits = 0;
        ASSERT_TRUE(WriteFile(f.get(), "abc", 3, &ecrits, nullptr));
    }
    const std::string utf8 = dossier_ + "\\\xD0\xB4\xD0\xBE\xD0\xBC.vbs";
    // Both spellings have to name the same file before the journal's UTF-8 path is compared with
    // one of them.
    ASSERT_EQ(Large(utf8), script);
    const Processus p = LancerLarge(inst_.exe, script);
    HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(banniere, nullptr) << "no banner for a name outside the code page";
    std::optional<veldorin::Enregistrement> e;
    // EXPECT and not ASSERT, so that the banner is still closed when no record comes. The test
    // stops after that.
    EXPECT_TRUE(Attendre(
        [&] {
            for (const auto& l : LignesJournal(journal_))
                if (l && l->script == utf8) e = l;
            return e.has_value();
        },
        kDelai));
    Fermer(p, banniere);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->evenement, veldorin::Evenement::BloqueNonListe);
    EXPECT_EQ(e->cheminLong, utf8);
    EXPECT_EQ(e->taille, std::optional<std::uint64_t>(3));
    const auto evenements = sortie_.Evenements(p.pid);
    ASSERT_EQ(evenements.size(), 1u);
    EXPECT_EQ(evenements[0].id, 1000u);
    EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(*e)));
}

// A listed script whose type has no open command runs nothing: the journal
// and the event log say so.
TEST_F(Journal, UnScriptListeSansCommandeDOuvertureEstEcrit) {
    // Not registered under this Wine: the key cannot be opened.
    HKEY cle = nullptr;
    ASSERT_NE(
        RegOpenKeyExA(HKEY_CLASSES_ROOT, "DocShortcut\\Shell\\Open\\Command", 0, KEY_READ, &cle),
        ERROR_SUCCESS);
    const std::string script = dossier_ + "\\liste.shs";
    EcrireFichier(script, "abc");
    EcrireFichier(inst_.liste, "\"" + script + "\"\r\n");
    const Processus p = Lancer(inst_.exe, script);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    // The script is listed, so nothing is blocked and no banner may show, even though nothing was
    // run.
    EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH), nullptr);
    const auto lignes = LignesJournal(journal_);
    ASSERT_EQ(lignes.size(), 1u);
    ASSERT_TRUE(lignes[0].has_value());
    const veldorin::Enregistrement& e = *lignes[0];
    EXPECT_EQ(e.evenement, veldorin::Evenement::SansCommande);
    EXPECT_EQ(e.script, script);
    // The detail names the very key that the test found missing at its start.
    EXPECT_EQ(e.detail, "HKEY_CLASSES_ROOT\\DocShortcut\\Shell\\Open\\Command introuvable");
    EXPECT_EQ(e.empreinte, Sha256Hexa("abc"));
    const auto evenements = sortie_.Evenements(p.pid);
    ASSERT_EQ(evenements.size(), 1u);
    EXPECT_EQ(evenements[0].type, static_cast<unsigned>(EVENTLOG_ERROR_TYPE));
    EXPECT_EQ(evenements[0].id, 1101u);
    EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(e)));
}

// Installs and uninstalls through the window, in two runs. Each run must leave one line and one
// event, and the event source must be there after the first and gone after the second.
TEST_F(Journal, LInstallationEtLaDesinstallationSontEcritesEtSignalees) {
    EtatTypes types;
    // The first run starts without a list. It does nothing in the window but close it, so the one
    // record expected of it, CrochetsInstalles, comes from the start itself.
    DeleteFileA(inst_.liste.c_str());
    // Kept from both runs, because the events are looked up by process after the two have ended.
    DWORD pids[2] = {};
    {
        const Processus p = Lancer(inst_.exe, "");
        pids[0] = p.pid;
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        PostMessageW(config, WM_CLOSE, 0, 0);
        ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    }
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleSource, "EventMessageFile"), inst_.exe);
    {
        const Processus p = Lancer(inst_.exe, "");
        pids[1] = p.pid;
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        Cliquer(GetDlgItem(config, ids::kDesinstaller));
        ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    }
    EXPECT_FALSE(CleExiste(HKEY_LOCAL_MACHINE, kCleSource));
    const auto lignes = LignesJournal(journal_);
    ASSERT_EQ(lignes.size(), 2u);
    ASSERT_TRUE(lignes[0] && lignes[1]);
    EXPECT_EQ(lignes[0]->evenement, veldorin::Evenement::CrochetsInstalles);
    EXPECT_EQ(lignes[1]->evenement, veldorin::Evenement::CrochetsRetires);
    const unsigned ids[] = {2000, 2001};
    const unsigned genres[] = {EVENTLOG_INFORMATION_TYPE, EVENTLOG_WARNING_TYPE};
    // The journal's lines follow the order of the runs, so index i joins a run, its line and its
    // event.
    for (int i = 0; i < 2; ++i) {
        const auto evenements = sortie_.Evenements(pids[i]);
        ASSERT_EQ(evenements.size(), 1u) << ids[i];
        EXPECT_EQ(evenements[0].id, ids[i]);
        EXPECT_EQ(evenements[0].type, genres[i]);
        EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(*lignes[i])));
    }
}

// The switches, and so the package, record what they change as the windows
// do; the installation registers the source its events are read with.
TEST_F(Journal, LesInterrupteursSontEcritsEtSignales) {
    EtatTypes types;
    ValeurTemporaire wsh{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                         "Enabled"};
    ValeurTemporaire verrou{HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                            "IgnoreUserSettings"};
    // Removed first, so that the key found after /installer was written by that run.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCleSource);
    struct Pas {
        // Given in the ANSI code page, where \xe9 is an accented e. The journal is UTF-8, so the
        // detail expected for the same name has the two bytes \xc3\xa9.
        const char* texte;
        unsigned id;
        veldorin::Evenement evenement;
        const char* detail;
    } const pas[] = {
        {"/installer", 2000, veldorin::Evenement::CrochetsInstalles, ""},
        {"/ajouter \"C:\\Mes scripts\\\xe9t\xe9.vbs\"", 2101, veldorin::Evenement::EntreeAjoutee,
         "C:\\Mes scripts\\\xc3\xa9t\xc3\xa9.vbs"},
        {"/retirer \"C:\\rien.vbs\"", 2102, veldorin::Evenement::EntreeRetiree, "C:\\rien.vbs"},
        {"/wsh desactiver", 2201, veldorin::Evenement::WshDesactive, ""},
        {"/wsh activer", 2200, veldorin::Evenement::WshActive, ""},
        {"/desinstaller", 2001, veldorin::Evenement::CrochetsRetires, ""},
    };
    size_t lignes = 0;
    for (const Pas& p : pas) {
        SCOPED_TRACE(p.texte);
        const Processus processus = Lancer(inst_.exe, p.texte);
        ASSERT_EQ(AttendreFin(processus, kDelai), 0u);
        if (p.id == 2000) {
            EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleSource, "EventMessageFile"), inst_.exe);
            EXPECT_TRUE(ProprietaireSur(dossier_ + "\\data\\VELDORIN"));
            EXPECT_FALSE(AutruiPeutModifier(dossier_ + "\\data\\VELDORIN"));
        }
        const auto journal = LignesJournal(journal_);
        // Each switch adds exactly one line, so the journal grows by one at every step and its
        // last line is that of the step.
        ASSERT_EQ(journal.size(), ++lignes);
        ASSERT_TRUE(journal.back());
        EXPECT_EQ(journal.back()->evenement, p.evenement);
        EXPECT_EQ(journal.back()->detail, p.detail);
        const auto evenements = sortie_.Evenements(processus.pid);
        ASSERT_EQ(evenements.size(), 1u);
        EXPECT_EQ(evenements[0].id, p.id);
        EXPECT_EQ(evenements[0].textes, EnLarge(Insertions(*journal.back())));
    }
    EXPECT_FALSE(CleExiste(HKEY_LOCAL_MACHINE, kCleSource));
}

// A folder another account made in the journal's place before the
// installation (or a file there) is never written to: the events go on, and
// event 3000 says why.
TEST_F(Journal, UnDossierQuUnAutreCompteAFaitNeRecoitPasLeJournal) {
    EtatTypes types;
    const std::string dossier = dossier_ + "\\data\\VELDORIN";
    struct Cas {
        const char* nom;
        bool fichier;  // a file in its place; else a folder of another account
        // A part of the reason expected in event 3000, different for each case.
        const wchar_t* raison;
    } const cas[] = {
        {"dossier d'un autre compte", false, L"n'appartient ni aux administrateurs ni au système"},
        {"un fichier à sa place", true, L"n'est pas un dossier"},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // One of the two calls clears what the previous case left, a folder or a file. The other
        // fails without effect.
        RemoveDirectoryA(dossier.c_str());
        DeleteFileA(dossier.c_str());
        if (c.fichier) {
            EcrireFichier(dossier, "");
        } else {
            ASSERT_TRUE(CreateDirectoryA(dossier.c_str(), nullptr));
            ASSERT_TRUE(DonnerAUnAutreCompte(dossier));
        }
        // The installation, then a blocked script.
        const std::string script = dossier_ + "\\etranger" + std::to_string(++n) + ".vbs";
        EcrireFichier(script, "abc");
        // The text given to the program and the ID of the event that must follow the journal's
        // failure. The installation and the block both go on without a journal.
        struct Run {
            std::string texte;
            unsigned id;
        } const runs[] = {{"/installer", 2000}, {script, 1000}};
        for (const Run& r : runs) {
            const Processus p = Lancer(inst_.exe, r.texte);
            if (r.id == 1000) {
                HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
                ASSERT_NE(banniere, nullptr);
                // Both events must have come before the banner is closed, which shows that they do
                // not depend on its being dismissed.
                EXPECT_TRUE(
                    Attendre([&] { return sortie_.Evenements(p.pid).size() == 2; }, kDelai));
                Fermer(p, banniere);
            } else {
                EXPECT_EQ(AttendreFin(p, kDelai), 0u) << "the hooks do not depend on the journal";
            }
            const auto evenements = sortie_.Evenements(p.pid);
            ASSERT_EQ(evenements.size(), 2u) << r.texte;
            EXPECT_EQ(evenements[0].id, 3000u);
            ASSERT_EQ(evenements[0].textes.size(), 2u);
            EXPECT_NE(evenements[0].textes[0].find(c.raison), std::wstring::npos)
                << Utf8DepuisLarge(evenements[0].textes[0]);
            EXPECT_EQ(evenements[1].id, r.id);
        }
        EXPECT_FALSE(Existe(journal_)) << "written into it";
        // What stood there is still of the same kind: the file was not replaced by a folder, nor
        // the folder by a file.
        EXPECT_EQ(GetFileAttributesA(dossier.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
                  c.fichier ? 0u : static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    }
    RemoveDirectoryA(dossier.c_str());
    DeleteFileA(dossier.c_str());
}

// The settings window's changes: the script host switched, an Office level
// stepped, the list saved with its count.
TEST_F(Journal, LesChangementsDesParametragesSontEcrits) {
    ValeurTemporaire curVer{HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", ""};
    // Makes the program see version 12 of Office, whose settings lie under the 12.0 key used
    // below.
    curVer.Ecrire(REG_SZ, std::string("Excel.Application.12") + '\0');
    ValeurTemporaire word{HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office\\12.0\\Word\\Security",
                          "VBAWarnings"};
    // A DWORD of 2 in little-endian order. The length is given because a plain literal would end
    // at its first zero byte.
    word.Ecrire(REG_DWORD, std::string("\x02\0\0\0", 4));
    ValeurTemporaire wsh{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                         "Enabled"};
    wsh.Ecrire(REG_SZ, std::string("1") + '\0');
    // Written beside Enabled when the host is switched off.
    ValeurTemporaire verrou{HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                            "IgnoreUserSettings"};
    // Two entries, the count that the saved list's record must give.
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n\"C:\\b.vbs\"\r\n");
    const Processus p = Lancer(inst_.exe, "");
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    HWND etat = GetDlgItem(config, ids::kEtatWSH);
    // After each of the first two clicks the label is awaited before the next click, so the order
    // of the records is known.
    ASSERT_TRUE(Cliquer(GetDlgItem(config, ids::kChangeWSH)));
    EXPECT_TRUE(Attendre([&] { return Texte(etat) == L"WSH est désactivé"; }, kDelai));
    HWND libWord = GetDlgItem(config, ids::kLibWord);
    ASSERT_TRUE(Cliquer(libWord));
    EXPECT_TRUE(Attendre([&] { return Texte(libWord) == L"Word - moyen !"; }, kDelai));
    // Saving also ends the program, so no message is sent to close the window.
    ASSERT_TRUE(Cliquer(GetDlgItem(config, ids::kSauver)));
    ASSERT_EQ(AttendreFin(p, kDelai), 0u);

    const auto lignes = LignesJournal(journal_);
    ASSERT_EQ(lignes.size(), 3u);
    ASSERT_TRUE(lignes[0] && lignes[1] && lignes[2]);
    EXPECT_EQ(lignes[0]->evenement, veldorin::Evenement::WshDesactive);
    EXPECT_EQ(lignes[1]->evenement, veldorin::Evenement::NiveauOffice);
    EXPECT_EQ(lignes[1]->detail, "Word - moyen !");
    EXPECT_EQ(lignes[2]->evenement, veldorin::Evenement::ListeEnregistree);
    EXPECT_EQ(lignes[2]->entrees, 2u);
    const auto evenements = sortie_.Evenements(p.pid);
    ASSERT_EQ(evenements.size(), 3u);
    const unsigned ids[] = {2201, 2300, 2100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(evenements[i].id, ids[i]);
        EXPECT_EQ(evenements[i].textes, EnLarge(Insertions(*lignes[i])));
    }
}

// The internet label of Office 2016 is recorded as a level is, with its text;
// a click that changes nothing (a policy imposes it) is not.
TEST_F(Journal, LeBlocageDesMacrosDInternetEstEcrit) {
    ValeurTemporaire curVer{HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", ""};
    curVer.Ecrire(REG_SZ, std::string("Excel.Application.16") + '\0');
    ValeurTemporaire strategie{HKEY_LOCAL_MACHINE,
                               "Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security",
                               "blockcontentexecutionfrominternet"};
    // Cleared so that the first click starts with no setting of the user, whatever an earlier run
    // left.
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office\\16.0");
    EcrireFichier(inst_.liste, "");
    const struct {
        // When set, the policy value is written before the program starts, so the window is opened
        // with the setting already imposed.
        bool impose;
        const wchar_t* texte;  // after the click
    } cas[] = {
        {false, L"Macros d'Internet : bloquées"},
        {true, L"Macros d'Internet : bloquées (stratégie)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.impose);
        if (c.impose) strategie.Ecrire(REG_DWORD, std::string("\x01\0\0\0", 4));
        const Processus p = Lancer(inst_.exe, "");
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        HWND internet = GetDlgItem(config, ids::kLibInternet);
        ASSERT_TRUE(Cliquer(internet));
        // Imposed, nothing changes: long enough for a reg to have run.
        if (c.impose) Sleep(1500);
        EXPECT_TRUE(Attendre([&] { return Texte(internet) == c.texte; }, kDelai));
        PostMessageW(config, WM_CLOSE, 0, 0);
        ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office\\16.0");

    const auto lignes = LignesJournal(journal_);
    // Two runs and two clicks, but one line: the click under the policy changed nothing and left
    // no record.
    ASSERT_EQ(lignes.size(), 1u);
    ASSERT_TRUE(lignes[0]);
    EXPECT_EQ(lignes[0]->evenement, veldorin::Evenement::NiveauOffice);
    EXPECT_EQ(lignes[0]->detail, "Macros d'Internet : bloquées");
}

// Starts fifty blocked scripts from ten threads and checks that the journal holds one whole line
// for each, while the events are still told apart by process.
TEST_F(Journal, CinquanteScriptsBloquesEnMemeTempsDonnentCinquanteLignesEntieres) {
    constexpr int kScripts = 50;
    std::vector<std::string> scripts;
    for (int i = 0; i < kScripts; ++i) {
        scripts.push_back(dossier_ + "\\s" + std::to_string(i) + (i % 2 ? ".js" : ".vbs"));
        // The number makes each content different, and the extensions alternate so that both
        // script types are met.
        EcrireFichier(scripts.back(), "WScript.Echo " + std::to_string(i));
    }
    // Sized before the threads start. Each thread fills its own places, thread 3 taking 3, 13, 23,
    // 33 and 43, so no lock is needed.
    std::vector<Processus> processus(kScripts);
    {
        std::vector<std::thread> fils;
        for (int f = 0; f < 10; ++f)
            fils.emplace_back([&, f] {
                for (int i = f; i < kScripts; i += 10) processus[i] = Lancer(inst_.exe, scripts[i]);
            });
        for (auto& t : fils) t.join();
    }
    // The wait is longer than elsewhere, as fifty programs compete for the machine. All the
    // banners are awaited before any is closed.
    std::vector<HWND> bannieres(kScripts);
    for (int i = 0; i < kScripts; ++i)
        bannieres[i] = AttendreFenetre(processus[i].pid, VELDORIN_CLASSE_SPLASH, 60000);
    // At least fifty is enough to go on; the exact count is checked below, when the programs have
    // ended.
    ASSERT_TRUE(Attendre([&] { return LignesJournal(journal_).size() >= kScripts; }, 60000));
    for (int i = 0; i < kScripts; ++i) Fermer(processus[i], bannieres[i]);

    std::string brut;
    const auto lignes = LignesJournal(journal_, &brut);
    ASSERT_EQ(lignes.size(), static_cast<size_t>(kScripts)) << brut;
    std::set<std::string> vus;
    for (const auto& l : lignes) {
        ASSERT_TRUE(l.has_value()) << brut;
        EXPECT_EQ(l->evenement, veldorin::Evenement::BloqueNonListe);
        // A SHA-256 is 32 bytes, written as 64 hex digits.
        EXPECT_EQ(l->empreinte.size(), 64u);
        vus.insert(l->script);
    }
    // Fifty lines with the same fifty scripts leave no room for a duplicate or a missing one.
    EXPECT_EQ(vus, std::set<std::string>(scripts.begin(), scripts.end()));
    for (int i = 0; i < kScripts; ++i) {
        const auto evenements = sortie_.Evenements(processus[i].pid);
        ASSERT_EQ(evenements.size(), 1u) << scripts[i];
        EXPECT_EQ(evenements[0].id, 1000u);
        EXPECT_EQ(evenements[0].textes.at(0), Large(scripts[i]));
    }
}

// Makes the journal file itself unusable in two ways. The banner must still show in time, and the
// block's own event must follow the one that reports the failure.
TEST_F(Journal, UnJournalInutilisableNeRetardePasLeBlocageEtEstSignale) {
    CreateDirectoryA((dossier_ + "\\data").c_str(), nullptr);
    // Made by the test's own account and not given to another, so the folder is no obstacle and
    // the reason lies with journal.txt.
    CreateDirectoryA((dossier_ + "\\data\\VELDORIN").c_str(), nullptr);
    struct Cas {
        const char* nom;
        bool dossier;  // a folder in the journal's place; else the file held without sharing
    };
    int n = 0;
    for (const Cas& c : {Cas{"un dossier à sa place", true}, Cas{"tenu sans partage", false}}) {
        SCOPED_TRACE(c.nom);
        // Holds the journal open for the whole turn of the loop and lets go at its end. In the
        // folder case it stays empty.
        Fichier tenu;
        RemoveDirectoryA(journal_.c_str());
        DeleteFileA(journal_.c_str());
        if (c.dossier) {
            ASSERT_TRUE(CreateDirectoryA(journal_.c_str(), nullptr));
        } else {
            // A share mode of 0 makes any other attempt to open the file fail while this handle is
            // held.
            tenu.reset(CreateFileA(journal_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   CREATE_ALWAYS, 0, nullptr));
            ASSERT_TRUE(tenu);
        }
        const std::string script = dossier_ + "\\bloque" + std::to_string(++n) + ".vbs";
        EcrireFichier(script, "abc");
        const DWORD debut = GetTickCount();
        const Processus p = Lancer(inst_.exe, script);
        HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        ASSERT_NE(banniere, nullptr);
        EXPECT_LT(GetTickCount() - debut, kBanniere);
        // The record is given its time before the banner goes.
        EXPECT_TRUE(Attendre([&] { return sortie_.Evenements(p.pid).size() == 2; }, kDelai));
        Fermer(p, banniere);
        const auto evenements = sortie_.Evenements(p.pid);
        ASSERT_EQ(evenements.size(), 2u);
        EXPECT_EQ(evenements[0].id, 3000u);
        EXPECT_EQ(evenements[0].type, static_cast<unsigned>(EVENTLOG_ERROR_TYPE));
        ASSERT_EQ(evenements[0].textes.size(), 2u);
        // The reason names the file, so a reader of the event log knows what could not be written.
        EXPECT_NE(evenements[0].textes[0].find(L"journal.txt"), std::wstring::npos);
        // The failure comes first and the block second, still with its own ID and the script's
        // path.
        EXPECT_EQ(evenements[1].id, 1000u);
        EXPECT_EQ(evenements[1].textes.at(0), Large(script));
    }
}

}  // namespace
}  // namespace veldorin::test
