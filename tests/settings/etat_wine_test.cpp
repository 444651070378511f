// The protection state as this user has it: the settings window's summary
// line and the state window, read from the screen for each state made for real
// in the registry, and Réparer clicked as a person clicks it.
//
// Wine's HKEY_CLASSES_ROOT does not merge the user's classes and its shell
// ignores "always open with": these tests check what the program reads and
// decides, not what Wine's shell would run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/record.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/lenteur_win.h"
#include "support/unix_win.h"
#include "trust/droits.h"
#include "trust/droits_win.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

// Screen pixels are compared with these two for exact equality, so a shade off by one in the
// program's drawing fails a test. Green goes with a summary of 8 out of 8 and with rows that need
// nothing, red with the rest.
constexpr COLORREF kVert = RGB(0, 128, 0);
constexpr COLORREF kRouge = RGB(192, 0, 0);
constexpr char kChoixVbs[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoice";
constexpr char kChoixJs[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.js\\UserChoice";
constexpr char kChoixRecentVbs[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoiceLatest";
constexpr char kClassesU[] = "Software\\Classes\\";
constexpr char kEditeur[] = "\"C:\\Program Files\\Editeur\\editeur.exe\" \"%1\"";
constexpr char kCleWsh[] = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";
// Row numbers of the state window. Rows 0 to 7 are the types the summary counts "sur 8"; row 8,
// the script host, stays out of that count, and the Office applications follow it from row 9.
constexpr int kLigneJs = 0, kLigneVbs = 2, kLigneWsh = 8;

// Registry text is stored with its closing zero, so the byte string handed to the registry has to
// carry it: c_str() guarantees one more readable byte, and size() + 1 takes it in. Sz("1") is thus
// two bytes long.
std::string Sz(const std::string& texte) {
    return std::string(texte.c_str(), texte.size() + 1);
}

// The most saturated pixel of an element: its text's colour.
COLORREF Encre(HWND h) {
    // The pixels come from the screen, not from the window's own memory, so the top-level window
    // is repainted before anything is read.
    Repeindre(GetAncestor(h, GA_ROOT));
    const Image image = LireEcran(RectangleEcran(h));
    COLORREF meilleure = 0;
    // Starting under zero makes the first pixel win whatever its colour, so an element without
    // colour gives back its first grey, and an empty image gives black.
    int ecart = -1;
    for (const COLORREF c : image.pixels) {
        // The spread between the strongest and weakest channel stands for saturation. Full green
        // (0,128,0) scores 128, the same green half blended into white (about 127,191,127) scores
        // 64, and black, white and grey score 0: the pure ink wins over smoothed edges and
        // background.
        const int e = std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) -
                      std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
        if (e > ecart) ecart = e, meilleure = c;
    }
    return meilleure;
}

// The last column of the element holding ink of that colour: a text cut at
// the element's edge reaches it.
int DerniereColonne(HWND h, COLORREF encre) {
    Repeindre(GetAncestor(h, GA_ROOT));
    const Image image = LireEcran(RectangleEcran(h));
    // Stays at -1 when no pixel matches. Since -1 also passes an upper limit, a caller checking
    // that text fits must know by another check that the ink is there at all.
    int derniere = -1;
    for (int y = 0; y < image.cy; ++y)
        for (int x = 0; x < image.cx; ++x)
            if (image(x, y) == encre) derniere = std::max(derniere, x);
    return derniere;
}

// Registry values made for one state, all put back after.
struct Cles {
    // Each guard is held by pointer, so a growing list moves pointers and leaves the guards
    // themselves in place. They live as long as this object, which has to outlast the program's
    // run that reads the values.
    std::vector<std::unique_ptr<ValeurTemporaire>> valeurs;
    void Poser(HKEY racine, const std::string& cle, const std::string& nom, DWORD type,
               const std::string& octets) {
        // The guard comes before the write, while the value still stands as it was found; the
        // other way round it would take the test's own value for the one to put back.
        valeurs.push_back(std::make_unique<ValeurTemporaire>(racine, cle, nom));
        valeurs.back()->Ecrire(type, octets);
    }
};

// Each test follows one path: registry state first, then OuvrirReglages, OuvrirEtat, checks and
// clicks, and Fermer. The two openers store the window handles that R, E and the row readers use,
// so the order matters: OuvrirEtat clicks a button of config_, and E looks into the window that
// the last OuvrirEtat found.
class EtatFenetre : public testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test reads a registry without
    // hooks. The allowed list is written empty before the first launch, and /installer has to end
    // with code 0.
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        EcrireFichier(inst_.liste, "");
        // This copy's hooks, as a deployment writes them.
        ASSERT_EQ(AttendreFin(Lancer(inst_.exe, "/installer"), kDelai), 0u);
    }
    void TearDown() override {
        // Only a test that stopped early still has a process here: Fermer empties p_ once the
        // program has ended by itself.
        if (p_.handle) Terminer(p_);
    }
    // Starts the program without arguments and keeps its process and window for the other helpers.
    // A gtest ASSERT cannot be used in a function that returns a value, so a failure is noted by
    // EXPECT and passed on as null, which callers turn into a stop with ASSERT_NE.
    HWND OuvrirReglages() {
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        if (config_ == nullptr) return nullptr;
        // Finding the window is not enough: the summary is waited for too, so that callers can
        // read it at once without taking an empty line for an answer.
        EXPECT_TRUE(Attendre([&] { return !Texte(GetDlgItem(config_, kResume)).empty(); }, kDelai));
        return config_;
    }
    // By a click on "État…".
    HWND OuvrirEtat() {
        // The wait is for a window of that class in this same process. The click may create it or
        // bring back one hidden earlier, in which case the handle is the same as before.
        Cliquer(GetDlgItem(config_, kEtat));
        etat_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_ETAT, kDelai);
        EXPECT_NE(etat_, nullptr);
        return etat_;
    }
    // Ends the program as a user would, by closing the settings window, and requires exit code 0
    // within the delay. Tests call it while their registry guards still live, so the values are
    // put back only after the program is gone.
    void Fermer() {
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
        // Forgets the ended process, which leaves TearDown nothing to kill.
        p_ = Processus();
    }
    // R looks in the settings window and E in the state window. Both ask again at each call, so
    // they follow config_ and etat_ when a loop opens new windows.
    HWND R(int id) const { return GetDlgItem(config_, id); }
    HWND E(int id) const { return GetDlgItem(etat_, id); }
    std::wstring EtatDe(int ligne) const { return Texte(E(IdEtatLigne(ligne))); }
    std::wstring DetailDe(int ligne) const { return Texte(E(IdDetailLigne(ligne))); }
    // Widens the path one char at a time, which is right for a plain ASCII path.
    std::wstring Programme() const { return std::wstring(inst_.exe.begin(), inst_.exe.end()); }

    EtatTypes types_;
    std::string dossier_;
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
    HWND etat_ = nullptr;
};

