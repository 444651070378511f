// The journal window, driven as a person does: opened from the settings
// window, rows read from the screen, a row clicked, its buttons clicked.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "journal/record.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/parcours_win.h"
#include "system/sha256.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;
using veldorin::Enregistrement;
using Genre = veldorin::Evenement;

// Only the local date, the script and its opener vary between rows; the UTC date and the user are
// fixed. The script goes into both script and cheminLong, so a test that needs them to disagree
// must overwrite cheminLong afterwards. The hash, count and detail fields are left for the caller
// to set.
Enregistrement Evt(Genre genre, const std::string& dateLocale, const std::string& script = "",
                   const std::string& ouvertPar = "") {
    Enregistrement e;
    e.evenement = genre;
    e.dateUtc = "2025-01-01T00:00:00Z";
    e.dateLocale = TexteUtf8(dateLocale);
    e.utilisateur = "MACHINE\\jean";
    // UTF-8 literals, or the tests' folders, which are ASCII.
    e.script = TexteUtf8(script);
    e.cheminLong = TexteUtf8(script);
    e.ouvertPar = TexteUtf8(ouvertPar);
    return e;
}

// Gives the whole text of a journal file, header first, then the records in the order received.
// The file runs oldest to newest while the window shows newest first, so the last record passed
// here becomes row 0.
std::string Lignes(const std::vector<Enregistrement>& evenements) {
    std::string s = EnteteJournal();
    for (const Enregistrement& e : evenements) s += LigneJournal(e);
    return s;
}

// A column of the rows on screen.
std::vector<std::wstring> Colonne(const std::vector<std::vector<std::wstring>>& lignes, size_t c) {
    std::vector<std::wstring> colonne;
    // A row with too few cells yields "?" instead of an out-of-range read, so the comparison that
    // follows fails with a readable value.
    for (const auto& l : lignes) colonne.push_back(l.size() > c ? l[c] : L"?");
    return colonne;
}

// Each test gets its own folder, holding both the installed program and the ProgramData it sees,
// so no journal or list carries over from one test to another.
class FenetreJournal : public testing::Test {
  protected:
    void SetUp() override {
        // CreateDirectoryA makes a single level, so data has to exist before the journal folder
        // inside it.
        CreateDirectoryA((dossier_ + "\\data").c_str(), nullptr);
        CreateDirectoryA(dossierJournal_.c_str(), nullptr);
        inst_ = Installer(dossier_ + "\\prog");
        // The list exists but is empty, so a script is blocked as not listed unless the test
        // writes its own list.
        EcrireFichier(inst_.liste, "");
    }
    // Runs even when an ASSERT has left the test early, so a failed test does not leave its window
    // on screen for the next. Some tests have already ended p_ by then.
    void TearDown() override { Terminer(p_); }
    // The settings window of a new run, then its journal by a click on its button.
    HWND OuvrirJournal() {
        // Started without a script, the program opens its settings window instead of judging a
        // file.
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        return CliquerJournal();
    }
    // Kept apart from OuvrirJournal because the tests that start from a blocked script reach the
    // settings window with F1. It needs config_ to be set already.
    HWND CliquerJournal() {
        EXPECT_TRUE(Cliquer(GetDlgItem(config_, kJournal)));
        journal_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_JOURNAL, kDelai);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; callers
        // assert on the returned handle.
        EXPECT_NE(journal_, nullptr);
        return journal_;
    }
    // The lookup goes through journal_, so it finds nothing useful before CliquerJournal or after
    // the window has closed.
    HWND El(int id) const { return GetDlgItem(journal_, id); }
    std::vector<std::vector<std::wstring>> Rangs() const { return Cellules(El(kEvenements)); }
    // Clicks a row and waits for what it says of the script.
    bool Choisir(int rang) {
        const HWND tableau = El(kEvenements);
        // This waits for the selection only. The verdict on the file can arrive later, so tests
        // that read kAvisEmpreinte wait for that text themselves.
        return CliquerLigne(tableau, rang) &&
               Attendre(
                   [&] {
                       // Starting from -1, the message returns the first selected row, or -1 when
                       // there is none, so an unselected table never matches a valid row.
                       return SendMessageW(tableau, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                           LVNI_SELECTED) == rang;
                   },
                   kDelai);
    }

    // Has to be declared first: members are initialised in declaration order, and the paths below
    // are built from this one.
    std::string dossier_ = NouveauDossier();
    // Set before any test starts the program, which inherits the environment and so keeps its
    // journal under dossier_ and not in the machine's real folder.
    VariableTemporaire programData_{"ProgramData", dossier_ + "\\data"};
    std::string dossierJournal_ = dossier_ + "\\data\\VELDORIN";
    std::string journal_txt_ = dossierJournal_ + "\\journal.txt";
    // The older half of the journal: its rows come below those of journal.txt, and can still be
    // shown when journal.txt cannot be read.
    std::string ancien_txt_ = dossierJournal_ + "\\journal.1.txt";
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
    HWND journal_ = nullptr;
};