// The command data that sends a class to the script host in these tests. It comes with its closing
// zero, ready for Poser, and is written as REG_EXPAND_SZ.
std::string Hote() {
    return Sz(kCommandeWindows);
}

// Each state made in the registry: what the summary and the .js and .vbs rows
// say, then what Réparer leaves behind.
TEST_F(EtatFenetre, ChaqueEtatLuPuisRepare) {
    const std::string warnVbs = "VBSFile\\Shell\\Warn\\Command";
    struct Cas {
        const char* nom;
        // Gets the loop's Cles rather than one of its own, so what it writes lasts through the
        // reading, the repair and the closing of that case.
        std::function<void(Cles&)> faire;
        int ligne;                     // the row that shows the state
        const wchar_t* etat;           // its state in words
        // Searched for inside the detail, not compared whole. Some cases end it with \r\n to pin
        // where the path stops: "VBSFile\\Shell\r\n" cannot be satisfied by a detail naming
        // "VBSFile\\Shell\\Warn\\Command".
        const wchar_t* cle;            // in its detail
        // Most bad cases spoil one type, hence 7. The colour follows from this number: 8 expects
        // green, less expects red.
        int proteges;                  // the summary's count
        bool reparable;                // Réparer enabled
        // Called only when reparable is set, which is why the first case can leave it null.
        std::function<bool()> repare;  // the registry once repaired
    } const cas[] = {
        {"installe", [](Cles&) {}, kLigneVbs, L"protégé",
         L"HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command", 8, false, nullptr},
        {"choix-hote",
         [](Cles& e) {
             // The user's choice alone is enough to bypass an intact machine hook. The repair has
             // to take the whole UserChoice key away, not just empty its ProgId.
             e.Poser(HKEY_CURRENT_USER, kChoixVbs, "ProgId", REG_SZ,
                     Sz("Applications\\wscript.exe"));
         },
         kLigneVbs, L"contourné",
         L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\."
         L"vbs\\UserChoice",
         7, true, [] { return !CleExiste(HKEY_CURRENT_USER, kChoixVbs); }},
        // Notepad is left alone while the bypass beside it goes.
        {"choix-bloc-notes-et-classe-js",
         [](Cles& e) {
             // Opening .vbs in Notepad runs nothing, so it counts as protected: the expected 7 is
             // .js alone, where counting Notepad too would give 6. After the repair the summary
             // must reach 8 with this choice still in place.
             e.Poser(HKEY_CURRENT_USER, kChoixVbs, "ProgId", REG_SZ,
                     Sz("Applications\\notepad.exe"));
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + ".js", "", REG_SZ, Sz("JSPerso"));
             // The bypass has two links: the extension names a class of the user's, and that class
             // opens with the host. The row names the first link, and the repair is checked on it:
             // once .js no longer points there, the class is out of the path.
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + "JSPerso\\Shell\\Open\\Command",
                     "", REG_EXPAND_SZ, Hote());
         },
         kLigneJs, L"contourné", L"HKCU\\Software\\Classes\\.js", 7, true,
         [] {
             return TexteDe(HKEY_CURRENT_USER, kChoixVbs, "ProgId") ==
                        "Applications\\notepad.exe" &&
                    DefautDe(HKEY_CURRENT_USER, std::string(kClassesU) + ".js").empty();
         }},
        {"commande-utilisateur",
         [&](Cles& e) {
             // Same class and verb as the machine's hook, but under the user's classes, which come
             // first: the hook is intact and yet not the command in force.
             e.Poser(HKEY_CURRENT_USER, kClassesU + warnVbs, "", REG_EXPAND_SZ, Hote());
         },
         kLigneVbs, L"contourné", L"HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command", 7,
         true, [&] { return !CleExiste(HKEY_CURRENT_USER, kClassesU + warnVbs); }},
        {"verbe-utilisateur",
         [](Cles& e) {
             // Here the user's default verb moves from Warn to Open, so the machine's Warn hook is
             // skipped. The detail must name the Shell key, where the verb is chosen, and the
             // repair must clear that default.
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + "VBSFile\\Shell", "", REG_SZ,
                     Sz("Open"));
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + "VBSFile\\Shell\\Open\\Command",
                     "", REG_EXPAND_SZ, Hote());
         },
         kLigneVbs, L"contourné", L"HKCU\\Software\\Classes\\VBSFile\\Shell\r\n", 7, true,
         [] {
             return DefautDe(HKEY_CURRENT_USER, std::string(kClassesU) + "VBSFile\\Shell").empty();
         }},
        // An editor's class is no bypass: counted protected, left by Réparer.
        {"editeur-js-et-choix-vbs",
         [](Cles& e) {
             // The .vbs choice is there to give Réparer something to do: with the editor alone the
             // button would be off, and nothing would show that a repair leaves the editor's class
             // as it is. The 7 comes from .vbs only.
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + ".js", "", REG_SZ,
                     Sz("EditeurJS"));
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + "EditeurJS\\Shell\\Open\\Command",
                     "", REG_SZ, Sz(kEditeur));
             e.Poser(HKEY_CURRENT_USER, kChoixVbs, "ProgId", REG_SZ,
                     Sz("Applications\\wscript.exe"));
         },
         kLigneJs, L"ouvert par editeur.exe",
         L"HKCU\\Software\\Classes\\EditeurJS\\Shell\\Open\\Command", 7, true,
         [] {
             // Three things at once: the extension still names the editor's class, the class still
             // has its command, and the .vbs choice is gone.
             return DefautDe(HKEY_CURRENT_USER, std::string(kClassesU) + ".js") == "EditeurJS" &&
                    DefautDe(HKEY_CURRENT_USER,
                             std::string(kClassesU) + "EditeurJS\\Shell\\Open\\Command") ==
                        kEditeur &&
                    !CleExiste(HKEY_CURRENT_USER, kChoixVbs);
         }},
        // Windows 11's choice, read before the older one.
        {"choix-recent-hote",
         [](Cles& e) {
             // This form keeps ProgId as a value in a subkey of the same name, one level deeper
             // than UserChoice does. The detail still names the parent, and the repair is checked
             // on the parent, so clearing the subkey alone would not pass.
             e.Poser(HKEY_CURRENT_USER, std::string(kChoixRecentVbs) + "\\ProgId", "ProgId", REG_SZ,
                     Sz("Applications\\wscript.exe"));
             e.Poser(HKEY_CURRENT_USER, std::string(kChoixRecentVbs), "Hash", REG_SZ, Sz("x"));
         },
         kLigneVbs, L"contourné",
         L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\."
         L"vbs\\UserChoiceLatest\r\n",
         7, true, [] { return !CleExiste(HKEY_CURRENT_USER, kChoixRecentVbs); }},
        {"crochets-absents",
         [](Cles& e) {
             // The machine's own classes are changed here, not the user's, so the expected words
             // are "non installé" and not "contourné". The Warn command is left intact: changing
             // the default verb to Open is enough to take the hook out of use, and the repair has
             // to bring "Warn" back.
             e.Poser(HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Open\\Command", "", REG_EXPAND_SZ, Hote());
             e.Poser(HKEY_CLASSES_ROOT, "VBSFile\\Shell", "", REG_SZ, Sz("Open"));
         },
         kLigneVbs, L"non installé", L"HKLM\\Software\\Classes\\VBSFile\\Shell\\Open\\Command", 7,
         true, [] { return DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell") == "Warn"; }},
        {"crochets-deplaces",
         [&](Cles& e) {
             // Well quoted, but naming a program in another folder. A hook counts only if it
             // starts this installed copy, so the repair must write the path of inst_.exe.
             e.Poser(HKEY_CLASSES_ROOT, warnVbs, "", REG_SZ,
                     Sz("\"C:\\Ailleurs\\veldorin.exe\" %1"));
         },
         kLigneVbs, L"non installé", L"\"C:\\Ailleurs\\veldorin.exe\" %1", 7, true,
         [&] { return DefautDe(HKEY_CLASSES_ROOT, warnVbs) == "\"" + inst_.exe + "\" %1"; }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // One set of guards for each case, released at the end of the turn after Fermer, so the
        // next case starts again from the hooks that SetUp installed.
        Cles etat;
        // Done before the program starts, since the summary is the first thing read.
        c.faire(etat);
        ASSERT_NE(OuvrirReglages(), nullptr);
        const std::wstring resume = L"Protection : " + std::to_wstring(c.proteges) + L" sur 8";
        EXPECT_EQ(Texte(R(kResume)), resume);
        const COLORREF couleur = c.proteges == 8 ? kVert : kRouge;
        EXPECT_EQ(Encre(R(kResume)), couleur);
        const RECT place = RectangleEcran(R(kResume));
        EXPECT_LT(DerniereColonne(R(kResume), couleur), place.right - place.left - 2)
            << "the summary fits its line";

        ASSERT_NE(OuvrirEtat(), nullptr);
        EXPECT_EQ(Texte(etat_), L" État de la protection");
        EXPECT_EQ(Texte(E(IdNomLigne(c.ligne))), c.ligne == kLigneJs ? L".js" : L".vbs");
        EXPECT_EQ(EtatDe(c.ligne), c.etat);
        // An editor's row is green like a protected one, which matches the summary counting it
        // among the 8.
        const bool vert = EtatDe(c.ligne) == L"protégé" || EtatDe(c.ligne).starts_with(L"ouvert");
        EXPECT_EQ(Encre(E(IdEtatLigne(c.ligne))), vert ? kVert : kRouge);
        EXPECT_NE(DetailDe(c.ligne).find(c.cle), std::wstring::npos) << DetailDe(c.ligne);
        EXPECT_EQ(Texte(E(IdNomLigne(kLigneWsh))), L"Windows Script Host");
        // IsWindowEnabled promises only a nonzero value for true, so it is reduced to a bool
        // before the comparison.
        EXPECT_EQ(IsWindowEnabled(E(kEtatReparer)) != FALSE, c.reparable);
        EcarterSouris();
        Capturer(etat_, std::string("etat-") + c.nom);
        if (c.reparable) {
            Cliquer(E(kEtatReparer));
            // The message is the signal that the work is over. The registry, the row's colour and
            // the button are then read without waiting, so they must be settled by the time it
            // appears.
            EXPECT_TRUE(
                Attendre([&] { return Texte(E(kEtatMessage)).starts_with(L"Réparé : "); }, kDelai))
                << Texte(E(kEtatMessage));
            EXPECT_TRUE(c.repare());
            // Holds for the editor case too, whose row was green already and must stay so.
            EXPECT_EQ(Encre(E(IdEtatLigne(c.ligne))), kVert) << EtatDe(c.ligne);
            EXPECT_FALSE(IsWindowEnabled(E(kEtatReparer))) << "nothing left to repair";
            Capturer(etat_, std::string("etat-") + c.nom + "-repare");
            // The summary, read where it shows: the state window, above its
            // owner, is closed first.
            Cliquer(E(kEtatFermer));
            EXPECT_TRUE(Attendre([&] { return !IsWindowVisible(etat_); }, kDelai));
            // Waited for, because the settings window has to take in a result that came from the
            // other window. Each repairable case ends at a full count, those with Notepad or an
            // editor included.
            EXPECT_TRUE(
                Attendre([&] { return Texte(R(kResume)) == L"Protection : 8 sur 8"; }, kDelai))
                << Texte(R(kResume));
            EXPECT_EQ(Encre(R(kResume)), kVert);
        }
        Fermer();
    }
}

// Installed under a folder with blanks, a hook rewritten without its quotes
// would run a C:\\Program.exe first: it needs repair, and Réparer writes it
// quoted again.
TEST_F(EtatFenetre, CrochetSansGuillemetsReecritEntreGuillemets) {
    // Replaces the installation made by SetUp. Running /installer again moves the hooks to the new
    // path, which the check of the hook below confirms before anything is altered.
    inst_ = Installer(dossier_ + "\\Mes outils");
    EcrireFichier(inst_.liste, "");
    ASSERT_EQ(AttendreFin(Lancer(inst_.exe, "/installer"), kDelai), 0u);
    const std::string warnVbs = "VBSFile\\Shell\\Warn\\Command";
    const std::string cite = "\"" + inst_.exe + "\" %1";
    ASSERT_EQ(DefautDe(HKEY_CLASSES_ROOT, warnVbs), cite) << "the hook as installed";
    // A guard on the test itself: without a blank in the path, a missing pair of quotes would make
    // no difference.
    ASSERT_NE(inst_.exe.find(' '), std::string::npos);
    Cles etat;
    // Path and argument stay the same and only the quotes go, which tells this state apart from a
    // hook that points elsewhere.
    etat.Poser(HKEY_CLASSES_ROOT, warnVbs, "", REG_SZ, Sz(inst_.exe + " %1"));
    ASSERT_NE(OuvrirReglages(), nullptr);
    EXPECT_EQ(Texte(R(kResume)), L"Protection : 7 sur 8");
    ASSERT_NE(OuvrirEtat(), nullptr);
    EXPECT_EQ(EtatDe(kLigneVbs), L"crochet sans guillemets");
    EXPECT_EQ(Encre(E(IdEtatLigne(kLigneVbs))), kRouge);
    // Only the rewritten hook is reported; the other types keep theirs, hence 7 and not less.
    EXPECT_EQ(EtatDe(kLigneJs), L"protégé");
    ASSERT_TRUE(IsWindowEnabled(E(kEtatReparer)));
    EcarterSouris();
    Capturer(etat_, "etat-crochet-sans-guillemets");
    Cliquer(E(kEtatReparer));
    EXPECT_TRUE(Attendre([&] { return Texte(E(kEtatMessage)).starts_with(L"Réparé : "); }, kDelai))
        << Texte(E(kEtatMessage));
    EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, warnVbs), cite);
    EXPECT_EQ(EtatDe(kLigneVbs), L"protégé");
    EXPECT_FALSE(IsWindowEnabled(E(kEtatReparer))) << "nothing left to repair";
    Fermer();
}