TEST_F(FenetreJournal, LesDeuxCentsDerniersEvenementsLesPlusRecentsDAbord) {
    // Each kind with what its row says, newest last in the file.
    struct Cas {
        Enregistrement e;
        std::vector<std::wstring> ligne;
    };
    // Takes the record by value and returns the changed copy, so a field that Evt does not set can
    // be filled in inside the table.
    auto avec = [](Enregistrement e, auto changer) {
        changer(e);
        return e;
    };
    const std::string courrier = "C:\\Program Files\\Courrier\\courrier.exe";
    const std::wstring wCourrier = L"C:\\Program Files\\Courrier\\courrier.exe";
    // The time shown is the local time as recorded, with its offset dropped and not converted:
    // 10:00:00-05:00 shows as 10:00:00. The dates rise down the table, in the order the rows are
    // written to the file.
    const Cas cas[] = {
        {Evt(Genre::CrochetsInstalles, "2025-03-01T08:00:00+01:00"),
         {L"01/03/2025 08:00:00", L"Protection installée", L"", L""}},
        {Evt(Genre::BloqueNonListe, "2025-03-02T09:08:07+01:00", "C:\\Mes scripts\\é.vbs",
             courrier),
         {L"02/03/2025 09:08:07", L"Bloqué : non listé", L"C:\\Mes scripts\\é.vbs", wCourrier}},
        {Evt(Genre::BloqueListeIllisible, "2025-03-02T09:10:00+01:00", "C:\\b.js",
             "C:\\windows\\explorer.exe"),
         {L"02/03/2025 09:10:00", L"Bloqué : liste illisible", L"C:\\b.js",
          L"C:\\windows\\explorer.exe"}},
        {Evt(Genre::Lance, "2025-03-03T10:00:00-05:00", "C:\\ok.wsf", courrier),
         {L"03/03/2025 10:00:00", L"Lancé", L"C:\\ok.wsf", wCourrier}},
        {avec(Evt(Genre::ListeEnregistree, "2025-03-04T11:00:00+01:00"),
              [](Enregistrement& e) { e.entrees = 2; }),
         {L"04/03/2025 11:00:00", L"Liste blanche enregistrée : 2 entrée(s)", L"", L""}},
        {Evt(Genre::WshDesactive, "2025-03-05T12:00:00+01:00"),
         {L"05/03/2025 12:00:00", L"WSH désactivé", L"", L""}},
        {Evt(Genre::WshActive, "2025-03-05T12:00:01+01:00"),
         {L"05/03/2025 12:00:01", L"WSH activé", L"", L""}},
        {avec(Evt(Genre::NiveauOffice, "2025-03-06T13:00:00+01:00"),
              [](Enregistrement& e) { e.detail = "Word - moyen !"; }),
         {L"06/03/2025 13:00:00", L"Niveau Office changé : Word - moyen !", L"", L""}},
        {Evt(Genre::CrochetsRetires, "2025-03-07T14:00:00+01:00"),
         {L"07/03/2025 14:00:00", L"Protection retirée", L"", L""}},
    };
    // 250 events: 100 in the old file, 141 + the kinds in the current one.
    std::vector<Enregistrement> ancien, actuel;
    // Numbered from the oldest up, so a99 is the newest row of the old file and the first of them
    // to appear.
    for (int i = 0; i < 100; ++i)
        ancien.push_back(Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00",
                             "C:\\ancien\\a" + std::to_string(i) + ".vbs"));
    for (int i = 0; i < 141; ++i)
        actuel.push_back(Evt(Genre::Lance, "2025-02-01T10:00:00+01:00",
                             "C:\\actuel\\s" + std::to_string(i) + ".js"));
    // Written last, the kinds are the newest events and take the top rows of the window.
    for (const Cas& c : cas) actuel.push_back(c.e);
    EcrireFichier(ancien_txt_, Lignes(ancien));
    EcrireFichier(journal_txt_, Lignes(actuel));

    ASSERT_NE(OuvrirJournal(), nullptr);
    EXPECT_EQ(Texte(journal_), L" Journal de VELDORIN");
    EXPECT_EQ(TitresColonnes(El(kEvenements)),
              (std::vector<std::wstring>{L"Date", L"Événement", L"Script", L"Ouvert par"}));
    const auto rangs = Rangs();
    ASSERT_EQ(rangs.size(), 200u);
    const size_t n = std::size(cas);
    // Row i shows the kind counted from the end: with nine kinds, row 0 is cas[8] and row 8 is
    // cas[0].
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(rangs[i], cas[n - 1 - i].ligne) << i;
    std::vector<std::wstring> attendus;
    for (int i = 140; i >= 0; --i)
        attendus.push_back(L"C:\\actuel\\s" + std::to_wstring(i) + L".js");
    // The 200 rows are the 9 kinds, the 141 of the current file and then 50 of the old one. This
    // loop therefore adds a99 down to a50 and stops at 191 entries; a49 and older must not appear.
    for (int i = 99; attendus.size() < 200 - n; --i)
        attendus.push_back(L"C:\\ancien\\a" + std::to_wstring(i) + L".vbs");
    const auto scripts = Colonne(rangs, 2);
    EXPECT_EQ(std::vector<std::wstring>(scripts.begin() + n, scripts.end()), attendus);
    // Row n is s140, just under the kinds, and the last row is a50: one from each file, to check
    // that the event column follows the same order as the scripts.
    EXPECT_EQ(rangs[n][1], L"Lancé");
    EXPECT_EQ(rangs.back()[1], L"Bloqué : non listé");
    // Nothing chosen yet: nothing to do, nothing to say.
    EXPECT_FALSE(IsWindowEnabled(El(kAutoriser)));
    EXPECT_FALSE(IsWindowEnabled(El(kOuvrirDossier)));
    EXPECT_EQ(Texte(El(kAvisListe)), L"");
    // With nine kinds, the row chosen next is row 7, which shows cas[1], the blocked é.vbs.
    EcarterSouris();
    // The blocked script among the kinds is not on this disk.
    EXPECT_TRUE(Choisir(static_cast<int>(n) - 2));
    EXPECT_TRUE(Attendre(
        [&] { return Texte(El(kAvisEmpreinte)) == L"Ce script n'est plus sur le disque."; },
        kDelai));
    EcarterSouris();
    Capturer(journal_, "journal");

    // A second click brings the same window forward, none other.
    ASSERT_TRUE(AuPremierPlan(config_));
    // The settings window was put in front first, so finding the journal in the foreground can
    // only be the effect of this click.
    EXPECT_EQ(CliquerJournal(), journal_);
    EXPECT_TRUE(Attendre([&] { return GetForegroundWindow() == journal_; }, kDelai));
    // Fermer closes it; the settings window stays.
    ASSERT_TRUE(Cliquer(El(kFermerJournal)));
    // IsWindow turns false only when the window is destroyed, so a window merely hidden would fail
    // here.
    EXPECT_TRUE(Attendre([&] { return !IsWindow(journal_); }, kDelai));
    EXPECT_TRUE(IsWindowVisible(config_));
    // With a delay of zero this is a plain look at the process: closing the journal must not end
    // the program.
    EXPECT_EQ(AttendreFin(p_, 0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(FenetreJournal, UnJournalAbimeOuIllisibleLaisseVoirLeReste) {
    const auto ligne = [](const std::string& script) {
        return LigneJournal(Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00", script));
    };
    // The path occurs twice in the line, in the script field and in the long form, hence one
    // replacement for each. The bytes C3 28 FF must read as U+FFFD, "(" and U+FFFD: C3 opens a
    // sequence that 28 does not continue, yet the parenthesis itself is kept.
    std::string invalide = ligne("C:\\INVALIDE.vbs");
    invalide.replace(invalide.find("INVALIDE"), 8, "\xC3\x28\xFF");
    invalide.replace(invalide.find("INVALIDE"), 8, "\xC3\x28\xFF");  // the long form too
    // Sound lines stand before, between and after the damaged ones, so a reader that gives up at
    // the first bad line loses b.vbs. The explicit length 8 keeps the NUL bytes, at the first of
    // which the string would otherwise end. The last line is cut at 60 bytes, has no line end and
    // must give no row.
    const std::string abime = EnteteJournal() + ligne("C:\\a.vbs") + "n'importe quoi\r\n" +
                              std::string(1024 * 1024, 'x') + "\r\n" + invalide +
                              std::string("\0\0\0\t\t\xFE\r\n", 8) + "\t\t\t\r\n" +
                              ligne("C:\\b.vbs") + ligne("C:\\coupee.vbs").substr(0, 60);
    struct Cas {
        const char* nom;
        std::string journal, ancien;  // "" no file
        bool verrou;                  // journal.txt held without sharing
        bool dossier;                 // a folder in journal.txt's place
        // The script column from the top row down, so in the reverse of the file's order.
        std::vector<std::wstring> scripts;
        // What kAvisListe says with no row chosen: empty when the files could be read and hold at
        // least one event.
        const wchar_t* avis;
    } const cas[] = {
        {"déchets, une ligne d'un mégaoctet, de l'UTF-8 invalide, une ligne coupée",
         abime,
         "",
         false,
         false,
         {L"C:\\b.vbs", L"C:\\\uFFFD(\uFFFD.vbs", L"C:\\a.vbs"},
         L""},
        {"aucun journal", "", "", false, false, {}, L"Le journal est vide."},
        {"l'en-tête seul", EnteteJournal(), "", false, false, {}, L"Le journal est vide."},
        {"journal tenu sans partage",
         EnteteJournal() + ligne("C:\\x.vbs"),
         EnteteJournal() + ligne("C:\\ancien.vbs"),
         true,
         false,
         {L"C:\\ancien.vbs"},
         L"Une partie du journal n'a pas pu être lue."},
        {"un dossier à sa place", "", "", false, true, {}, L"Le journal n'a pas pu être lu."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The previous case may have left a file or a folder under this name. Each call fails on
        // the other kind, and that failure is ignored.
        DeleteFileA(journal_txt_.c_str());
        RemoveDirectoryA(journal_txt_.c_str());
        DeleteFileA(ancien_txt_.c_str());
        if (!c.journal.empty()) EcrireFichier(journal_txt_, c.journal);
        if (!c.ancien.empty()) EcrireFichier(ancien_txt_, c.ancien);
        if (c.dossier) {
            ASSERT_TRUE(CreateDirectoryA(journal_txt_.c_str(), nullptr));
        }
        // Declared inside the loop, so the hold lasts until the end of this pass, after the
        // program has ended and before the next pass deletes the file.
        Fichier verrou;
        if (c.verrou) {
            // The share mode of 0 makes every other open of journal.txt fail while this handle
            // lives. It is taken after the file is written, since it would block that too.
            verrou.reset(CreateFileA(journal_txt_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(verrou);
        }
        ASSERT_NE(OuvrirJournal(), nullptr);
        EXPECT_EQ(Colonne(Rangs(), 2), c.scripts);
        EXPECT_EQ(Texte(El(kAvisListe)), c.avis);
        // The next pass starts a new process into p_, so this one has to be ended here; TearDown
        // sees only the last.
        Terminer(p_);
    }
    // The last case leaves a folder in the journal's place, and no further pass comes to remove
    // it.
    RemoveDirectoryA(journal_txt_.c_str());
}

TEST_F(FenetreJournal, CeQueDitEtPermetLaLigneChoisie) {
    // The content whose hash goes into every record that names a file; what is then written to
    // disk decides whether the program finds it changed.
    const std::string original = "WScript.Echo 1\r\n";
    struct Cas {
        const char* nom;
        Genre genre;
        const char* fichier;  // the script's name, "" for an event without one
        // What becomes of the file after the record: 'i' unchanged, 'c' changed,
        // 'd' deleted, 'g' over 64 MiB, 'l' unchanged and in the whitelist.
        char suite;
        // Whether kAutoriser and kOuvrirDossier are expected to be enabled once the row is chosen.
        // They differ: a listed or launched script has nothing left to allow, but its folder can
        // still be opened.
        bool autoriser, dossier;
        // The text expected in kAvisEmpreinte; empty for events that are not a block.
        const wchar_t* empreinte;
        const wchar_t* liste;
    } const cas[] = {
        {"inchangé", Genre::BloqueNonListe, "inchange.vbs", 'i', true, true,
         L"Ce script n'a pas changé depuis son blocage.", L""},
        {"changé depuis", Genre::BloqueListeIllisible, "change.js", 'c', true, true,
         L"Attention : ce script a changé depuis son blocage.", L""},
        {"disparu", Genre::BloqueNonListe, "disparu.vbs", 'd', false, false,
         L"Ce script n'est plus sur le disque.", L""},
        {"trop grand pour l'empreinte", Genre::BloqueNonListe, "grand.vbs", 'g', true, true,
         L"Empreinte inconnue : rien ne dit si ce script a changé depuis son blocage.", L""},
        {"déjà listé", Genre::BloqueNonListe, "liste.vbs", 'l', false, true,
         L"Ce script n'a pas changé depuis son blocage.",
         L"Ce script figure déjà dans la liste blanche."},
        {"lancé", Genre::Lance, "lance.vbs", 'i', false, true, L"", L""},
        {"sans script", Genre::CrochetsInstalles, "", 'i', false, false, L"", L""},
    };
    std::vector<Enregistrement> evenements;
    std::string liste;
    for (const Cas& c : cas) {
        const std::string script = *c.fichier ? dossier_ + "\\" + c.fichier : "";
        Enregistrement e = Evt(c.genre, "2025-01-01T10:00:00+01:00", script);
        if (*c.fichier) e.empreinte = TexteUtf8(Sha256Hexa(original));
        // The rows come newest first: the first case at the top.
        evenements.insert(evenements.begin(), e);
        // The deleted script is simply never written, which looks the same to the program as a
        // file removed after the record.
        if (!*c.fichier || c.suite == 'd') continue;
        // One byte over the limit is enough to go unhashed. The file does differ from the recorded
        // hash, yet the window has to say that it does not know, not that the script changed.
        EcrireFichier(script, c.suite == 'c'   ? "WScript.Echo 2\r\n"
                              : c.suite == 'g' ? std::string(kTailleMaxEmpreinte + 1, 'a')
                                               : original);
        // The form of a list line: the path in quotes, ended by CRLF.
        if (c.suite == 'l') liste += "\"" + script + "\"\r\n";
    }
    EcrireFichier(journal_txt_, Lignes(evenements));
    // Replaces the empty list of SetUp, and does so before the program starts.
    EcrireFichier(inst_.liste, liste);
    ASSERT_NE(OuvrirJournal(), nullptr);
    ASSERT_EQ(Rangs().size(), std::size(cas));
    for (int i = 0; i < static_cast<int>(std::size(cas)); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(Choisir(i));
        // The result is ignored on purpose: on a timeout the comparison below fails and prints
        // both texts, which a bare false would not.
        Attendre([&] { return Texte(El(kAvisEmpreinte)) == c.empreinte; }, kDelai);
        EXPECT_EQ(Texte(El(kAvisEmpreinte)), c.empreinte);
        EXPECT_EQ(Texte(El(kAvisListe)), c.liste);
        EXPECT_EQ(IsWindowEnabled(El(kAutoriser)) != FALSE, c.autoriser);
        EXPECT_EQ(IsWindowEnabled(El(kOuvrirDossier)) != FALSE, c.dossier);
        if (c.suite == 'c') {
            // The warning shows in red on screen.
            EcarterSouris();
            // The window is redrawn before the read because the test looks at the real pixels of
            // the screen, not at what the control reports.
            Repeindre(journal_);
            const Image image = LireEcran(RectangleEcran(El(kAvisEmpreinte)));
            bool rouge = false;
            // A single strongly red pixel is enough. Pure red (255, 0, 0) passes, while black
            // text, a grey or white background and the paler edges of smoothed letters do not.
            for (COLORREF p : image.pixels)
                rouge |= GetRValue(p) > 150 && GetGValue(p) < 60 && GetBValue(p) < 60;
            EXPECT_TRUE(rouge);
        }
    }
    // Hashed at each choice, not once at the opening: a script changed while
    // the window is open says so when chosen again.
    EcrireFichier(dossier_ + "\\inchange.vbs", "WScript.Echo 3\r\n");
    // The new content has the same length as the old, so only reading it again can show the
    // change. The last row was selected until now, so this click is a real change of selection.
    ASSERT_TRUE(Choisir(0));
    EXPECT_TRUE(Attendre(
        [&] {
            return Texte(El(kAvisEmpreinte)) ==
                   L"Attention : ce script a changé depuis son blocage.";
        },
        kDelai));
}

// The window still answers: a path never holds its UI thread up.
bool Repond(HWND h) {
    // WM_NULL has no effect, but the window's thread must come round to its messages to answer it.
    // An answer later than 100 ms, a hung thread or a destroyed window all give false.
    DWORD_PTR r = 0;
    return SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &r) != 0;
}

// Turns the Unix path of the Wine prefix into one that Windows calls accept, through drive Z:,
// which Wine maps to the Unix root. For example /tmp/wp becomes Z:\tmp\wp.
std::wstring Prefixe() {
    wchar_t unix[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"WINEPREFIX", unix, MAX_PATH);
    std::wstring chemin = std::wstring(L"Z:") + unix;
    for (wchar_t& c : chemin)
        if (c == L'/') c = L'\\';
    return chemin;
}

// Wine has no call that makes a link: its Unix side does, and Wine runs Unix
// programs. A Unix link to a folder shows as a reparse point.
bool LienUnix(const std::string& cible, const std::string& lien) {
    using Fn = char*(CDECL*)(const wchar_t*);
    // Exported by Wine's kernel32 only, so on Windows the pointer is null and the function returns
    // false. The step through void* avoids the compiler's warning about casting between unrelated
    // function types.
    const auto unix = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix == nullptr) return false;
    char* c = unix(Large(cible, CP_ACP).c_str());
    char* l = unix(Large(lien, CP_ACP).c_str());
    if (c == nullptr || l == nullptr) return false;
    // Both paths are quoted because the folders may hold spaces. The string copies them, so the
    // two buffers can be freed right after it; Wine allocates them on the process heap, hence
    // HeapFree.
    std::wstring ligne = L"ln -s \"" + Large(c) + L"\" \"" + Large(l) + L"\"";
    HeapFree(GetProcessHeap(), 0, c);
    HeapFree(GetProcessHeap(), 0, l);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line, so it is given the string's own buffer and
    // not a literal.
    if (!CreateProcessW(L"Z:\\bin\\ln", ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return false;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    // ln is not waited for and its exit code is not read: what counts is that the link becomes
    // visible from the Windows side within the delay.
    return Attendre([&] { return Existe(lien); }, kDelai);
}

// A journal anyone can append to: forged rows, each naming what would be
// touched, or blocked on, or allowed in place of what the row shows.
TEST_F(FenetreJournal, UneLigneForgeeNeFaitRienToucherNiAutoriser) {
    // Every row below records the hash of this content, and the files that the forged paths lead
    // to hold it. A refusal can therefore not be put down to a hash that differs.
    const std::string contenu = "WScript.Echo 1\r\n";
    // A share Wine reaches on the prefix's disk, the file on it as recorded.
    const std::wstring unc = Prefixe() + L"\\dosdevices\\unc";
    const std::wstring hote = unc + L"\\h\u00f4te", partage = hote + L"\\partage";
    // Made one level at a time. A folder that already exists makes its call fail, which does no
    // harm; the check on the file below tells whether the share is usable.
    CreateDirectoryW(unc.c_str(), nullptr);
    CreateDirectoryW(hote.c_str(), nullptr);
    CreateDirectoryW(partage.c_str(), nullptr);
    {
        const Fichier f(CreateFileW((partage + L"\\x.vbs").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(f);
        DWORD n = 0;
        WriteFile(f.get(), contenu.data(), static_cast<DWORD>(contenu.size()), &n, nullptr);
    }
    // Without this the share rows would prove nothing: a share that cannot be reached could not be
    // touched in any case.
    ASSERT_NE(GetFileAttributesW(L"\\\\h\u00f4te\\partage\\x.vbs"), INVALID_FILE_ATTRIBUTES);
    // A pipe that would hold a reader forever, and tells whether one came.
    const Fichier tube(CreateNamedPipeW(L"\\\\.\\pipe\\veldorin-journal",
                                        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE,
                                        1, 0, 0, 0, nullptr));
    ASSERT_TRUE(tube);
    // Manual reset, so a connection made at any moment during the test is still visible when the
    // event is read at the end.
    const Noyau connexion(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED attente{};
    attente.hEvent = connexion.get();
    // Overlapped, the call returns at once and the event is signalled when a client opens the
    // pipe. attente has to stay in place as long as the connection is pending.
    ConnectNamedPipe(tube.get(), &attente);
    // Two folders and the scripts the rows show, or name in their place.
    const std::string vrai = dossier_ + "\\vrai.vbs", outil = dossier_ + "\\outil.vbs";
    for (const std::string& f : {vrai, outil}) EcrireFichier(f, contenu);
    // Its content differs from outil.vbs, so the row that shows one and names the other stands for
    // two scripts that really are different.
    EcrireFichier(dossier_ + "\\rapport.vbs", "WScript.Echo 2\r\n");
    // Long names with a space, so that each folder can have a short name unlike its own. Both hold
    // the same x.vbs, so only the path tells the two files apart.
    const std::string a = dossier_ + "\\Outils admin", b = dossier_ + "\\Outils autres";
    for (const std::string& d : {a, b}) {
        CreateDirectoryA(d.c_str(), nullptr);
        EcrireFichier(d + "\\x.vbs", contenu);
    }
    char court[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(a.c_str(), court, MAX_PATH), 0u);
    // If the short name equalled the long one, the rows that mix the two forms would test nothing.
    ASSERT_NE(std::string(court), a) << "a short name to show";
    CreateDirectoryA((dossier_ + "\\cible").c_str(), nullptr);
    EcrireFichier(dossier_ + "\\cible\\x.vbs", contenu);
    ASSERT_TRUE(LienUnix(dossier_ + "\\cible", dossier_ + "\\lien"));
    const DWORD lien = GetFileAttributesA((dossier_ + "\\lien").c_str());
    ASSERT_NE(lien, INVALID_FILE_ATTRIBUTES);
    // The link row relies on the program being able to see the link, so the test stops here if
    // Wine presents it as a plain folder.
    ASSERT_TRUE(lien & FILE_ATTRIBUTE_REPARSE_POINT) << "Wine shows the link as it is";

    const std::string reseau = "chemin réseau : non vérifié", rien = "pas un fichier",
                      incoherente = "ligne incohérente : rien n'est autorisé";
    struct Cas {
        const char* nom;
        // An empty longue gives a row without a long form, to be judged on script alone. The
        // drive-relative case is the first two characters of the folder joined to a name, as in
        // C:vrai.vbs: it has a drive but depends on that drive's current folder.
        std::string script, longue;  // as the row holds them, UTF-8
        std::string avis;
    } const cas[] = {
        {"partage", "\\\\h\xC3\xB4te\\partage\\x.vbs", "\\\\h\xC3\xB4te\\partage\\x.vbs", reseau},
        {"partage, forme \\\\?\\UNC", "\\\\?\\UNC\\h\xC3\xB4te\\partage\\x.vbs", "", reseau},
        {"partage en barres obliques", "//h\xC3\xB4te/partage/x.vbs", "", reseau},
        {"CON", "CON", "CON", rien},
        {"\\\\.\\CON", "\\\\.\\CON", "\\\\.\\CON", rien},
        {"NUL", "NUL", "", rien},
        {"nul.vbs dans un dossier", dossier_ + "\\nul.vbs", "", rien},
        {"tube", "\\\\.\\pipe\\veldorin-journal", "", rien},
        {"disque brut", "\\\\.\\PhysicalDrive0", "", rien},
        {"fichier vrai sous \\\\?\\", "\\\\?\\" + vrai, vrai, rien},
        {"relatif", "vrai.vbs", "", "chemin incomplet : non vérifié"},
        {"sur le disque courant", dossier_.substr(0, 2) + "vrai.vbs", "",
         "chemin incomplet : non vérifié"},
        {"remontée", dossier_ + "\\cible\\..\\vrai.vbs", "", "chemin irrégulier : non vérifié"},
        {"point final", vrai + ".", vrai, "chemin irrégulier : non vérifié"},
        {"dossier", dossier_ + "\\cible", dossier_ + "\\cible", rien},
        {"lien sur le chemin", dossier_ + "\\lien\\x.vbs", dossier_ + "\\lien\\x.vbs",
         "lien ou jonction sur le chemin : non vérifié"},
        {"montre rapport.vbs, nomme outil.vbs", dossier_ + "\\rapport.vbs", outil, incoherente},
        {"montre un script absent, nomme outil.vbs", dossier_ + "\\absent.vbs", outil, incoherente},
        {"nomme sans rien montrer", "", outil, incoherente},
        {"nom court d'un dossier, forme longue d'un autre", std::string(court) + "\\x.vbs",
         b + "\\x.vbs", incoherente},
    };
    std::vector<Enregistrement> evenements;
    for (const Cas& c : cas) {
        Enregistrement e = Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00", c.script);
        // Evt has copied script into the long form, so it is overwritten even when the case wants
        // it empty.
        e.cheminLong = TexteUtf8(c.longue);
        e.empreinte = TexteUtf8(Sha256Hexa(contenu));
        evenements.insert(evenements.begin(), e);
    }
    // A row that is what it shows, for the contrast: its short name too.
    Enregistrement sain =
        Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00", std::string(court) + "\\x.vbs");
    // The same short path as the last forged case, but with the long form of the folder it really
    // stands for. The two rows differ only in that, which shows that short names as such are not
    // refused.
    sain.cheminLong = TexteUtf8(a + "\\x.vbs");
    sain.empreinte = TexteUtf8(Sha256Hexa(contenu));
    // Put in front after all the cases, it is the oldest record and so the last row, at index
    // std::size(cas).
    evenements.insert(evenements.begin(), sain);
    EcrireFichier(journal_txt_, Lignes(evenements));
    ASSERT_NE(OuvrirJournal(), nullptr);
    ASSERT_EQ(Rangs().size(), std::size(cas) + 1);
    for (int i = 0; i < static_cast<int>(std::size(cas)); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.nom);
        const std::wstring avis = Large(c.avis);
        ASSERT_TRUE(Choisir(i));
        // Asked right after the choice, when a share or a device opened on the window's own thread
        // would still be holding it.
        EXPECT_TRUE(Repond(journal_));
        EXPECT_TRUE(Attendre([&] { return Texte(El(kAvisEmpreinte)) == avis; }, kDelai))
            << Texte(El(kAvisEmpreinte));
        // Read once the verdict has come, so a button enabled together with the verdict would be
        // caught.
        EXPECT_FALSE(IsWindowEnabled(El(kAutoriser)));
        EXPECT_FALSE(IsWindowEnabled(El(kOuvrirDossier)));
        EXPECT_EQ(Texte(El(kAvisListe)), L"");
        // Read again after the choice: refusing a path must not change or hide what the row shows.
        EXPECT_EQ(Rangs()[i][2], Large(c.script)) << "the row shows its script";
    }
    // Looked at after the loop, so it covers every forged row and not just the one that names the
    // pipe.
    EXPECT_EQ(WaitForSingleObject(connexion.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "nothing opened the pipe";
    // The sound row, last, is allowed, by the long form of what it shows.
    ASSERT_TRUE(Choisir(static_cast<int>(std::size(cas))));
    ASSERT_TRUE(Attendre([&] { return IsWindowEnabled(El(kAutoriser)) != FALSE; }, kDelai));
    EXPECT_EQ(Texte(El(kAvisEmpreinte)), L"Ce script n'a pas changé depuis son blocage.");
    ASSERT_TRUE(Cliquer(El(kAutoriser)));
    EXPECT_TRUE(Attendre(
        [&] {
            // The qualified name is needed: the Lignes of this unnamed namespace, which builds
            // journal text, hides the one that reads a list on screen. The row showed the short
            // name, while the list must receive the long one.
            return veldorin::test::Lignes(GetDlgItem(config_, kListeScripts)) ==
                   std::vector<std::wstring>{Large(a + "\\x.vbs", CP_ACP)};
        },
        kDelai));
    // The program is ended before the clean-up. The share lies in the Wine prefix, outside the
    // test's own folder, so it would remain for later runs if it were not removed here.
    Terminer(p_);
    DeleteFileW((partage + L"\\x.vbs").c_str());
    RemoveDirectoryW(partage.c_str());
    RemoveDirectoryW(hote.c_str());
}

// A script hashed as it is read, off the UI thread: a large one neither
// stops the window answering nor outlives its selection.
TEST_F(FenetreJournal, LEmpreinteSeCalculeSansFigerLaFenetre) {
    const std::string gros = dossier_ + "\\gros.vbs", petit = dossier_ + "\\petit.vbs";
    // Exactly at the limit, so still hashed, and as slow to hash as a script can be. The
    // apostrophe starts a comment in VBScript, so the file does nothing if it runs.
    const std::string octets(kTailleMaxEmpreinte, '\'');
    EcrireFichier(gros, octets);
    EcrireFichier(petit, "WScript.Echo 2\r\n");
    Enregistrement g = Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00", gros);
    g.empreinte = TexteUtf8(Sha256Hexa(octets));
    Enregistrement p = Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00", petit);
    // The hash of another text, so petit always ends as changed and gros as unchanged. With two
    // different verdicts, a late result of gros shown on petit's row can be recognised.
    p.empreinte = TexteUtf8(Sha256Hexa("WScript.Echo 1\r\n"));
    EcrireFichier(journal_txt_, Lignes({p, g}));  // gros first on screen
    ASSERT_NE(OuvrirJournal(), nullptr);
    const std::wstring enCours = L"vérification en cours…",
                       identique = L"Ce script n'a pas changé depuis son blocage.",
                       change = L"Attention : ce script a changé depuis son blocage.";
    // The rows are clicked below with CliquerLigne and not Choisir, whose extra wait could let the
    // passing text go by unseen.
    const HWND tableau = El(kEvenements);
    // Chosen, the large one is being hashed, and the window answers.
    ASSERT_TRUE(CliquerLigne(tableau, 0));
    bool repond = true;
    EXPECT_TRUE(Attendre(
        [&] {
            // Gathers the answers of every poll, so a single one that comes too late fails the
            // test even if the window recovers afterwards.
            repond &= Repond(journal_);
            return Texte(El(kAvisEmpreinte)) == enCours;
        },
        kDelai));
    EXPECT_TRUE(repond);
    // A script shown as still being checked could turn out to be changed or unreadable, so the
    // button has to wait for the verdict.
    EXPECT_FALSE(IsWindowEnabled(El(kAutoriser))) << "nothing allowed before it is known";
    // Another row chosen meanwhile, by the keyboard, at once (a second click
    // waits out the double-click time, longer than the hash of 64 MiB here):
    // the first one's result never shows.
    Touche(VK_DOWN);
    std::vector<std::wstring> vus;
    const DWORD debut = GetTickCount();
    // The unsigned difference stays right when the tick count wraps round. The full four seconds
    // are used even after the right text shows, to give the dropped hash time to finish and betray
    // itself.
    while (GetTickCount() - debut < 4000) {
        repond &= Repond(journal_);
        const std::wstring t = Texte(El(kAvisEmpreinte));
        // Keeps each text once per change, so vus is the sequence of what the row said and not one
        // entry per poll.
        if (vus.empty() || vus.back() != t) vus.push_back(t);
        Sleep(20);
    }
    EXPECT_TRUE(repond);
    // The loop has run at least once, so vus is not empty.
    EXPECT_EQ(vus.back(), change);
    EXPECT_EQ(std::find(vus.begin(), vus.end(), identique), vus.end()) << "a dropped result showed";
    // A changed script can still be allowed: the warning informs and does not forbid.
    EXPECT_TRUE(IsWindowEnabled(El(kAutoriser)));
    // Chosen again, it is hashed whole, the window answering all along.
    ASSERT_TRUE(CliquerLigne(tableau, 0));
    EXPECT_TRUE(Attendre(
        [&] {
            repond &= Repond(journal_);
            return Texte(El(kAvisEmpreinte)) == identique;
        },
        kDelai));
    EXPECT_TRUE(repond);
    EXPECT_TRUE(IsWindowEnabled(El(kAutoriser)));
    // Closed while it hashes: closed at once.
    ASSERT_TRUE(CliquerLigne(tableau, 1));
    // The small script is left to settle first, so that the text awaited after the key can only
    // come from the large one.
    ASSERT_TRUE(Attendre([&] { return Texte(El(kAvisEmpreinte)) == change; }, kDelai));
    Touche(VK_UP);
    // Makes sure that the hash is under way when Escape is sent; otherwise the quick close would
    // prove nothing.
    ASSERT_TRUE(Attendre([&] { return Texte(El(kAvisEmpreinte)) == enCours; }, kDelai));
    Touche(VK_ESCAPE);
    // The limit is short on purpose: a close that waited for the hash to end should not fit in it.
    EXPECT_TRUE(Attendre([&] { return !IsWindow(journal_); }, 100));
    EXPECT_TRUE(Repond(config_));
}

// The image and command line of a child process of `parent` with that name.
struct Enfant {
    // Stays 0 when no such child is found. A process can also be found while its command line
    // cannot be read yet: pid is then set and ligne empty.
    DWORD pid = 0;
    std::wstring ligne;
};

// Reads the command line from the other process's own memory. Any step that fails gives an empty
// string, which callers treat as not ready yet and try again.
std::wstring LigneDeCommande(DWORD pid) {
    using Fn = LONG(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    const auto interroger = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    // The query right is for NtQueryInformationProcess and the read right for ReadProcessMemory;
    // with either missing, the steps below fail.
    const Noyau h(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!h || interroger == nullptr) return {};
    // Laid out as PROCESS_BASIC_INFORMATION, which information class 0 fills in. Only the PEB
    // address is used, but the size has to match the whole structure.
    struct {
        LONG sortie;
        char* peb;
        ULONG_PTR reste[4];
    } base{};
    if (interroger(h.get(), 0, &base, sizeof base, nullptr) != 0) return {};
    // An address in the other process: it may be passed to ReadProcessMemory but never
    // dereferenced here.
    char* parametres = nullptr;
    // Laid out as a UNICODE_STRING: both lengths are in bytes and the buffer belongs to the other
    // process.
    struct {
        USHORT longueur, maximum;
        wchar_t* tampon;
    } ligne{};
    // PEB.ProcessParameters, then its CommandLine, in a 32-bit process.
    if (!ReadProcessMemory(h.get(), base.peb + 0x10, &parametres, sizeof parametres, nullptr) ||
        !ReadProcessMemory(h.get(), parametres + 0x40, &ligne, sizeof ligne, nullptr))
        return {};
    // Bytes to two-byte characters: a length of 60 gives 30 characters. The text carries no
    // terminator to rely on, so its size comes from this length alone.
    std::wstring texte(ligne.longueur / 2, L'\0');
    if (!ReadProcessMemory(h.get(), ligne.tampon, texte.data(), ligne.longueur, nullptr)) return {};
    return texte;
}

Enfant EnfantNomme(DWORD parent, const wchar_t* nom) {
    const Fichier instantane(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W pe{};
    // Process32FirstW fails unless the size is set beforehand.
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32FirstW(instantane.get(), &pe); ok;
         ok = Process32NextW(instantane.get(), &pe))
        if (pe.th32ParentProcessID == parent && lstrcmpiW(pe.szExeFile, nom) == 0)
            return {pe.th32ProcessID, LigneDeCommande(pe.th32ProcessID)};
    return {};
}

TEST_F(FenetreJournal, OuvrirLeDossierMontreLeScriptDansLExplorateur) {
    // A space and a comma in the folder's name: explorer.exe separates its arguments with commas,
    // so an unquoted path would be cut there.
    const std::string script = dossier_ + "\\Mes Scripts, 2\\montre moi.vbs";
    CreateDirectoryA((dossier_ + "\\Mes Scripts, 2").c_str(), nullptr);
    EcrireFichier(script, "WScript.Echo 1\r\n");
    EcrireFichier(
        journal_txt_,
        Lignes({Evt(Genre::BloqueNonListe, "2025-01-01T10:00:00+01:00", script, CheminTest())}));
    ASSERT_NE(OuvrirJournal(), nullptr);
    ASSERT_TRUE(Choisir(0));
    ASSERT_TRUE(Attendre([&] { return IsWindowEnabled(El(kOuvrirDossier)) != FALSE; }, kDelai));
    ASSERT_TRUE(Cliquer(El(kOuvrirDossier)));
    Enfant explorateur;
    EXPECT_TRUE(Attendre(
        [&] {
            // Polled until the command line can be read, since a process shows up in the snapshot
            // before its parameters are sure to be in place.
            explorateur = EnfantNomme(p_.pid, L"explorer.exe");
            return !explorateur.ligne.empty();
        },
        kDelai));
    wchar_t windows[MAX_PATH];
    const UINT n = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // Compared as a whole: explorer.exe is named by its full path in quotes, and the quotes around
    // the script come after /select, and not before it.
    EXPECT_EQ(explorateur.ligne, L"\"" + std::wstring(windows, n) + L"\\explorer.exe\" /select,\"" +
                                     Large(script, CP_ACP) + L"\"");
    if (explorateur.pid != 0) {
        // Explorer is a process of its own, so the test ends it here. SYNCHRONIZE is needed for
        // the wait, and the wait because TerminateProcess returns before the process is gone.
        const Noyau h(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, explorateur.pid));
        if (h) {
            TerminateProcess(h.get(), 0);
            WaitForSingleObject(h.get(), 5000);
        }
    }
}

// The record of a block is written on a thread of its own after the banner;
// a journal opened before it is done (a large script takes a while to hash)
// shows it all the same.
TEST_F(FenetreJournal, LeBlocageQuiVientDeSeProduireEstEnTete) {
    const std::string script = dossier_ + "\\gros.vbs";
    // As large as a hashed script can be, to stretch the time between the banner and the written
    // record.
    EcrireFichier(script, std::string(kTailleMaxEmpreinte, '\''));
    p_ = Lancer(inst_.exe, script);
    HWND banniere = AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(banniere, nullptr);
    // A key goes to whichever window has the focus, so F1 must not be sent before the banner is in
    // front.
    ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == banniere; }, kDelai));
    Touche(VK_F1);
    config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config_, nullptr);
    ASSERT_NE(CliquerJournal(), nullptr);
    std::vector<std::vector<std::wstring>> rangs;
    // The row may come after the window has opened, so the table is read until it has one. ASSERT,
    // because rangs[0] is read next.
    ASSERT_TRUE(Attendre(
        [&] {
            rangs = Rangs();
            return !rangs.empty();
        },
        kDelai));
    EXPECT_EQ(rangs[0][1], L"Bloqué : non listé");
    EXPECT_EQ(rangs[0][2], Large(script, CP_ACP));
}

// The whole story: a script opened as a double-click opens it is blocked; F1,
// the journal shows it first; Autoriser and SAUVEGARDER; opened again, it runs.
TEST_F(FenetreJournal, BloqueF1AutoriserSauvegarderPuisIlSeLance) {
    EtatTypes types;
    // Takes away the empty list that SetUp wrote, so the first launch meets an installation
    // without one.
    DeleteFileA(inst_.liste.c_str());
    ASSERT_TRUE(PremierLancement(inst_));
    CreateDirectoryA((dossier_ + "\\Mes Scripts").c_str(), nullptr);
    // The accent is one byte of the ANSI code page and not UTF-8. The path must come through the
    // journal, the screen and the list unharmed, hence the CP_ACP conversions below.
    const std::string script = dossier_ + "\\Mes Scripts\\\xE0 autoriser.vbs";
    // The script leaves this file when it runs, which is how the test knows that it really did.
    const std::string marqueur = dossier_ + "\\lance.txt";
    EcrireFichier(script, ScriptVbs(marqueur));

    p_ = Ouvrir(script);
    HWND banniere = AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(banniere, nullptr);
    ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == banniere; }, kDelai));
    Touche(VK_F1);
    config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config_, nullptr);
    ASSERT_NE(CliquerJournal(), nullptr);

    const auto rangs = Rangs();
    // Two rows are read below: the block and, under it, the protection recorded by the first
    // launch.
    ASSERT_GE(rangs.size(), 2u);
    EXPECT_EQ(rangs[0][1], L"Bloqué : non listé");
    EXPECT_EQ(rangs[0][2], Large(script, CP_ACP));
    // The test opened the script itself, so its own executable has to be named as the opener.
    EXPECT_EQ(rangs[0][3], Large(CheminTest(), CP_ACP));
    EXPECT_EQ(rangs[1][1], L"Protection installée");

    ASSERT_TRUE(Choisir(0));
    EXPECT_TRUE(Attendre(
        [&] {
            return Texte(El(kAvisEmpreinte)) == L"Ce script n'a pas changé depuis son blocage.";
        },
        kDelai));
    ASSERT_TRUE(IsWindowEnabled(El(kAutoriser)));
    ASSERT_TRUE(Cliquer(El(kAutoriser)));
    EXPECT_TRUE(Attendre(
        [&] {
            return Texte(El(kAvisListe)) ==
                   L"Ajouté à la liste blanche : enregistrez avec SAUVEGARDER.";
        },
        kDelai));
    EXPECT_FALSE(IsWindowEnabled(El(kAutoriser))) << "once is enough";
    const std::vector<std::wstring> liste{Large(script, CP_ACP)};
    // The script is already in the settings window's list, but nothing is on disk until
    // SAUVEGARDER is clicked.
    EXPECT_EQ(veldorin::test::Lignes(GetDlgItem(config_, kListeScripts)), liste);
    // Chosen again, the row still says it was added, and cannot add it twice.
    ASSERT_TRUE(Choisir(1));
    // The other row is chosen first so that this is a new selection, for which the window has to
    // work out its texts again.
    ASSERT_TRUE(Choisir(0));
    EXPECT_TRUE(Attendre(
        [&] {
            return Texte(El(kAvisListe)) ==
                   L"Ajouté à la liste blanche : enregistrez avec SAUVEGARDER.";
        },
        kDelai));
    EXPECT_FALSE(IsWindowEnabled(El(kAutoriser)));
    EXPECT_EQ(veldorin::test::Lignes(GetDlgItem(config_, kListeScripts)), liste);

    ASSERT_TRUE(Cliquer(GetDlgItem(config_, kSauver)));
    // Saving also ends the program, and its exit is awaited so that the list is complete when it
    // is read.
    ASSERT_EQ(AttendreFin(p_, kDelai), 0u);
    std::string fichier;
    ASSERT_TRUE(LireFichier(inst_.liste, fichier));
    EXPECT_EQ(fichier, "\"" + script + "\"\r\n");

    const Processus lance = Ouvrir(script);
    EXPECT_EQ(AttendreFin(lance, kDelai), 0u);
    // The exit code alone would not show that the script ran, so its marker is awaited as well.
    EXPECT_TRUE(AttendreFichier(marqueur, kDelai)) << "the allowed script ran";
}

// A pinned script runs; one byte changed, it is blocked as a changed content;
// Autoriser ce contenu pins the new content in place of the old, SAUVEGARDER
// keeps every other line byte for byte, and it runs again.
TEST_F(FenetreJournal, ContenuModifieAutoriserCeContenuPuisIlSeLance) {
    const std::string script = dossier_ + "\\inventaire.vbs";
    const std::string marqueur = dossier_ + "\\lance.txt";
    // The added apostrophe opens an empty VBScript comment: the bytes and the hash change, but the
    // script still does the same and can leave its marker.
    const std::string contenu = ScriptVbs(marqueur), change = contenu + "'";
    EcrireFichier(script, contenu);
    // Other lines go on both sides of the pinned one, of different kinds: a folder rule, a bare
    // path and another pin. A save that reorders or rewrites them would show.
    const std::string avant = "\"C:\\x\\*\"\r\n\"C:\\a.vbs\"\r\n";
    const std::string apres = "\"C:\\b.vbs\" sha256=" + std::string(64, 'b') + "\r\n";
    EcrireFichier(inst_.liste,
                  avant + "\"" + script + "\" sha256=" + Sha256Hexa(contenu) + "\r\n" + apres);
    {
        const Processus lance = Lancer(inst_.exe, script);
        EXPECT_EQ(AttendreFin(lance, kDelai), 0u);
        ASSERT_TRUE(AttendreFichier(marqueur, kDelai)) << "the pinned script ran";
    }
    // Otherwise the last wait would be met by the marker of the first run.
    DeleteFileA(marqueur.c_str());
    EcrireFichier(script, change);

    p_ = Lancer(inst_.exe, script);
    HWND banniere = AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(banniere, nullptr);
    ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == banniere; }, kDelai));
    Touche(VK_F1);
    config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config_, nullptr);
    // A folder rule that is refused stays in the list with its reason, and a pin shows only as a
    // suffix, without its hash.
    const std::vector<std::wstring> montrees{L"C:\\x\\* \u2014 refusé : dossier introuvable",
                                             L"C:\\a.vbs", Large(script, CP_ACP) + L" (empreinte)",
                                             L"C:\\b.vbs (empreinte)"};
    EXPECT_EQ(veldorin::test::Lignes(GetDlgItem(config_, kListeScripts)), montrees);
    ASSERT_NE(CliquerJournal(), nullptr);
    std::vector<std::vector<std::wstring>> rangs;
    ASSERT_TRUE(Attendre(
        [&] {
            rangs = Rangs();
            return !rangs.empty();
        },
        kDelai));
    // The pinned hash comes first, then the one found, so the row tells which content was
    // expected.
    EXPECT_EQ(rangs[0][1], L"Bloqué : contenu modifié : SHA-256 épinglé " +
                               Large(Sha256Hexa(contenu)) + L", trouvé " +
                               Large(Sha256Hexa(change)));
    EXPECT_EQ(rangs[0][2], Large(script, CP_ACP));
    ASSERT_TRUE(Choisir(0));
    EXPECT_TRUE(Attendre(
        [&] {
            // No contradiction with the block: the comparison is with the hash recorded at the
            // moment of the block, not with the pin. The file has stayed as it was then.
            return Texte(El(kAvisEmpreinte)) == L"Ce script n'a pas changé depuis son blocage.";
        },
        kDelai));
    EXPECT_EQ(Texte(El(kAutoriserContenu)), L"Autoriser ce contenu");
    EXPECT_TRUE(IsWindowEnabled(El(kAutoriser))) << "the path alone is offered beside";
    ASSERT_TRUE(IsWindowEnabled(El(kAutoriserContenu)));
    ASSERT_TRUE(Cliquer(El(kAutoriserContenu)));
    EXPECT_TRUE(Attendre([&] { return !IsWindowEnabled(El(kAutoriserContenu)); }, kDelai))
        << "once is enough";
    EXPECT_EQ(Texte(El(kAvisListe)), L"Ajouté à la liste blanche : enregistrez avec SAUVEGARDER.");
    // The list never shows the hash itself, so a pin replaced in its place leaves the texts as
    // they were; an added line or a new order would not. The new hash is checked in the file
    // below.
    EXPECT_EQ(veldorin::test::Lignes(GetDlgItem(config_, kListeScripts)), montrees)
        << "the pin replaced in place";

    ASSERT_TRUE(Cliquer(GetDlgItem(config_, kSauver)));
    ASSERT_EQ(AttendreFin(p_, kDelai), 0u);
    std::string fichier;
    ASSERT_TRUE(LireFichier(inst_.liste, fichier));
    // Between the two untouched parts only the hash has changed, and the line has kept its
    // position.
    EXPECT_EQ(fichier, avant + "\"" + script + "\" sha256=" + Sha256Hexa(change) + "\r\n" + apres);

    const Processus lance = Lancer(inst_.exe, script);
    EXPECT_EQ(AttendreFin(lance, kDelai), 0u);
    EXPECT_TRUE(AttendreFichier(marqueur, kDelai)) << "the new content ran";
}

// SAUVEGARDER with nothing changed writes the list back as it was, byte for
// byte: the old format, and pins, folder rules and text after the quotes.
TEST_F(FenetreJournal, SauvegarderSansChangementGardeChaqueOctet) {
    // The second list holds what a rewrite would be likely to tidy up: upper and lower case in
    // hash and keyword, a tab as separator, a note after the pin and a pin that is not a valid
    // hash.
    const std::string listes[] = {
        "\"C:\\a.vbs\"\r\n\"C:\\Mes Scripts\\b c.js\"\r\n",
        "\"C:\\x\\*\"\r\n\"C:\\a.vbs\" sha256=" + std::string(64, 'A') +
            "\r\n\"\\\\serveur\\NETLOGON\\*\"\r\n\"C:\\b.vbs\"\tSHA256=" + std::string(64, 'c') +
            " note\r\n\"C:\\c.vbs\" sha256=court\r\n",
    };
    // What the screen shows is an interpretation, with refusals and unreadable pins spelled out.
    // None of these words may reach the file when it is saved.
    const std::vector<std::wstring> montrees[] = {
        {L"C:\\a.vbs", L"C:\\Mes Scripts\\b c.js"},
        {L"C:\\x\\* \u2014 refusé : dossier introuvable", L"C:\\a.vbs (empreinte)",
         L"\\\\serveur\\NETLOGON\\* \u2014 refusé : droits illisibles", L"C:\\b.vbs (empreinte)",
         L"C:\\c.vbs (empreinte illisible)"},
    };
    for (size_t i = 0; i < std::size(listes); ++i) {
        SCOPED_TRACE(i);
        EcrireFichier(inst_.liste, listes[i]);
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config_, nullptr);
        EXPECT_EQ(veldorin::test::Lignes(GetDlgItem(config_, kListeScripts)), montrees[i]);
        ASSERT_TRUE(Cliquer(GetDlgItem(config_, kSauver)));
        // The exit is awaited before the file is read, and before the next pass puts a new process
        // into p_.
        ASSERT_EQ(AttendreFin(p_, kDelai), 0u);
        std::string fichier;
        ASSERT_TRUE(LireFichier(inst_.liste, fichier));
        EXPECT_EQ(fichier, listes[i]);
    }
}

}  // namespace
}  // namespace veldorin::test