// /verifier answers by the same rule as the window: an editor's class is no
// bypass, Windows 11's choice of the host is one, an unquoted hook needs repair.
TEST_F(EtatFenetre, VerifierSuitLaMemeRegle) {
    // The folder with a blank is needed for the unquoted case below. The other cases run from it
    // as well, so one installation serves the whole table.
    inst_ = Installer(dossier_ + "\\Mes outils");
    EcrireFichier(inst_.liste, "");
    ASSERT_EQ(AttendreFin(Lancer(inst_.exe, "/installer"), kDelai), 0u);
    const std::string exe = inst_.exe;
    struct Cas {
        const char* nom;
        std::function<void(Cles&)> faire;
        // The exit code of /verifier, one bit for each type needing repair, numbered as the rows:
        // .vbs is row 2, so 1 << 2 gives 0b100, or 4. Zero means that nothing needs repair.
        DWORD masque;  // bit 0 .js, bit 2 .vbs
    } const cas[] = {
        {"installe", [](Cles&) {}, 0},
        {"editeur-js",
         [](Cles& e) {
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + ".js", "", REG_SZ,
                     Sz("EditeurJS"));
             e.Poser(HKEY_CURRENT_USER, std::string(kClassesU) + "EditeurJS\\Shell\\Open\\Command",
                     "", REG_SZ, Sz(kEditeur));
         },
         0},
        {"choix-recent-hote",
         [](Cles& e) {
             // Written without a Hash beside it: the ProgId alone must be enough for the choice to
             // count.
             e.Poser(HKEY_CURRENT_USER, std::string(kChoixRecentVbs) + "\\ProgId", "ProgId", REG_SZ,
                     Sz("Applications\\wscript.exe"));
         },
         0b100},
        {"crochet-sans-guillemets",
         [&](Cles& e) {
             e.Poser(HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Warn\\Command", "", REG_SZ,
                     Sz(exe + " %1"));
         },
         0b100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Cles etat;
        c.faire(etat);
        // The run is waited for inside this line, while the guards of the case still hold its
        // values. No window opens, so p_ stays empty.
        EXPECT_EQ(AttendreFin(Lancer(inst_.exe, "/verifier"), kDelai), c.masque);
    }
}

// Without rights the user's own keys still go; the machine's part stays
// undone and the window says so, before and after the click.
TEST_F(EtatFenetre, SansDroitsLaPartieMachineResteAFaire) {
    Cles etat;
    etat.Poser(HKEY_CURRENT_USER, kChoixVbs, "ProgId", REG_SZ, Sz("Applications\\wscript.exe"));
    // Declared after the guards, so it is undone before them: the rights are back by the time the
    // registry values are restored.
    const SansDroits sansDroits;  // also leaves .js's hook unreadable: not installed
    ASSERT_NE(OuvrirReglages(), nullptr);
    // Two types are missing from the 8: .vbs through the user's choice, and .js because its hook
    // cannot be read.
    EXPECT_EQ(Texte(R(kResume)), L"Protection : 6 sur 8");
    ASSERT_NE(OuvrirEtat(), nullptr);
    EXPECT_EQ(EtatDe(kLigneJs), L"non installé");
    EXPECT_EQ(EtatDe(kLigneVbs), L"contourné");
    EXPECT_NE(Texte(E(kEtatMessage)).find(L"droits d'administrateur"), std::wstring::npos);
    // The button is on as long as one thing can be done. Here the user's key can go, even though
    // the machine's part cannot be touched.
    ASSERT_TRUE(IsWindowEnabled(E(kEtatReparer)));
    EcarterSouris();
    Capturer(etat_, "etat-sans-droits");
    Cliquer(E(kEtatReparer));
    EXPECT_TRUE(Attendre([&] { return Texte(E(kEtatMessage)).starts_with(L"Réparé : "); }, kDelai));
    // Compared whole, since both halves matter: the number of user settings removed, one, and the
    // part left undone for want of rights.
    EXPECT_EQ(Texte(E(kEtatMessage)),
              L"Réparé : 1 réglage de l'utilisateur retiré. La partie machine (crochets, "
              L"IgnoreUserSettings) demande les droits d'administrateur : non faite.");
    EXPECT_FALSE(CleExiste(HKEY_CURRENT_USER, kChoixVbs));
    // The two rows part ways after the same click: the user's choice is gone and .vbs is
    // protected, while .js stands as before. The summary therefore goes from 6 to 7 and stays red.
    EXPECT_EQ(EtatDe(kLigneVbs), L"protégé");
    EXPECT_EQ(EtatDe(kLigneJs), L"non installé");
    EXPECT_FALSE(IsWindowEnabled(E(kEtatReparer))) << "what is left needs rights";
    Cliquer(E(kEtatFermer));
    EXPECT_TRUE(Attendre([&] { return !IsWindowVisible(etat_); }, kDelai));
    EXPECT_EQ(Texte(R(kResume)), L"Protection : 7 sur 8");
    EXPECT_EQ(Encre(R(kResume)), kRouge);
    Fermer();
}

// The host switched off for the machine, on again by the user's own value:
// Réparer makes the machine's off hold for this user.
TEST_F(EtatFenetre, HoteRallumeParLUtilisateurVerrouille) {
    Cles etat;
    // The length is given because the bytes are zeros: built from the bare literal, the string
    // would stop at the first one and be empty. The values mix number and text on purpose of
    // coverage, since the program must read both.
    etat.Poser(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", REG_DWORD, std::string("\0\0\0\0", 4));
    etat.Poser(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings", REG_SZ, Sz("0"));
    etat.Poser(HKEY_CURRENT_USER, kCleWsh, "Enabled", REG_SZ, Sz("1"));
    ASSERT_NE(OuvrirReglages(), nullptr);
    // The host's row is red while the summary is full: the 8 counts file types, and the host is
    // not one of them.
    EXPECT_EQ(Texte(R(kResume)), L"Protection : 8 sur 8");
    ASSERT_NE(OuvrirEtat(), nullptr);
    EXPECT_EQ(EtatDe(kLigneWsh), L"activé par l'utilisateur");
    EXPECT_EQ(Encre(E(IdEtatLigne(kLigneWsh))), kRouge);
    // The detail shows how each value is stored: a number is bare with its type, a text is in
    // quotes. Its last words give the verdict drawn from the three values.
    EXPECT_EQ(DetailDe(kLigneWsh),
              L"HKLM Enabled 0 (DWORD), IgnoreUserSettings \"0\" ; HKCU Enabled \"1\" : "
              L"l'utilisateur décide");
    ASSERT_TRUE(IsWindowEnabled(E(kEtatReparer)));
    Cliquer(E(kEtatReparer));
    // Waits on the row this time; the registry value and the message are then read at once and
    // must already agree with it.
    EXPECT_TRUE(Attendre([&] { return EtatDe(kLigneWsh) == L"désactivé"; }, kDelai))
        << EtatDe(kLigneWsh);
    // The repair leaves the machine's off as it is and makes it binding by setting
    // IgnoreUserSettings to 1, after which the user's "1" no longer decides.
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings"), "1");
    EXPECT_EQ(Texte(E(kEtatMessage)), L"Réparé : IgnoreUserSettings mis à 1.");
    EXPECT_EQ(Encre(E(IdEtatLigne(kLigneWsh))), kVert);
    Capturer(etat_, "etat-hote-verrouille");
    Fermer();
}

// reg held still a while, as on a busy machine: both windows answer all
// along (within 100 ms), Réparer says it is at work and takes no click, and
// the rows then show what the registry holds. The program closed meanwhile
// lets the repair finish, then ends.
TEST_F(EtatFenetre, ReparerSansFigerLesFenetres) {
    // Both passes start from the same state, with guards and program of their own. They differ
    // only in what happens while the repair is held.
    for (const bool fermee : {false, true}) {
        SCOPED_TRACE(fermee ? "closed meanwhile" : "to the end");
        Cles etat;
        etat.Poser(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", REG_DWORD, std::string("\0\0\0\0", 4));
        etat.Poser(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings", REG_SZ, Sz("0"));
        etat.Poser(HKEY_CURRENT_USER, kCleWsh, "Enabled", REG_SZ, Sz("1"));
        ASSERT_NE(OuvrirReglages(), nullptr);
        ASSERT_NE(OuvrirEtat(), nullptr);
        ASSERT_EQ(EtatDe(kLigneWsh), L"activé par l'utilisateur");
        ASSERT_TRUE(IsWindowEnabled(E(kEtatReparer)));
        // Needs the program's process id, so it comes after the launch, and it must be in place
        // before the click that starts reg.
        const RegRetenu retenu(p_.pid, 1500);
        // Optional so that a probe can be ended before its window goes; in_place builds each one
        // where it stays, with no copy or move.
        std::optional<SondeReponse> sondeEtat(std::in_place, etat_),
            sondeReglages(std::in_place, config_);
        ASSERT_TRUE(Cliquer(E(kEtatReparer)));
        // Once a reg is held, the repair is known to be under way, so the checks on the button
        // cannot come too early or too late.
        ASSERT_TRUE(Attendre([&] { return retenu.Retenus() >= 1; }, kDelai));
        EXPECT_EQ(Texte(E(kEtatReparer)), L"…");
        EXPECT_FALSE(IsWindowEnabled(E(kEtatReparer)));
        if (fermee) {
            // The probes stop before the program is told to close: a window being destroyed would
            // leave questions unanswered and say nothing about freezing.
            sondeEtat.reset();
            sondeReglages.reset();
            PostMessageW(config_, WM_CLOSE, 0, 0);
            // The program's end is awaited first and the registry read after. The value must be
            // there by then, so the process may not leave before its repair is done.
            EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
            p_ = Processus();
            EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings"), "1")
                << "the repair was let finish";
            continue;
        }
        // A click on a button that is off. Its effect is judged further down, by the number of reg
        // runs.
        Cliquer(E(kEtatReparer));
        EXPECT_TRUE(Attendre(
            [&] {
                // Both are needed: the row shows the new state, and the label back from "…" shows
                // that the work is over.
                return EtatDe(kLigneWsh) == L"désactivé" && Texte(E(kEtatReparer)) == L"Réparer";
            },
            kDelai))
            << EtatDe(kLigneWsh);
        EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings"), "1");
        EXPECT_EQ(Texte(E(kEtatMessage)), L"Réparé : IgnoreUserSettings mis à 1.");
        EXPECT_FALSE(IsWindowEnabled(E(kEtatReparer))) << "nothing left to repair";
        // Longer than the 1500 given to the hold, so a run started by the second click would have
        // had time to appear in the count.
        Sleep(2000);
        EXPECT_EQ(retenu.Retenus(), 1) << "the second click ran nothing";
        for (const SondeReponse* s : {&*sondeEtat, &*sondeReglages}) {
            // Proves that the probes really asked: no unanswered question out of none would pass
            // the next check without meaning anything.
            EXPECT_GT(s->Questions(), 50);
            EXPECT_EQ(s->SansReponse(), 0)
                << s->SansReponse() << " of " << s->Questions() << " unanswered within 100 ms";
            std::printf("%d questions, the longest answered in %lu ms\n", s->Questions(),
                        s->PlusLongue());
        }
        Fermer();
    }
}

// A repair is recorded with what the window says of it; a journal folder
// that another account made gets a line under the message, which the repair
// keeps, and receives nothing.
TEST_F(EtatFenetre, LaReparationEstEcriteEtUnDossierDeJournalEtrangerSignale) {
    // Shown alone before the repair, then kept as a second line under the result.
    const std::wstring ligneJournal =
        L"Journal : dossier d'un autre compte, seuls les événements sont écrits.";
    for (const bool etranger : {false, true}) {
        SCOPED_TRACE(etranger);
        const std::string donnees = NouveauDossier(etranger ? "-etranger" : "-sur");
        // Set before the launch, so that the program starts with it and keeps its journal under
        // this test's own folder.
        const VariableTemporaire programData("ProgramData", donnees);
        const std::string journal = donnees + "\\VELDORIN\\journal.txt";
        if (etranger) {
            // The folder must exist before the program runs: otherwise the program could make it
            // itself, and it would belong to the right account.
            ASSERT_TRUE(CreateDirectoryA((donnees + "\\VELDORIN").c_str(), nullptr));
            ASSERT_TRUE(DonnerAUnAutreCompte(donnees + "\\VELDORIN"));
        }
        Cles etat;
        etat.Poser(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", REG_DWORD, std::string("\0\0\0\0", 4));
        etat.Poser(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings", REG_SZ, Sz("0"));
        etat.Poser(HKEY_CURRENT_USER, kCleWsh, "Enabled", REG_SZ, Sz("1"));
        ASSERT_NE(OuvrirReglages(), nullptr);
        ASSERT_NE(OuvrirEtat(), nullptr);
        // The warning is there as soon as the window opens, without waiting for a repair; with a
        // folder of one's own the message starts empty.
        EXPECT_EQ(Texte(E(kEtatMessage)), etranger ? ligneJournal : L"");
        if (etranger) Capturer(etat_, "etat-journal-etranger");
        Cliquer(E(kEtatReparer));
        const std::wstring bilan = L"Réparé : IgnoreUserSettings mis à 1.";
        const std::wstring attendu = etranger ? bilan + L"\n" + ligneJournal : bilan;
        EXPECT_TRUE(Attendre([&] { return Texte(E(kEtatMessage)) == attendu; }, kDelai))
            << Texte(E(kEtatMessage));
        Fermer();
        // Read after Fermer, so the program has ended and has nothing more to write.
        std::string texte;
        LireFichier(journal, texte);
        if (etranger) {
            EXPECT_EQ(texte, "") << "written into another account's folder";
            continue;
        }
        std::vector<Enregistrement> reparations;
        // Cuts the journal at each \r\n. A last line without one runs to the end of the text: for
        // "a\r\nb" the pieces start at 0 and 3, then debut becomes 6, past the size of 4, and the
        // loop ends.
        for (size_t debut = 0; debut < texte.size();) {
            size_t fin = texte.find("\r\n", debut);
            if (fin == std::string::npos) fin = texte.size();
            // A line that cannot be read gives an empty result and is skipped, as are records of
            // other events.
            const auto e = LireLigne(std::string_view(texte).substr(debut, fin - debut));
            if (e && e->evenement == veldorin::Evenement::ProtectionReparee)
                reparations.push_back(*e);
            debut = fin + 2;
        }
        // One click leaves exactly one record: neither lost nor written twice.
        ASSERT_EQ(reparations.size(), 1u) << texte;
        // The journal holds UTF-8, so the accented letters are spelled out as bytes: \xc3\xa9 for
        // é and \xc3\xa0 for à. The text is the window's own message.
        EXPECT_EQ(reparations[0].detail,
                  "R\xc3\xa9par\xc3\xa9 : IgnoreUserSettings mis \xc3\xa0 1.");
    }
}

// Closed, the window comes back at the next click, read again; Windows's own
// answer for each type is asked for beside the resolver's (under Wine it
// differs where the user's keys decide: Wine's classes are the machine's).
TEST_F(EtatFenetre, DeuxiemeClicRameneLaFenetreRelue) {
    ASSERT_NE(OuvrirReglages(), nullptr);
    ASSERT_NE(OuvrirEtat(), nullptr);
    // Without Office, the buttons come right under the script host's row, and
    // the window ends under them.
    {
        const RECT hote = RectangleEcran(E(IdDetailLigne(kLigneWsh)));
        const RECT bouton = RectangleEcran(E(kEtatFermer));
        RECT client;
        GetClientRect(etat_, &client);
        // The client area has coordinates of its own, while the other rectangles are in screen
        // ones; its bottom edge is converted so that they can be compared.
        POINT bas{0, client.bottom};
        ClientToScreen(etat_, &bas);
        EXPECT_GT(bouton.top, hote.bottom);
        EXPECT_LT(bouton.top - hote.bottom, hote.bottom - hote.top) << "no empty rows between";
        EXPECT_LE(bouton.bottom, bas.y) << "the buttons are not cut off";
        EXPECT_LT(bas.y - bouton.bottom, bouton.bottom - bouton.top) << "nor far above the edge";
    }
    EXPECT_EQ(EtatDe(kLigneVbs), L"protégé");
    // The second answer is shown only when it differs from the resolver's, so in the plain
    // installed state the detail must not mention it.
    EXPECT_EQ(DetailDe(kLigneVbs).find(L"Windows :"), std::wstring::npos)
        << "Windows's answer agrees: " << DetailDe(kLigneVbs);
    // Kept to tell a window brought back from a new one: Fermer in the state window hides it, and
    // the handle stays valid.
    const HWND premiere = etat_;
    Cliquer(E(kEtatFermer));
    ASSERT_TRUE(Attendre([&] { return !IsWindowVisible(premiere); }, kDelai));

    Cles etat;
    // Written while the program is running and the window hidden, so the new state can only appear
    // if the rows are read again on the way back.
    etat.Poser(HKEY_CURRENT_USER, kClassesU + std::string("VBSFile\\Shell\\Warn\\Command"), "",
               REG_EXPAND_SZ, Hote());
    ASSERT_NE(OuvrirEtat(), nullptr);
    EXPECT_EQ(etat_, premiere) << "the same window, brought back";
    EXPECT_EQ(EtatDe(kLigneVbs), L"contourné");
    const std::wstring detail = DetailDe(kLigneVbs);
    // The row follows the user's key while Windows's answer is still the machine's hook, quoted
    // and with %1. The two disagree, so the second one appears after the bar.
    EXPECT_NE(detail.find(L"   |   Windows : \"" + Programme() + L"\" %1"), std::wstring::npos)
        << detail;

    // Esc closes it as the other dialogs.
    ASSERT_TRUE(AuPremierPlan(etat_));
    // A key press goes to the window in front, which is why the state window is brought there
    // first.
    Touche(VK_ESCAPE);
    EXPECT_TRUE(Attendre([&] { return !IsWindowVisible(etat_); }, kDelai));
    EXPECT_TRUE(IsWindowVisible(config_)) << "the settings window stays";
    Fermer();
}

// The saved list's folder rules in a section of their own under the rows,
// each with its verdict now; the buttons follow them.
TEST_F(EtatFenetre, ReglesDeDossierAvecLeurVerdict) {
    // Two real folders and one that is missing, for the three verdicts. The modes make the
    // difference: 755 lets only the owner write, 777 lets everyone.
    const std::string sur = dossier_ + "\\Outils", ouvert = dossier_ + "\\Partage";
    CreateDirectoryA(sur.c_str(), nullptr);
    CreateDirectoryA(ouvert.c_str(), nullptr);
    ASSERT_TRUE(ModeUnix(dossier_, "755", sur));
    ASSERT_TRUE(ModeUnix(dossier_, "777", ouvert));
    // Four lines are saved but three are expected in the section: the first names a single file
    // and is no folder rule. The others end in \* and keep their order from the list.
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n\"" + sur + "\\*\"\r\n\"" + ouvert +
                                   "\\*\"\r\n\"" + dossier_ + "\\Absent\\*\"\r\n");
    // S-1-1-0 is the well-known identifier of Everyone. Its display name depends on the system's
    // language, so it is looked up, with a second source when the first gives nothing.
    std::wstring toutLeMonde = NomSysteme(L"S-1-1-0");
    if (toutLeMonde.empty()) toutLeMonde = NomCompteConnu(L"S-1-1-0");
    ASSERT_NE(OuvrirReglages(), nullptr);
    ASSERT_NE(OuvrirEtat(), nullptr);
    EXPECT_TRUE(IsWindowVisible(E(kEtatRegles)));
    EXPECT_EQ(Texte(E(kEtatRegles)), L"Règles de dossier de la liste blanche");
    const std::vector<std::pair<std::wstring, std::wstring>> attendu = {
        {Large(sur) + L"\\*", L"sûr"},
        {Large(ouvert) + L"\\*", L"refusé : modifiable par " + toutLeMonde},
        {Large(dossier_) + L"\\Absent\\*", L"refusé : dossier introuvable"},
    };
    // Goes through every row the window has for rules, not only the three filled ones, so that an
    // unused row left visible is caught.
    for (int i = 0; i < kEtatNombreRegles; ++i) {
        SCOPED_TRACE(i);
        const bool montree = static_cast<size_t>(i) < attendu.size();
        EXPECT_EQ(IsWindowVisible(E(IdRegle(i))) != FALSE, montree);
        if (!montree) continue;
        EXPECT_EQ(Texte(E(IdRegle(i))), attendu[i].first);
        EXPECT_EQ(Texte(E(IdVerdictRegle(i))), attendu[i].second);
    }
    // Under the rows, over the buttons, all inside the window.
    const RECT hote = RectangleEcran(E(IdDetailLigne(kLigneWsh)));
    const RECT titre = RectangleEcran(E(kEtatRegles));
    // Index 2 is the last of the three visible rules; the buttons have to start below it.
    const RECT derniere = RectangleEcran(E(IdVerdictRegle(2)));
    const RECT bouton = RectangleEcran(E(kEtatFermer));
    RECT client;
    GetClientRect(etat_, &client);
    POINT bas{0, client.bottom};
    ClientToScreen(etat_, &bas);
    EXPECT_GE(titre.top, hote.bottom);
    EXPECT_GT(bouton.top, derniere.bottom);
    EXPECT_LE(bouton.bottom, bas.y) << "the buttons are not cut off";
    Capturer(etat_, "etat-regles-de-dossier");
    Fermer();
}

// Moved to a monitor of half as much again: the summary still fits its line,
// and the state window is laid out again at that scale.
TEST_F(EtatFenetre, UneFoisEtDemieLEchelle) {
    ASSERT_NE(OuvrirReglages(), nullptr);
    HDC ecran = GetDC(nullptr);
    const int depart = GetDeviceCaps(ecran, LOGPIXELSY);
    ReleaseDC(nullptr, ecran);
    // From the usual 96 this gives 144. Starting from the screen's own value keeps the test right
    // at another scale.
    const int plus = depart * 3 / 2;
    const auto largeur = [](HWND h) {
        const RECT r = RectangleEcran(h);
        return r.right - r.left;
    };
    const int resume = largeur(R(kResume));
    // The message carries the new scale twice, for x and y. Its last parameter normally points to
    // a suggested rectangle and is null here, so the handler has to do without one. SendMessage
    // returns once it is handled, so the widths can be read at once.
    SendMessageW(config_, WM_DPICHANGED, MAKEWPARAM(plus, plus), 0);
    // Two pixels of play for rounding: a width of 201 should become 301.5, which no whole number
    // meets.
    EXPECT_NEAR(largeur(R(kResume)), resume * 3 / 2, 2);
    // Checked first because a summary that is not drawn gives -1, which would pass the test of fit
    // that follows.
    EXPECT_GE(DerniereColonne(R(kResume), kVert), 0) << "the summary shows";
    EXPECT_LT(DerniereColonne(R(kResume), kVert), largeur(R(kResume)) - 2)
        << "the summary fits its line";

    ASSERT_NE(OuvrirEtat(), nullptr);
    // Measured before the state window gets its own message: it opens at the starting scale even
    // though the settings window has already changed.
    const int bouton = largeur(E(kEtatReparer));
    const int detail = largeur(E(IdDetailLigne(kLigneVbs)));
    SendMessageW(etat_, WM_DPICHANGED, MAKEWPARAM(plus, plus), 0);
    EXPECT_NEAR(largeur(E(kEtatReparer)), bouton * 3 / 2, 2);
    EXPECT_NEAR(largeur(E(IdDetailLigne(kLigneVbs))), detail * 3 / 2, 2);
    EXPECT_EQ(EtatDe(kLigneVbs), L"protégé");
    EXPECT_EQ(Encre(E(IdEtatLigne(kLigneVbs))), kVert);
    Repeindre(etat_);
    Capturer(etat_, "etat-dpi-" + std::to_string(plus));
    Fermer();
}

// Office as Office obeys it: a policy's level says "(stratégie)".
TEST_F(EtatFenetre, LignesOfficeAvecStrategie) {
    // The settings window writes the levels it finds missing: gone after.
    struct Nettoyage {
        // Declared before the guards, so it runs after them: they put their values back first,
        // then the whole 16.0 branch of the user goes, with the levels the program added. Fermer
        // has ended the program by then.
        ~Nettoyage() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\16.0"); }
    } const nettoyage;
    Cles etat;
    // Makes Office count as installed and gives its version: the 16 here matches the 16.0 in the
    // key paths below.
    etat.Poser(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "", REG_SZ,
               Sz("Excel.Application.16"));
    // The policy says 4 and the user's own setting, written next, says 1. The two differ so that
    // the row can show which one is obeyed: it must be marked as a policy and name this key. The
    // bytes are a DWORD with its lowest byte first.
    etat.Poser(HKEY_LOCAL_MACHINE, "Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security",
               "VBAWarnings", REG_DWORD, std::string("\4\0\0\0", 4));
    etat.Poser(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\16.0\\Word\\Security",
               "VBAWarnings", REG_DWORD, std::string("\1\0\0\0", 4));
    // A policy can also sit under the user's branch; Excel's detail must name that place.
    etat.Poser(HKEY_CURRENT_USER, "Software\\Policies\\Microsoft\\Office\\16.0\\Excel\\Security",
               "blockcontentexecutionfrominternet", REG_DWORD, std::string("\1\0\0\0", 4));
    ASSERT_NE(OuvrirReglages(), nullptr);
    ASSERT_NE(OuvrirEtat(), nullptr);
    const char* const applications[] = {"Word", "Excel", "Access", "PowerPoint", "Publisher"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(applications[i]);
        // Office rows follow the script host in the order of the table: Word is row 9 and
        // Publisher row 13.
        const HWND nom = E(IdNomLigne(kLigneWsh + 1 + i));
        EXPECT_TRUE(IsWindowVisible(nom));
        EXPECT_EQ(Texte(nom),
                  std::wstring(applications[i], applications[i] + strlen(applications[i])));
    }
    EXPECT_TRUE(EtatDe(kLigneWsh + 1).ends_with(L"(stratégie)")) << EtatDe(kLigneWsh + 1);
    // The expected path is 58 characters long, so this compares only the start of the detail: the
    // key named first must be the policy's.
    EXPECT_EQ(DetailDe(kLigneWsh + 1).substr(0, 58),
              L"HKLM\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security");
    EXPECT_NE(DetailDe(kLigneWsh + 2)
                  .find(L"macros venues d'Internet : bloquées (HKCU\\Software\\Policies"),
              std::wstring::npos)
        << DetailDe(kLigneWsh + 2);
    EcarterSouris();
    Capturer(etat_, "etat-office");
    Fermer();
}

// One value of the script host's machine key in one view, put back after.
class ValeurDeVue {
  public:
    // Notes the value as it stands in the chosen view, asking first for type and size and then for
    // the bytes. If the key or the value is absent, existait_ stays false and the destructor
    // erases instead of writing.
    ValeurDeVue(const char* nom, REGSAM vue) : nom_(nom), vue_(vue) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCleWsh, 0, KEY_READ | vue_, &k) != ERROR_SUCCESS)
            return;
        DWORD taille = 0;
        if (RegQueryValueExA(k, nom_, nullptr, &type_, nullptr, &taille) == ERROR_SUCCESS) {
            ancien_.resize(taille);
            existait_ =
                RegQueryValueExA(k, nom_, nullptr, &type_, reinterpret_cast<BYTE*>(ancien_.data()),
                                 &taille) == ERROR_SUCCESS;
        }
        RegCloseKey(k);
    }
    // Puts back the old bytes under their old type, or removes a value that did not exist before.
    ~ValeurDeVue() {
        if (existait_)
            Ecrire(type_, ancien_);
        else
            Effacer();
    }
    // A copy would restore the same value a second time, at a moment of its own.
    ValeurDeVue(const ValeurDeVue&) = delete;
    ValeurDeVue& operator=(const ValeurDeVue&) = delete;
    // Creates the key in that view when it is absent. It is const because only the registry
    // changes: the remembered value has to stay the one found at construction. ASSERT_EQ needs a
    // void function, which this is.
    void Ecrire(DWORD type, const std::string& octets) const {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCleWsh, 0, nullptr, 0, KEY_WRITE | vue_,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(k, nom_, 0, type, reinterpret_cast<const BYTE*>(octets.data()),
                       static_cast<DWORD>(octets.size()));
        RegCloseKey(k);
    }
    // Removes the value and leaves the key. A key that does not exist already means no value, so
    // that case simply returns.
    void Effacer() const {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCleWsh, 0, KEY_WRITE | vue_, &k) != ERROR_SUCCESS)
            return;
        RegDeleteValueA(k, nom_);
        RegCloseKey(k);
    }
    // The text held, "(absent)" when there is none.
    std::string Lire() const {
        HKEY k = nullptr;
        char v[64] = {};
        // One byte is held back from the zeroed buffer, so the text is closed even when the stored
        // value has no zero of its own. A value of more than 63 bytes does not fit, the query
        // fails, and the answer is "(absent)".
        DWORD n = sizeof v - 1;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCleWsh, 0, KEY_READ | vue_, &k) != ERROR_SUCCESS)
            return "(absent)";
        const LONG r = RegQueryValueExA(k, nom_, nullptr, nullptr, reinterpret_cast<BYTE*>(v), &n);
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? std::string(v) : "(absent)";
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the test passes literals.
    const char* nom_;
    REGSAM vue_;
    DWORD type_ = 0;
    bool existait_ = false;
    std::string ancien_;
};

// On a 64-bit system each view has its own host: Réparer makes the machine's
// off hold for this user in both, from what each view says.
class EtatWow64 : public EtatFenetre {};

TEST_F(EtatWow64, IgnoreUserSettingsDansLesDeuxVues) {
    BOOL wow64 = FALSE;
    // True for a 32-bit process on a 64-bit system, where the registry has the two views to tell
    // apart. Anywhere else the cases below would not test what they say, so the test stops.
    IsWow64Process(GetCurrentProcess(), &wow64);
    ASSERT_TRUE(wow64) << "these tests run in a 64-bit prefix";
    // Made before any write, so they hold what was there before the test, and released at its end,
    // after both cases.
    const ValeurDeVue enabled64("Enabled", KEY_WOW64_64KEY), enabled32("Enabled", KEY_WOW64_32KEY);
    const ValeurDeVue ignorer64("IgnoreUserSettings", KEY_WOW64_64KEY),
        ignorer32("IgnoreUserSettings", KEY_WOW64_32KEY);
    // One value serves both views: the user's Software branch is shared between them, and both
    // detail lines show the same HKCU part.
    ValeurTemporaire utilisateur(HKEY_CURRENT_USER, kCleWsh, "Enabled");
    utilisateur.Ecrire(REG_SZ, Sz("1"));
    struct Cas {
        const char* nom;
        bool ignorer64;  // the 64-bit view already heeds only the machine
        const wchar_t* detail;
    } const cas[] = {
        {"neither view", false,
         L"64 bits : HKLM Enabled 0 (DWORD), IgnoreUserSettings absent ; HKCU Enabled \"1\" : "
         L"l'utilisateur décide\r\n"
         L"32 bits : HKLM Enabled \"0\", IgnoreUserSettings absent ; HKCU Enabled \"1\" : "
         L"l'utilisateur décide"},
        {"the 32-bit view only", true,
         L"64 bits : HKLM Enabled 0 (DWORD), IgnoreUserSettings \"1\" ; HKCU Enabled \"1\" : la "
         L"machine décide\r\n"
         L"32 bits : HKLM Enabled \"0\", IgnoreUserSettings absent ; HKCU Enabled \"1\" : "
         L"l'utilisateur décide"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All four machine values are set again for each case, since the repair of the previous
        // one left IgnoreUserSettings at 1 in both views. Enabled is a number in one view and a
        // text in the other, so each line of the detail must come from its own view.
        enabled64.Ecrire(REG_DWORD, std::string("\0\0\0\0", 4));
        enabled32.Ecrire(REG_SZ, Sz("0"));
        if (c.ignorer64)
            ignorer64.Ecrire(REG_SZ, Sz("1"));
        else
            ignorer64.Effacer();
        ignorer32.Effacer();
        ASSERT_NE(OuvrirReglages(), nullptr);
        ASSERT_NE(OuvrirEtat(), nullptr);
        // One view in which the user decides is enough for the whole row: in the second case the
        // 64-bit host is already locked and the row is still red.
        EXPECT_EQ(EtatDe(kLigneWsh), L"activé par l'utilisateur");
        EXPECT_EQ(DetailDe(kLigneWsh), c.detail);
        ASSERT_TRUE(IsWindowEnabled(E(kEtatReparer)));
        Cliquer(E(kEtatReparer));
        EXPECT_TRUE(Attendre([&] { return EtatDe(kLigneWsh) == L"désactivé"; }, kDelai))
            << EtatDe(kLigneWsh);
        // In the second case this value was "1" before the click and must still be; only the
        // 32-bit one had to change.
        EXPECT_EQ(ignorer64.Lire(), "1");
        EXPECT_EQ(ignorer32.Lire(), "1");
        // The same sentence whether one view or two were written: the message tells of the
        // setting, not of the number of writes.
        EXPECT_EQ(Texte(E(kEtatMessage)), L"Réparé : IgnoreUserSettings mis à 1.");
        Capturer(etat_, std::string("etat-wow64-") + (c.ignorer64 ? "32" : "deux"));
        Fermer();
    }
}

}  // namespace
}  // namespace veldorin::test
