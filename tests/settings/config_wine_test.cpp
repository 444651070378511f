// The settings window and the script picker, driven from another process as a
// user would: clicks, keys and double-clicks on the real controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/parcours_win.h"
#include "support/unix_win.h"
#include "system/elevation_win.h"
#include "trust/droits.h"
#include "trust/droits_win.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

// What a click at the centre of an element meets, as the system finds it: a
// control, the control itself; a disabled one, at least nothing laid over it;
// a decoration (frame, plain label), nothing: the click goes to what lies
// under it.
enum class Role { Commande, Inactive, Decor };
// One row of a click check: nom labels the failure trace, id finds the control, and role picks
// which expectations of VerifierCibles apply to it.
struct Cible {
    const char* nom;
    int id;
    Role role;
};

// Asks about each element's centre in up to three ways: what the system finds on the screen, what
// the parent window finds among its children, and what the element itself answers to a hit test. A
// failed ASSERT in here ends this function, not the test that called it.
void VerifierCibles(HWND fenetre, std::initializer_list<Cible> cibles) {
    // WindowFromPoint looks at the whole screen, so a window lying over this one would answer in
    // its place.
    ASSERT_TRUE(AuPremierPlan(fenetre));
    EcarterSouris();
    for (const Cible& c : cibles) {
        SCOPED_TRACE(c.nom);
        HWND h = GetDlgItem(fenetre, c.id);
        ASSERT_TRUE(IsWindowVisible(h));
        const POINT centre = Centre(RectangleEcran(h));
        POINT client = centre;
        ScreenToClient(fenetre, &client);
        // Hidden children are skipped, but disabled ones are still found. That is what the
        // Inactive case needs: WindowFromPoint passes over disabled windows and could not show
        // whether something lies on top.
        const HWND trouve = ChildWindowFromPointEx(fenetre, client, CWP_SKIPINVISIBLE);
        DWORD_PTR test = 0;
        // The window belongs to another process, and the time limit keeps a hung one from blocking
        // the test for good. If the call fails, test stays 0, which matches neither HTCLIENT (1)
        // nor HTTRANSPARENT (-1).
        SendMessageTimeoutW(h, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y), SMTO_ABORTIFHUNG,
                            5000, &test);
        switch (c.role) {
            case Role::Commande:
                EXPECT_EQ(GetDlgCtrlID(WindowFromPoint(centre)), c.id);
                EXPECT_EQ(GetDlgCtrlID(trouve), c.id);
                EXPECT_EQ(static_cast<LRESULT>(test), HTCLIENT);
                break;
            case Role::Inactive:
                EXPECT_FALSE(IsWindowEnabled(h));
                EXPECT_EQ(GetDlgCtrlID(trouve), c.id);
                break;
            case Role::Decor:
                EXPECT_EQ(static_cast<LRESULT>(test), HTTRANSPARENT) << "it takes the click";
                break;
        }
    }
}

// Gives each test a fresh folder with its own installed copy of the program. p_ and config_
// describe the run in progress and are overwritten by the next one, so a test that opens the
// window several times closes it and waits with Fini() in between.
class Reglages : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
    }
    void TearDown() override {
        // Reached after a failed assertion as well, when the program may still be running. The
        // handle also stays set after a normal end, so Terminer is called for processes that have
        // already exited.
        if (p_.handle) Terminer(p_);
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result; callers assert on
    // the handle they get. With an empty texte the program opens the settings; some tests pass a
    // script's path instead and wait for the banner themselves.
    HWND Ouvrir(const std::string& texte = "") {
        p_ = Lancer(inst_.exe, texte);
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        return config_;
    }
    HWND El(int id) const { return GetDlgItem(config_, id); }
    std::vector<std::wstring> Liste() const { return Lignes(El(kListeScripts)); }
    // A file that cannot be read fails the test here, so an empty result that passes means a file
    // that exists and is empty.
    std::string Fichier() const {
        std::string s;
        EXPECT_TRUE(LireFichier(inst_.liste, s));
        return s;
    }
    // True for an exit code of 0 within the time limit; a crash, an error code and a program still
    // running all give false.
    bool Fini() const { return AttendreFin(p_, kDelai) == 0; }
    // Outer height in twips, as the window is on screen.
    int HauteurTwips() const {
        RECT r;
        GetWindowRect(config_, &r);
        HDC dc = GetDC(nullptr);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        // There are 1440 twips in an inch: at 96 DPI a window 252 pixels high gives 252 * 1440 /
        // 96 = 3780. One pixel is then 15 twips, the tolerance the tests allow.
        return MulDiv(r.bottom - r.top, 1440, dpi);
    }

    // Office 2016's five levels all set, from a clean tree: nothing for reg to write.
    static void NiveauxOffice16() {
        // Clears what an earlier test or run may have left, for the account running the tests. The
        // function returns nothing because ASSERT needs that, and callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that a failed setup stops them as well.
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
        for (const char* app : {"Word", "Excel", "Access", "PowerPoint", "Publisher"}) {
            HKEY cle = nullptr;
            const std::string chemin =
                std::string("SOFTWARE\\Microsoft\\Office\\16.0\\") + app + "\\Security";
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, chemin.c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &cle, nullptr),
                      ERROR_SUCCESS);
            const DWORD deux = 2;
            RegSetValueExA(cle, "VBAWarnings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&deux),
                           sizeof deux);
            RegCloseKey(cle);
        }
    }

    // Declared first, so it is constructed before the other members and destroyed after them, once
    // p_ is gone.
    EtatTypes types_;
    std::string dossier_;
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
};

TEST_F(Reglages, PremierLancementInstalleAvantDeRemplirEtSouhaiteLaBienvenue) {
    ASSERT_NE(Ouvrir(), nullptr);
    const std::wstring commande =
        L"\"" + std::wstring(inst_.exe.begin(), inst_.exe.end()) + L"\" %1";
    for (const char* t : {"JSFile", "JSEFile", "VBSFile", "VBEFile", "WSHFile", "WSFFile",
                          "DocShortcut", "ShellScrap"}) {
        // The two values work together: the default of Shell names the verb a double-click runs,
        // and the command below that verb starts the program with the script's path in place of
        // %1.
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Warn") << t;
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn\\Command"),
                  "\"" + inst_.exe + "\" %1")
            << t;
    }
    // Eleven characters of greeting and two line breaks make the 15 compared; the rest of the text
    // is left free.
    EXPECT_EQ(Texte(El(kSpeech)).substr(0, 15), L"Bienvenue !\r\n\r\n");
    EXPECT_TRUE(Liste().empty());
    EXPECT_TRUE(IsWindowEnabled(El(kDesinstaller)));
    EXPECT_TRUE(IsWindowEnabled(El(kChangeWSH)));
    EXPECT_TRUE(IsWindowVisible(El(kBtnRouge)));
    EXPECT_FALSE(CleExiste(HKEY_CLASSES_ROOT, "JSFile\\Shell\\Install"));
    Capturer(config_, "reglages-premier-lancement");
    Cliquer(El(kSauver));
    EXPECT_TRUE(Fini());
    // Saving an empty list still leaves a file behind, since Fichier() also expects the read to
    // succeed.
    EXPECT_EQ(Fichier(), "");
}

TEST_F(Reglages, ListeDansLOrdreRetraitsEtSauvegardeOctetPourOctet) {
    // The file holds single-byte text, \xC9 for the letter the list shows as U+00C9. One path
    // contains a comma, to show that it does not split an entry, and paths with spaces stand in
    // quotes like the others. What remains must be saved in the very same bytes.
    const std::string contenu =
        "\"C:\\Program Files\\Outils\\sauve.vbs\"\r\n\"C:\\x,y\\a b.js\"\r\n"
        "\"C:\\\xC9t\xE9\\caf\xE9.wsf\"\r\n\"C:\\d.vbe\"\r\n\"C:\\e.shs\"\r\n";
    EcrireFichier(inst_.liste, contenu);
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Texte(El(kSpeech)).substr(0, 16), L"\r\n\r\nVELDORIN est");
    EXPECT_EQ(Liste(), (std::vector<std::wstring>{
                           L"C:\\Program Files\\Outils\\sauve.vbs", L"C:\\x,y\\a b.js",
                           L"C:\\\u00C9t\u00E9\\caf\u00E9.wsf", L"C:\\d.vbe", L"C:\\e.shs"}));
    EcarterSouris();  // no button lit by a mouse left over it
    Capturer(config_, "reglages");

    HWND liste = El(kListeScripts);
    // Nothing selected: neither the button nor the Delete key removes anything.
    Cliquer(El(kRetirer));
    // The last parameter is that of a real key release: a repeat count of 1, with bits 30 and 31
    // set for a key that was down and is now going up.
    PostMessageW(liste, WM_KEYUP, VK_DELETE, 0xC0000001);
    // That nothing happens cannot be polled for, so the window gets a fixed time in which a wrong
    // removal would show.
    Sleep(300);
    EXPECT_EQ(Liste().size(), 5u);

    // Three ways to remove are tried in turn: the button on the last entry, the Delete key on the
    // one now last, and a double-click on the first. Five entries become two, the second and third
    // of the file.
    SendMessageW(liste, LB_SETCURSEL, 4, 0);
    Cliquer(El(kRetirer));
    EXPECT_TRUE(Attendre([&] { return Liste().size() == 4; }, 3000));
    SendMessageW(liste, LB_SETCURSEL, 3, 0);
    PostMessageW(liste, WM_KEYDOWN, VK_DELETE, 0x00000001);
    PostMessageW(liste, WM_KEYUP, VK_DELETE, 0xC0000001);
    EXPECT_TRUE(Attendre([&] { return Liste().size() == 3; }, 3000));
    DoubleCliquer(liste, 0);
    EXPECT_TRUE(Attendre([&] { return Liste().size() == 2; }, 3000));
    EXPECT_EQ(Liste(),
              (std::vector<std::wstring>{L"C:\\x,y\\a b.js", L"C:\\\u00C9t\u00E9\\caf\u00E9.wsf"}));
    EXPECT_EQ(Fichier(), contenu) << "nothing is written before the save";

    Cliquer(El(kSauver));
    EXPECT_TRUE(Fini());
    EXPECT_EQ(Fichier(), "\"C:\\x,y\\a b.js\"\r\n\"C:\\\xC9t\xE9\\caf\xE9.wsf\"\r\n");
}

TEST_F(Reglages, FermerSansSauverGardeLeFichier) {
    const std::string contenu = "\"C:\\a.vbs\"\r\n\"C:\\b.vbs\"\r\n";
    EcrireFichier(inst_.liste, contenu);
    ASSERT_NE(Ouvrir(), nullptr);
    SendMessageW(El(kListeScripts), LB_SETCURSEL, 0, 0);
    Cliquer(El(kRetirer));
    EXPECT_TRUE(Attendre([&] { return Liste().size() == 1; }, 3000));
    // Posted rather than sent: the call returns at once, and Fini() does the waiting for the other
    // process to end.
    PostMessageW(config_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Fini());
    EXPECT_EQ(Fichier(), contenu);
}

TEST_F(Reglages, SauvegardeImpossibleAnnonceeEtListeGardee) {
    const std::string contenu = "\"C:\\a.vbs\"\r\n";
    EcrireFichier(inst_.liste, contenu);
    ASSERT_NE(Ouvrir(), nullptr);
    SendMessageW(El(kListeScripts), LB_SETCURSEL, 0, 0);
    Cliquer(El(kRetirer));
    ASSERT_TRUE(Attendre([&] { return Liste().empty(); }, 3000));

    // Both causes are tried on the same open window, so the second round also shows that a failed
    // save can be tried again.
    for (const bool lectureSeule : {true, false}) {
        SCOPED_TRACE(lectureSeule ? "read-only file" : "file held open by another program");
        ::veldorin::Fichier verrou;
        if (lectureSeule) {
            ASSERT_TRUE(SetFileAttributesA(inst_.liste.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            // A share mode of 0 refuses every other open of the file until this handle is closed.
            verrou.reset(CreateFileA(inst_.liste.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     0, nullptr));
            ASSERT_TRUE(verrou);
        }
        Cliquer(El(kSauver));
        EXPECT_NE(RepondreOk(p_.pid, kDelai).find(L"La liste blanche n'a pas pu être enregistrée"),
                  std::wstring::npos);
        // STILL_ACTIVE after a short wait means that the process has not ended; a successful save
        // would have closed it.
        EXPECT_EQ(AttendreFin(p_, 300), static_cast<DWORD>(STILL_ACTIVE))
            << "the program must go on";
        // Both obstacles go before the file is read: with the exclusive handle still open, the
        // test's own read would be refused too. Removing the attribute also clears the way for the
        // last save.
        verrou.reset();
        SetFileAttributesA(inst_.liste.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(Fichier(), contenu);
        EXPECT_TRUE(Liste().empty()) << "the list stays as it was";
    }
    // Once the file can be written again, the save goes through.
    Cliquer(El(kSauver));
    EXPECT_TRUE(Fini());
    EXPECT_EQ(Fichier(), "");
}

TEST_F(Reglages, SansDroitsFenetreReduiteEtCommandesSystemeDesactivees) {
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    // Created before the program starts, since the window takes its form at opening. As a local of
    // the test body it is destroyed before TearDown runs, possibly while the program is still
    // open.
    const SansDroits sansDroits;
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_NEAR(HauteurTwips(), 3780, 15);
    EXPECT_FALSE(IsWindowEnabled(El(kDesinstaller)));
    EXPECT_FALSE(IsWindowEnabled(El(kChangeWSH)));
    EXPECT_FALSE(IsWindowVisible(El(kBtnRouge)));
    EXPECT_EQ(Liste(), std::vector<std::wstring>{L"C:\\a.vbs"});
    Capturer(config_, "reglages-sans-droits");
    // A disabled button does nothing when clicked.
    Cliquer(El(kDesinstaller));
    // With rights, a click on this button ends the program and removes the list, so a process
    // still running and a file still there show that the click had no effect.
    EXPECT_EQ(AttendreFin(p_, 500), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(Existe(inst_.liste));
}

TEST_F(Reglages, PremierLancementSansDroitsPrevientEtOublieLaListe) {
    const SansDroits sansDroits;
    p_ = Lancer(inst_.exe, "");
    HWND boite = nullptr;
    // The lambda stores each attempt in boite, so the handle that ended the wait is still there
    // afterwards.
    ASSERT_TRUE(Attendre([&] { return (boite = BoiteDeMessage(p_.pid)) != nullptr; }, kDelai));
    EXPECT_EQ(Texte(boite), L"Hmm.. ça commence bien!");
    EXPECT_EQ(TextesDe(boite),
              L"Impossible d'installer car vous n'avez pas exécuté\r\n"
              L"ce fichu programme en tant qu'Administrateur");
    EXPECT_EQ(FenetreVisible(p_.pid, VELDORIN_CLASSE_CONFIG), nullptr) << "the window never shows";
    // The same command a click on OK would produce, posted so that the test does not wait inside
    // the box's own message loop.
    PostMessageW(boite, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Fini());
    EXPECT_FALSE(Existe(inst_.liste));
    EXPECT_NE(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
}

TEST_F(Reglages, DesinstallerRestaureOpenEtOublieLaListe) {
    ASSERT_NE(Ouvrir(), nullptr);  // first run: hooks installed
    PostMessageW(config_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Fini());
    ASSERT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
    // The first run only put the hooks in place; the removal is tested from a second start, as a
    // user would come back to it.
    ASSERT_NE(Ouvrir(), nullptr);
    Cliquer(El(kDesinstaller));
    EXPECT_TRUE(Fini());
    EXPECT_FALSE(Existe(inst_.liste));
    for (const char* t : {"JSFile", "JSEFile", "VBSFile", "VBEFile", "WSHFile", "WSFFile",
                          "DocShortcut", "ShellScrap"}) {
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Open") << t;
        // Removed by reg.exe, started without waiting.
        EXPECT_TRUE(Attendre(
            [&] { return !CleExiste(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn"); },
            kDelai))
            << t;
    }
}

// Below, with the tests of the added elements.
void VerifierPlaceLibre(HWND fenetre, std::initializer_list<int> ajoutes);
void VerifierRienDeCoupe(HWND fenetre);
int DpiDuBureau();

// Office found as that version of Excel, or not at all (null).
void OfficeTrouve(ValeurTemporaire& curVer, const char* version) {
    // A REG_SZ is stored with its terminating zero, so one is added to the data: the 20 characters
    // of "Excel.Application.16" become 21 bytes. A null version also deletes the CurVer key, which
    // is then absent and not merely empty.
    if (version != nullptr) {
        curVer.Ecrire(REG_SZ, std::string(version) + '\0');
    } else {
        curVer.Effacer();
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer");
    }
}

TEST_F(Reglages, CiblesDeLaFenetreComplete) {
    // Office 2016 found, every level set: the whole window with the internet
    // label, and nothing for reg to write.
    ValeurTemporaire curVer(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "");
    // The length of 21 takes in the literal's own terminating zero.
    curVer.Ecrire(REG_SZ, std::string("Excel.Application.16", 21));
    ASSERT_NO_FATAL_FAILURE(NiveauxOffice16());
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_TRUE(IsWindowVisible(El(kFMacros)));
    VerifierCibles(config_, {
                                {"Speech", kSpeech, Role::Decor},
                                {"BtnRouge", kBtnRouge, Role::Decor},
                                {"DESINSTALLER", kDesinstaller, Role::Commande},
                                {"Label1", kLabel1, Role::Decor},
                                {"ListeScripts", kListeScripts, Role::Commande},
                                {"Ajouter", kAjouter, Role::Commande},
                                {"Retirer", kRetirer, Role::Commande},
                                {"SAUVER", kSauver, Role::Commande},
                                {"FWSH", kFWSH, Role::Decor},
                                {"EtatWSH", kEtatWSH, Role::Decor},
                                {"ChangeWSH", kChangeWSH, Role::Commande},
                                {"FMacros", kFMacros, Role::Decor},
                                {"LibOff", kLibOff, Role::Decor},
                                {"LibWord", kLibWord, Role::Commande},
                                {"LibExcel", kLibExcel, Role::Commande},
                                {"LibAccess", kLibAccess, Role::Commande},
                                {"LibPowerPoint", kLibPowerPoint, Role::Commande},
                                {"LibPublisher", kLibPublisher, Role::Commande},
                                {"LibInternet", kLibInternet, Role::Commande},
                                {"DMacros", kDMacros, Role::Decor},
                                {"Resume", kResume, Role::Decor},
                                {"Etat", kEtat, Role::Commande},
                                {"Journal", kJournal, Role::Commande},
                            });
    VerifierPlaceLibre(config_, {kResume, kEtat, kJournal, kLibInternet});
    // In its frame at this scale and half as much again, and back: the frame
    // keeps its size.
    const int depart = DpiDuBureau();
    // At 96 DPI the scales are 96, 144 and 96 again. Coming back to the start catches a layout
    // that scales from its previous size and gathers rounding errors on the way.
    for (const int dpi : {depart, depart * 3 / 2, depart}) {
        SCOPED_TRACE(dpi);
        // Sent, not posted: the call returns once the window has handled the change, so positions
        // can be measured straight afterwards.
        SendMessageW(config_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
        VerifierPlaceLibre(config_, {kLibInternet});
        VerifierRienDeCoupe(config_);
        RECT cadre = RectangleEcran(El(kFMacros));
        // 1935 twips are 129 pixels at 96 DPI and 193 or 194 at 144. Converting with the DPI just
        // sent, not the desktop's, makes the same figure hold at both scales.
        EXPECT_NEAR(MulDiv(cadre.bottom - cadre.top, 1440, dpi), 1935, 15);
        if (dpi != depart) {
            Repeindre(config_);
            Capturer(config_, "reglages-office-16-dpi-" + std::to_string(dpi));
        }
    }
    // Under the button, the red label still shows as a frame round it.
    Repeindre(config_);
    const RECT rouge = RectangleEcran(El(kBtnRouge));
    const RECT bouton = RectangleEcran(El(kDesinstaller));
    const Image image = LireEcran(rouge);
    const POINT milieu{image.cx / 2, image.cy / 2};
    // Four points, each four pixels in from the middle of one side of the red label, where the
    // button must not reach. The point after the loop lies just inside the button's left edge and
    // must not be red; it would be if the label were drawn on top.
    for (const POINT p : {POINT{4, milieu.y}, POINT{image.cx - 5, milieu.y}, POINT{milieu.x, 4},
                          POINT{milieu.x, image.cy - 5}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(image(p.x, p.y), RGB(192, 0, 0));
    }
    EXPECT_NE(image(bouton.left - rouge.left + 4, milieu.y), RGB(192, 0, 0))
        << "the button shows over it";
    PostMessageW(config_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Fini());
    // Done after the program has ended, so the keys are not taken away from under an open window.
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
}

// Without rights, with and without Office: the shortened window shows what
// lies above its cut, and nothing cut by it.
TEST_F(Reglages, CiblesDeLaFenetreSansDroits) {
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    const SansDroits sansDroits;
    ValeurTemporaire curVer(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "");
    struct Cas {
        const char* nom;
        const char* curVer;  // null: no Office
    } const cas[] = {
        {"no Office", nullptr},
        {"Office 2016", "Excel.Application.16"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The registry is prepared before the window opens, and the program is started afresh for
        // each case.
        OfficeTrouve(curVer, c.curVer);
        if (c.curVer != nullptr) ASSERT_NO_FATAL_FAILURE(NiveauxOffice16());
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_NEAR(HauteurTwips(), 3780, 15);
        // Compared with the whole window, the two system commands are Inactive here instead of
        // Commande. BtnRouge and the macro frame's elements are left out, since VerifierCibles
        // demands that what it is given be visible.
        VerifierCibles(config_, {
                                    {"Speech", kSpeech, Role::Decor},
                                    {"DESINSTALLER", kDesinstaller, Role::Inactive},
                                    {"Label1", kLabel1, Role::Decor},
                                    {"ListeScripts", kListeScripts, Role::Commande},
                                    {"Ajouter", kAjouter, Role::Commande},
                                    {"Retirer", kRetirer, Role::Commande},
                                    {"SAUVER", kSauver, Role::Commande},
                                    {"FWSH", kFWSH, Role::Decor},
                                    {"EtatWSH", kEtatWSH, Role::Decor},
                                    {"ChangeWSH", kChangeWSH, Role::Inactive},
                                    {"Resume", kResume, Role::Decor},
                                    {"Etat", kEtat, Role::Commande},
                                    {"Journal", kJournal, Role::Commande},
                                });
        const int depart = DpiDuBureau();
        for (const int dpi : {depart, depart * 3 / 2, depart}) {
            SCOPED_TRACE(dpi);
            SendMessageW(config_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
            VerifierPlaceLibre(config_, {kResume, kEtat, kJournal});
            VerifierRienDeCoupe(config_);
        }
        // On screen: no row of the macro frame's grey edge or of its texts'
        // dark ink right of the script host's frame, under it.
        EcarterSouris();
        Repeindre(config_);
        Capturer(config_, std::string("reglages-sans-droits-") +
                              (c.curVer != nullptr ? "office" : "sans-office"));
        RECT client;
        GetClientRect(config_, &client);
        // A RECT is passed as its two corner points; the null target turns them into screen
        // coordinates, which LireEcran needs.
        MapWindowPoints(config_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT wsh = RectangleEcran(El(kFWSH));
        // The strip is as wide as the script host's frame and starts two pixels below it, past its
        // edge. One pixel off the ground colour is enough to fail, so a macro frame that is cut
        // instead of hidden shows up.
        const Image dessous = LireEcran(RECT{wsh.left, wsh.bottom + 2, wsh.right, client.bottom});
        int autres = 0;
        for (int y = 0; y < dessous.cy; ++y)
            for (int x = 0; x < dessous.cx; ++x) autres += dessous(x, y) != RGB(224, 224, 224);
        EXPECT_EQ(autres, 0) << "only the window's ground under the script host's frame";
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Fini());
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
}

// Another process's settings window than `pid`'s: the program started again.
HWND AutreFenetreReglages(DWORD pid) {
    // Walks the top-level windows of the class, giving each one found as the starting point for
    // the next search. The process check passes over the old window, which may still show while
    // its program is closing. Null means none yet, so callers poll this.
    for (HWND h = FindWindowExW(nullptr, nullptr, VELDORIN_CLASSE_CONFIG, nullptr); h != nullptr;
         h = FindWindowExW(nullptr, h, VELDORIN_CLASSE_CONFIG, nullptr)) {
        DWORD autre = 0;
        GetWindowThreadProcessId(h, &autre);
        if (autre != pid && IsWindowVisible(h)) return h;
    }
    return nullptr;
}

// Ends the program a test started again, whatever the test's outcome.
struct Relance {
    HWND fenetre = nullptr;
    // A window already gone yields no thread, and there is nothing to end. Otherwise the process
    // is opened with the right to terminate it and handed to p, which acts when it goes out of
    // scope. Tests declare their Relance before the click, so it also works when an assertion cuts
    // them short.
    ~Relance() {
        DWORD pid = 0;
        if (fenetre == nullptr || GetWindowThreadProcessId(fenetre, &pid) == 0) return;
        Processus p;
        p.handle.reset(OpenProcess(
            PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
        p.pid = pid;
    }
};

// The added elements at this DPI: inside the client area, clear of every other
// element that shows.
void VerifierPlaceLibre(HWND fenetre, std::initializer_list<int> ajoutes) {
    RECT client;
    GetClientRect(fenetre, &client);
    for (const int id : ajoutes) {
        SCOPED_TRACE(id);
        HWND h = GetDlgItem(fenetre, id);
        RECT r = RectangleEcran(h);
        MapWindowPoints(nullptr, fenetre, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_GE(r.left, client.left);
        EXPECT_GE(r.top, client.top);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom) << "cut off by the window's edge";
        // Goes through all the children of the window, leaving out the element itself and the
        // hidden ones. The element under test may be hidden: its place is measured all the same.
        for (HWND autre = GetWindow(fenetre, GW_CHILD); autre != nullptr;
             autre = GetWindow(autre, GW_HWNDNEXT)) {
            if (autre == h || !IsWindowVisible(autre)) continue;
            RECT a = RectangleEcran(autre);
            MapWindowPoints(nullptr, fenetre, reinterpret_cast<POINT*>(&a), 2);
            // The frame it is placed in: inside, clear of its drawn edge.
            const LONG_PTR style = GetWindowLongPtrW(autre, GWL_STYLE);
            wchar_t classe[16] = {};
            GetClassNameW(autre, classe, 16);
            RECT reunion;
            UnionRect(&reunion, &r, &a);
            // The union equals the frame's rectangle exactly when the element lies inside it:
            // (20,30)-(80,50) within (10,10)-(100,90) gives (10,10)-(100,90) again. Such an
            // overlap is wanted, so it is checked against the frame's left, right and bottom edges
            // and not reported as a collision.
            if (lstrcmpiW(classe, L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX &&
                EqualRect(&reunion, &a)) {
                EXPECT_GE(r.left, a.left + 2);
                EXPECT_LE(r.right, a.right - 2);
                EXPECT_LE(r.bottom, a.bottom - 2) << "on the frame's edge";
                continue;
            }
            RECT commun;
            // Rectangles that merely touch have an empty intersection and pass.
            EXPECT_FALSE(IntersectRect(&commun, &r, &a)) << "over element " << GetDlgCtrlID(autre);
        }
    }
}

// Every element that shows is in the client area whole, or not at all: none
// is cut by the window's edge.
void VerifierRienDeCoupe(HWND fenetre) {
    RECT client;
    GetClientRect(fenetre, &client);
    for (HWND h = GetWindow(fenetre, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h)) continue;
        RECT r = RectangleEcran(h);
        MapWindowPoints(nullptr, fenetre, reinterpret_cast<POINT*>(&r), 2);
        RECT commun;
        // An element wholly outside passes, as the shortened window hides elements that way. With
        // a client area ending at 230, one from 240 to 260 is accepted, while one from 220 to 240
        // shares just 220 to 230 and fails.
        if (!IntersectRect(&commun, &r, &client)) continue;
        EXPECT_TRUE(EqualRect(&commun, &r))
            << "element " << GetDlgCtrlID(h) << " cut by the window's edge: " << r.top << " to "
            << r.bottom << ", the client area ends at " << client.bottom;
    }
}

int DpiDuBureau() {
    // The same measure HauteurTwips uses, read from the screen as this test process sees it.
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

TEST_F(Reglages, SansDroitsDitPourquoiEtProposeDeRelancer) {
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    const SansDroits sansDroits;
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_TRUE(IsWindowVisible(El(kDroits)));
    ASSERT_TRUE(IsWindowVisible(El(kRelancer)));
    EXPECT_EQ(Texte(El(kDroits)), L"La protection ne se modifie qu'en administrateur.");
    EXPECT_EQ(Texte(El(kRelancer)), L"Relancer en administrateur");
    EXPECT_TRUE(IsWindowEnabled(El(kRelancer)));
    // This holds for a hidden element and for one that was not created: GetDlgItem then returns
    // null, and IsWindowVisible gives FALSE for it.
    EXPECT_FALSE(IsWindowVisible(El(kAutreCompte)));
    EXPECT_NEAR(HauteurTwips(), 3780, 15) << "the shortened window, as before";
    EcarterSouris();
    Repeindre(config_);
    Capturer(config_, "reglages-relancer");

    // At this scale and half as much again, and back.
    const int depart = DpiDuBureau();
    for (const int dpi : {depart, depart * 3 / 2, depart}) {
        SCOPED_TRACE(dpi);
        SendMessageW(config_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
        VerifierPlaceLibre(config_, {kDroits, kRelancer, kResume, kEtat, kJournal});
        if (dpi != depart) {
            Repeindre(config_);
            Capturer(config_, "reglages-relancer-dpi-" + std::to_string(dpi));
        }
    }
    // Comes after the scale is back at its start. Only the two elements specific to the lack of
    // rights are tried here; the others have their own test.
    VerifierCibles(config_, {
                                {"Droits", kDroits, Role::Decor},
                                {"Relancer", kRelancer, Role::Commande},
                            });

    Relance relance;
    // The list has not been touched, so the program must restart without a question; a question
    // box would keep the new window from appearing within the time limit.
    ASSERT_TRUE(Cliquer(El(kRelancer)));
    EXPECT_TRUE(Attendre(
        [&] { return (relance.fenetre = AutreFenetreReglages(p_.pid)) != nullptr; }, kDelai))
        << "a new settings window";
    EXPECT_TRUE(Fini()) << "the old process ends";
    EXPECT_EQ(BoiteDeMessage(p_.pid), nullptr);
    EXPECT_EQ(Fichier(), "\"C:\\a.vbs\"\r\n") << "nothing saved";
}

// The program file gone while the window is open (moved away, as by an
// update): the start fails, the user is told once, the window and its
// unsaved list stay.
TEST_F(Reglages, RelanceImpossibleLaisseLaFenetreTelleQuelle) {
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n\"C:\\b.vbs\"\r\n");
    const SansDroits sansDroits;
    ASSERT_NE(Ouvrir(), nullptr);
    // An unsaved removal is made first, so that there is something to lose if the window did not
    // survive the failed start.
    SendMessageW(El(kListeScripts), LB_SETCURSEL, 0, 0);
    Cliquer(El(kRetirer));
    ASSERT_TRUE(Attendre([&] { return Liste().size() == 1; }, 3000));
    const std::string ailleurs = inst_.exe + ".ancien";
    // Windows lets the file of a running program be renamed, which makes it vanish from its path
    // while the window stays open.
    ASSERT_TRUE(MoveFileA(inst_.exe.c_str(), ailleurs.c_str()));
    // Puts the program back under its name on whichever way the test body is left, a failed
    // assertion included.
    struct Remettre {
        std::string de, vers;
        ~Remettre() { MoveFileA(de.c_str(), vers.c_str()); }
    } const remettre{ailleurs, inst_.exe};

    Cliquer(El(kRelancer));
    HWND question = nullptr;
    ASSERT_TRUE(Attendre([&] { return (question = BoiteDeMessage(p_.pid)) != nullptr; }, kDelai));
    ASSERT_TRUE(Cliquer(GetDlgItem(question, IDYES)));
    // The question must be gone before the next box is answered; otherwise RepondreOk could find
    // the question still closing instead of the failure message.
    ASSERT_TRUE(Attendre([&] { return !IsWindow(question); }, kDelai));
    EXPECT_EQ(RepondreOk(p_.pid, kDelai),
              L"VELDORIN n'a pas pu être relancé en administrateur.\r\n\r\nLes paramétrages "
              L"restent ouverts tels quels.");
    // The checks that nothing more happens come after this half second, which gives a second
    // message or a late restart time to appear.
    EXPECT_EQ(AttendreFin(p_, 500), static_cast<DWORD>(STILL_ACTIVE)) << "the program goes on";
    EXPECT_EQ(BoiteDeMessage(p_.pid), nullptr) << "one message only";
    EXPECT_EQ(AutreFenetreReglages(p_.pid), nullptr);
    EXPECT_EQ(Liste(), std::vector<std::wstring>{L"C:\\b.vbs"}) << "the unsaved list stays";
    EXPECT_TRUE(IsWindowVisible(El(kRelancer)));
    EXPECT_EQ(Fichier(), "\"C:\\a.vbs\"\r\n\"C:\\b.vbs\"\r\n");
}

// Edits not saved: asked once; Non keeps everything, Oui starts again and
// leaves the file as it was.
TEST_F(Reglages, ModificationsNonEnregistreesDemandeesAvantDeRelancer) {
    const std::string contenu = "\"C:\\a.vbs\"\r\n";
    EcrireFichier(inst_.liste, contenu);
    const SansDroits sansDroits;
    ASSERT_NE(Ouvrir(), nullptr);
    SendMessageW(El(kListeScripts), LB_SETCURSEL, 0, 0);
    Cliquer(El(kRetirer));
    ASSERT_TRUE(Attendre([&] { return Liste().empty(); }, 3000));

    Cliquer(El(kRelancer));
    HWND question = nullptr;
    ASSERT_TRUE(Attendre([&] { return (question = BoiteDeMessage(p_.pid)) != nullptr; }, kDelai));
    EXPECT_EQ(TextesDe(question),
              L"La liste blanche a été modifiée et n'est pas enregistrée.\r\n\r\n"
              L"Relancer en administrateur sans l'enregistrer ?");
    EXPECT_NE(GetDlgItem(question, IDYES), nullptr);
    ASSERT_NE(GetDlgItem(question, IDNO), nullptr);
    // The first answer is No: the process, the edited list and the lack of another window are then
    // checked after a full second. The second click must ask again, so a No is not remembered.
    ASSERT_TRUE(Cliquer(GetDlgItem(question, IDNO)));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(question); }, kDelai));
    EXPECT_EQ(AttendreFin(p_, 1000), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(AutreFenetreReglages(p_.pid), nullptr);
    EXPECT_EQ(BoiteDeMessage(p_.pid), nullptr);
    EXPECT_TRUE(Liste().empty());

    Relance relance;
    Cliquer(El(kRelancer));
    ASSERT_TRUE(Attendre([&] { return (question = BoiteDeMessage(p_.pid)) != nullptr; }, kDelai));
    ASSERT_TRUE(Cliquer(GetDlgItem(question, IDYES)));
    EXPECT_TRUE(Attendre(
        [&] { return (relance.fenetre = AutreFenetreReglages(p_.pid)) != nullptr; }, kDelai));
    EXPECT_TRUE(Fini());
    // A Yes drops the edit instead of saving it, so the restarted program finds the file as it was
    // loaded.
    EXPECT_EQ(Fichier(), contenu);
}

// An entry added then removed leaves the list as loaded: no question.
TEST_F(Reglages, ListeRevenueCommeChargeeRelanceSansQuestion) {
    EcrireFichier(dossier_ + "\\c.vbs", "' x\r\n");
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    const SansDroits sansDroits;
    // From the banner of a blocked script: the picker opens at its folder.
    p_ = Lancer(inst_.exe, dossier_ + "\\c.vbs");
    const Selecteur s =
        SelecteurDepuisBanniere(p_, AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai));
    config_ = s.config;
    HWND browse = s.browse;
    ASSERT_NE(browse, nullptr);
    // c.vbs is the one script written directly in that folder, hence index 0.
    SendMessageW(GetDlgItem(browse, kFichiers), LB_SETCURSEL, 0, 0);
    Cliquer(GetDlgItem(browse, kValider));
    ASSERT_TRUE(Attendre([&] { return Liste().size() == 2; }, kDelai));
    // The picked entry was added at the end, at index 1. Removing it restores the loaded contents,
    // which shows that the list is compared with what was loaded and not merely marked as touched.
    SendMessageW(El(kListeScripts), LB_SETCURSEL, 1, 0);
    Cliquer(El(kRetirer));
    ASSERT_TRUE(Attendre([&] { return Liste().size() == 1; }, 3000));

    Relance relance;
    Cliquer(El(kRelancer));
    // Were a question asked, it would stay unanswered and no new window would appear, so this wait
    // is also the check that none came.
    EXPECT_TRUE(Attendre(
        [&] { return (relance.fenetre = AutreFenetreReglages(p_.pid)) != nullptr; }, kDelai));
    EXPECT_TRUE(Fini());
}

// The elements lie one over the other as the window makes them all at once:
// controls over decorations, each in the table's order, those made only when
// they show among them. A click finds the control, Tab goes the same way.
TEST_F(Reglages, ElementsEmpilesDansLOrdreDeLaTable) {
    // Topmost element first. An element added to the window has to be put at its place here, since
    // an identifier missing from this table makes the comparison fail.
    constexpr int kOrdre[] = {
        kDesinstaller, kListeScripts, kAjouter,   kRetirer,       kSauver,       kChangeWSH,
        kLibWord,      kLibExcel,     kLibAccess, kLibPowerPoint, kLibPublisher, kLibInternet,
        kRelancer,     kEtat,         kJournal,   kSpeech,        kBtnRouge,     kLabel1,
        kFWSH,         kEtatWSH,      kFMacros,   kLibOff,        kDMacros,      kDroits,
        kAutreCompte,  kResume,       kAudit,
    };
    ValeurTemporaire curVer(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "");
    const struct Cas {
        const char* nom;
        bool droits, office;
        std::vector<int> faits;  // made on demand in this case
    } cas[] = {
        {"rights, no Office", true, false, {}},
        {"rights and Office", true, true, {kFMacros, kLibWord, kLibInternet, kAutreCompte}},
        {"no rights, Office", false, true, {kDroits, kRelancer, kFMacros, kLibPublisher}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OfficeTrouve(curVer, c.office ? "Excel.Application.12" : nullptr);
        // Lives for one turn of the loop, so a case without rights does not affect the one after
        // it.
        std::optional<SansDroits> sansDroits;
        if (!c.droits) sansDroits.emplace();
        ASSERT_NE(Ouvrir(), nullptr);
        // Needed because the filter below drops what does not exist: without this check, an
        // element that was wrongly left out would go unnoticed.
        for (const int id : c.faits) EXPECT_NE(El(id), nullptr) << id;
        std::vector<int> attendus, vus;
        for (const int id : kOrdre)
            if (El(id) != nullptr) attendus.push_back(id);
        // GW_CHILD gives the child on top and GW_HWNDNEXT the one beneath it, so vus runs from top
        // to bottom like the table.
        for (HWND h = GetWindow(config_, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
            vus.push_back(GetDlgCtrlID(h));
        EXPECT_EQ(vus, attendus);
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Fini());
    }
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer");
}

TEST_F(Reglages, AvecDroitsNiLigneNiBouton) {
    ValeurTemporaire curVer(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "");
    EcrireFichier(inst_.liste, "");
    for (const bool office : {true, false}) {
        SCOPED_TRACE(office ? "Office found: the whole window" : "no Office: the shortened window");
        OfficeTrouve(curVer, office ? "Excel.Application.12" : nullptr);
        ASSERT_NE(Ouvrir(), nullptr);
        // The comparison with FALSE turns the BOOL, whose true value may be any non-zero number,
        // into a bool that can be compared with office.
        EXPECT_EQ(IsWindowVisible(El(kFMacros)) != FALSE, office);
        EXPECT_FALSE(IsWindowVisible(El(kDroits)));
        EXPECT_FALSE(IsWindowVisible(El(kRelancer)));
        // The same account as the desktop's shell under Wine: no warning.
        EXPECT_FALSE(IsWindowVisible(El(kAutreCompte)));
        EXPECT_TRUE(IsWindowVisible(El(kBtnRouge)));
        if (office) {
            // Where the line would go for another account: free at both scales.
            const int depart = DpiDuBureau();
            for (const int dpi : {depart, depart * 3 / 2, depart}) {
                SCOPED_TRACE(dpi);
                SendMessageW(config_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
                // The line is hidden here but already has its window and its place;
                // VerifierPlaceLibre ignores hidden neighbours, not the element it is asked about.
                VerifierPlaceLibre(config_, {kAutreCompte});
            }
        }
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Fini());
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
}

// The account comparison, with what Wine can give: one account throughout,
// and a process handle that may not be asked for its token.
TEST(Compte, MemeUtilisateurQueLeBureau) {
    EXPECT_EQ(MemeUtilisateur(GetCurrentProcess(), GetCurrentProcess()), std::optional<bool>(true));
    // A child held before its first instruction: it has its token, and does nothing.
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char ligne[] = "cmd.exe";
    ASSERT_TRUE(CreateProcessA(nullptr, ligne, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, &si, &pi));
    // The thread handle is not needed, as the child is not resumed; the process handle goes to
    // enfant, which Terminer ends further down.
    CloseHandle(pi.hThread);
    Processus enfant;
    enfant.handle.reset(pi.hProcess);
    enfant.pid = pi.dwProcessId;
    EXPECT_EQ(MemeUtilisateur(GetCurrentProcess(), enfant.handle.get()), std::optional<bool>(true));
    // A handle that is no process has no token to read. (Wine lets any
    // process handle open its token, whatever access it was opened with.)
    const Noyau evenement(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(evenement);
    // The result has three states. An account that cannot be read must give nullopt, on either
    // side of the comparison, and not pass for "same" or "different".
    EXPECT_EQ(MemeUtilisateur(GetCurrentProcess(), evenement.get()), std::nullopt);
    EXPECT_EQ(MemeUtilisateur(evenement.get(), enfant.handle.get()), std::nullopt);
    Terminer(enfant);
    // Wine's desktop runs as this same account, and the system says so: by the
    // shell's user as the session service lists it (no token of it opened),
    // else by the session's logged-on user. "Unknown" is not an answer here.
    const ComptesVus vus = ComptesDuBureau();
    ASSERT_TRUE(vus.sidProcessus);
    EXPECT_TRUE(vus.sidProcessus->starts_with("S-1-")) << *vus.sidProcessus;
    // Without a shell window there is no shell user to look up, and the session's logged-on user
    // is left as the answer; that one is required below in both cases.
    if (GetShellWindow() != nullptr) {
        EXPECT_EQ(vus.sidBureau, vus.sidProcessus);
    }
    ASSERT_TRUE(vus.nomSession);
    EXPECT_EQ(vus.nomSession, vus.nomProcessus);
    EXPECT_EQ(CompteFaceAuBureau(), CompteBureau::Meme);
}

TEST_F(Reglages, CiblesDuSelecteur) {
    EcrireFichier(inst_.liste, "");
    ASSERT_NE(Ouvrir(), nullptr);
    Cliquer(El(kAjouter));
    HWND browse = AttendreFenetre(p_.pid, VELDORIN_CLASSE_BROWSE, kDelai);
    ASSERT_NE(browse, nullptr);
    // The hidden path label is not listed, because VerifierCibles requires visible elements. The
    // button that allows a folder has its own test.
    VerifierCibles(browse, {
                               {"Lecteurs", kLecteurs, Role::Commande},
                               {"Repertoires", kRepertoires, Role::Commande},
                               {"Fichiers", kFichiers, Role::Commande},
                               {"Label1", kLabelScripts, Role::Decor},
                               {"Annuler", kAnnuler, Role::Commande},
                               {"Valider", kValider, Role::Commande},
                           });
}

// The "-" button as the screen shows it: its grey face and its text, pressed,
// and with the keyboard focus.
TEST_F(Reglages, RetirerGrisAvecSonTiretEnfonceEtAuFocus) {
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_TRUE(AuPremierPlan(config_));
    EcarterSouris();
    HWND retirer = El(kRetirer);
    const RECT r = RectangleEcran(retirer);
    // What one look at the button's pixels yields. The rectangle starts inside out, so the first
    // dark pixel sets all four sides; with no dark pixel left stays at 1000 and right at -1, which
    // the assertion on the drawn dash catches.
    struct Releve {
        int gris = 0, interieur = 0;  // face pixels of the grey asked for, of all inside the edge
        RECT texte{1000, 1000, -1, -1};        // where the dark pixels are
        int clairGauche = 0, clairDroite = 0;  // brightness of the edges
        int anneau = 0;  // pixels off the face colour a little inside the edge: the focus frame
    };
    // Repaints, reads the button's area from the screen and measures it, with coordinates relative
    // to the button. It is called at rest, held down and after release, and the results are
    // compared with one another instead of with a stored picture.
    auto relever = [&] {
        Repeindre(config_);
        const Image im = LireEcran(r);
        Releve rv;
        // The sum of the three colours, from 0 to 765. The grey face gives 672, well above the
        // limit of 288 under which a pixel counts as text.
        auto clarte = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
        for (int y = 2; y < im.cy - 2; ++y)
            for (int x = 2; x < im.cx - 2; ++x) {
                const COLORREF c = im(x, y);
                ++rv.interieur;
                rv.gris += c == RGB(224, 224, 224);
                // The text, inside the focus frame.
                const bool dedans = x >= 4 && x < im.cx - 4 && y >= 4 && y < im.cy - 4;
                if (dedans && clarte(c) < 3 * 96) {
                    rv.texte.left = std::min<LONG>(rv.texte.left, x);
                    rv.texte.top = std::min<LONG>(rv.texte.top, y);
                    rv.texte.right = std::max<LONG>(rv.texte.right, x + 1);
                    rv.texte.bottom = std::max<LONG>(rv.texte.bottom, y + 1);
                }
                // The focus frame is looked for three pixels in from the edge. The text area
                // starts at four, so the frame's dark dots are not taken for text.
                const bool surAnneau = (x == 3 || x == im.cx - 4) && y >= 3 && y <= im.cy - 4;
                const bool surAnneauH = (y == 3 || y == im.cy - 4) && x >= 3 && x <= im.cx - 4;
                if ((surAnneau || surAnneauH) && c != RGB(224, 224, 224)) ++rv.anneau;
            }
        // The outermost columns tell raised from sunk: a raised button is lighter on the left than
        // on the right, and a sunk one the other way round.
        for (int y = 2; y < im.cy - 2; ++y) {
            rv.clairGauche += clarte(im(0, y));
            rv.clairDroite += clarte(im(im.cx - 1, y));
        }
        return rv;
    };

    const Releve repos = relever();
    Capturer(config_, "reglages-retirer");
    EXPECT_GT(repos.gris * 2, repos.interieur) << "the face is RGB(224, 224, 224)";
    ASSERT_LT(repos.texte.left, repos.texte.right) << "the \"-\" is drawn";
    EXPECT_GE(repos.texte.right - repos.texte.left, 3) << "a dash, wider than high";
    EXPECT_GT(repos.texte.right - repos.texte.left, repos.texte.bottom - repos.texte.top);
    EXPECT_NEAR((repos.texte.left + repos.texte.right) / 2, (r.right - r.left) / 2, 2) << "centred";
    EXPECT_NEAR((repos.texte.top + repos.texte.bottom) / 2, (r.bottom - r.top) / 2, 2) << "centred";
    EXPECT_GT(repos.clairGauche, repos.clairDroite) << "raised: lit from the top left";
    EXPECT_EQ(repos.anneau, 0) << "no focus frame without the focus";

    // Held down: sunk, the text one pixel down and to the right.
    const POINT centre = Centre(r);
    ASSERT_TRUE(AmenerSouris(centre));
    ASSERT_TRUE(BoutonGauche(centre, true));
    Sleep(200);
    const Releve enfonce = relever();
    // Released before the checks, so that a failure does not leave the mouse button down for what
    // follows.
    BoutonGauche(centre, false);
    EXPECT_GT(enfonce.gris * 2, enfonce.interieur);
    EXPECT_LT(enfonce.clairGauche, enfonce.clairDroite) << "sunk";
    EXPECT_EQ(enfonce.texte.left, repos.texte.left + 1);
    EXPECT_EQ(enfonce.texte.top, repos.texte.top + 1);

    // Released, it has the focus; the list taking it back, the frame goes.
    Sleep(200);
    const Releve relache = relever();
    EXPECT_GT(relache.clairGauche, relache.clairDroite) << "raised again";
    EXPECT_EQ(relache.texte.left, repos.texte.left);
    EXPECT_GT(relache.anneau, 0) << "the focus frame";
    EXPECT_EQ(Liste().size(), 1u) << "nothing selected, nothing removed";
    Cliquer(El(kListeScripts));
    // The focus moves and the repaint happens in the other process, so the button is measured
    // again until the frame is gone.
    EXPECT_TRUE(Attendre([&] { return relever().anneau == 0; }, kDelai));
    Capturer(config_, "reglages-retirer-relache");
}

TEST_F(Reglages, SelecteurOuvertAuDossierDuScriptIntercepte) {
    const std::string scripts = dossier_ + "\\Travail";
    // The names probe the filter: notes.txt is no script, e.jsx merely begins like one, and F.WSF
    // is in capitals. F.WSF is expected last and still in capitals, so the order ignores case and
    // the spelling is kept.
    for (const char* nom : {"b.vbs", "a.js", "c.shs", "d.shb", "notes.txt", "e.jsx", "F.WSF"})
        EcrireFichier(scripts + "\\" + nom, "' x\r\n");
    CreateDirectoryA((scripts + "\\Sous dossier").c_str(), nullptr);
    EcrireFichier(scripts + "\\Sous dossier\\g.vbe", "' x\r\n");
    EcrireFichier(inst_.liste, "");
    // A blocked script, then F1 on the banner.
    p_ = Lancer(inst_.exe, scripts + "\\b.vbs");
    HWND banniere = AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    config_ = ReglagesDepuisBanniere(p_, banniere);
    ASSERT_NE(config_, nullptr);
    EXPECT_TRUE(IsWindowVisible(banniere)) << "the banner stays";

    Cliquer(El(kAjouter));
    HWND browse = AttendreFenetre(p_.pid, VELDORIN_CLASSE_BROWSE, kDelai);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(Texte(browse), L"Sélectionner le script à mettre en liste blanche");
    EXPECT_EQ(Texte(GetDlgItem(browse, kLabelScripts)),
              L"SCRIPTS : { JS | JSE | VBS | VBE | WSH | WSF | SHS | SHB }");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(browse, kLibFichier)));
    std::wstring retenu(scripts.begin(), scripts.end());
    // The label is hidden, yet it still holds the full path of the blocked script, which can be
    // read from its window text.
    EXPECT_EQ(Texte(GetDlgItem(browse, kLibFichier)), retenu + L"\\b.vbs");
    EXPECT_EQ(Texte(GetDlgItem(browse, kLecteurs)), L"C:");
    EXPECT_EQ(Lignes(GetDlgItem(browse, kFichiers)),
              (std::vector<std::wstring>{L"a.js", L"b.vbs", L"c.shs", L"d.shb", L"F.WSF"}));
    const auto dossiers = Lignes(GetDlgItem(browse, kRepertoires));
    ASSERT_FALSE(dossiers.empty());
    EXPECT_EQ(dossiers.front(), L"C:\\");
    // The folder list indents its entries with spaces according to depth, so they are stripped
    // before the name is compared.
    EXPECT_EQ(dossiers.back().substr(dossiers.back().find_first_not_of(L' ')), L"Sous dossier");
    Capturer(browse, "selecteur");

    // Into the subfolder: its scripts, all eight kinds still.
    DoubleCliquer(GetDlgItem(browse, kRepertoires), static_cast<int>(dossiers.size() - 1));
    EXPECT_TRUE(Attendre(
        [&] {
            return Lignes(GetDlgItem(browse, kFichiers)) == std::vector<std::wstring>{L"g.vbe"};
        },
        kDelai));
    SendMessageW(GetDlgItem(browse, kFichiers), LB_SETCURSEL, 0, 0);
    Cliquer(GetDlgItem(browse, kValider));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(browse); }, kDelai));
    EXPECT_EQ(Liste(), std::vector<std::wstring>{retenu + L"\\Sous dossier\\g.vbe"});

    // OK with nothing selected adds nothing; ANNULER adds nothing.
    Cliquer(El(kAjouter));
    // The previous picker is known to be destroyed at this point, so the visible window found is
    // the new one.
    ASSERT_TRUE(Attendre(
        [&] { return (browse = FenetreVisible(p_.pid, VELDORIN_CLASSE_BROWSE)) != nullptr; },
        kDelai));
    // No file is selected in the new picker: the button closes it, and the count checked further
    // down must not have grown.
    Cliquer(GetDlgItem(browse, kValider));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(browse); }, kDelai));
    Cliquer(El(kAjouter));
    ASSERT_TRUE(Attendre(
        [&] { return (browse = FenetreVisible(p_.pid, VELDORIN_CLASSE_BROWSE)) != nullptr; },
        kDelai));
    SendMessageW(GetDlgItem(browse, kFichiers), LB_SETCURSEL, 0, 0);
    Cliquer(GetDlgItem(browse, kAnnuler));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(browse); }, kDelai));
    EXPECT_EQ(Liste().size(), 1u);

    // A double-click on a file adds it, opened at the script's folder again.
    Cliquer(El(kAjouter));
    ASSERT_TRUE(Attendre(
        [&] { return (browse = FenetreVisible(p_.pid, VELDORIN_CLASSE_BROWSE)) != nullptr; },
        kDelai));
    // Index 1 is b.vbs in the script's own folder. It would not exist had the picker come back to
    // the subfolder, which holds g.vbe alone.
    DoubleCliquer(GetDlgItem(browse, kFichiers), 1);
    EXPECT_TRUE(Attendre([&] { return Liste().size() == 2; }, kDelai));
    Cliquer(El(kSauver));
    EXPECT_TRUE(Fini());
    EXPECT_EQ(Fichier(),
              "\"" + scripts + "\\Sous dossier\\g.vbe\"\r\n\"" + scripts + "\\b.vbs\"\r\n");
}

// The picker offers the folder it shows as a folder rule, through a button
// of its own in free space; the settings list shows each rule with its
// verdict now, and the save writes the entries alone.
TEST_F(Reglages, SelecteurAutoriseCeDossierEtVerdictsDesRegles) {
    const std::string sur = dossier_ + "\\Outils", ouvert = dossier_ + "\\Partage";
    EcrireFichier(sur + "\\x.vbs", "' x\r\n");
    CreateDirectoryA(ouvert.c_str(), nullptr);
    // Under Wine a folder's access rights follow its Unix mode: with 755 the owner alone can
    // write, with 777 everyone can. The two folders thus earn opposite verdicts.
    ASSERT_TRUE(ModeUnix(dossier_, "755", sur));
    ASSERT_TRUE(ModeUnix(dossier_, "777", ouvert));
    EcrireFichier(inst_.liste, "\"" + ouvert + "\\*\"\r\n");
    // S-1-1-0 is the well-known identifier of Everyone. Its display name depends on the system's
    // language, so it is looked up, with a second source if the first gives nothing.
    std::wstring toutLeMonde = NomSysteme(L"S-1-1-0");
    if (toutLeMonde.empty()) toutLeMonde = NomCompteConnu(L"S-1-1-0");
    const std::wstring regleOuverte =
        Large(ouvert) + L"\\* — refusé : modifiable par " + toutLeMonde;

    p_ = Lancer(inst_.exe, sur + "\\x.vbs");
    const Selecteur s =
        SelecteurDepuisBanniere(p_, AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai));
    config_ = s.config;
    ASSERT_NE(s.browse, nullptr);
    EXPECT_EQ(Liste(), std::vector<std::wstring>{regleOuverte});
    HWND bouton = GetDlgItem(s.browse, kAutoriserDossier);
    EXPECT_EQ(Texte(bouton), L"Autoriser ce dossier");
    VerifierPlaceLibre(s.browse, {kAutoriserDossier});
    VerifierCibles(s.browse, {{"AutoriserDossier", kAutoriserDossier, Role::Commande}});
    Capturer(s.browse, "selecteur-autoriser-dossier");
    ASSERT_TRUE(Cliquer(bouton));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(s.browse); }, kDelai));
    ASSERT_TRUE(Attendre([&] { return Liste().size() == 2; }, kDelai));
    // The verdict is display text added after the rule. The file checked at the end holds the
    // quoted paths without it, the older rule first.
    EXPECT_EQ(Liste(), (std::vector<std::wstring>{regleOuverte, Large(sur) + L"\\* — sûr"}));
    Capturer(config_, "reglages-regles-de-dossier");
    Cliquer(El(kSauver));
    EXPECT_TRUE(Fini());
    EXPECT_EQ(Fichier(), "\"" + ouvert + "\\*\"\r\n\"" + sur + "\\*\"\r\n");
}

TEST_F(Reglages, FichierALaRacineUneSeuleBarre) {
    // At the root the folder already ends in a backslash, so adding another before the name would
    // give "C:\\" followed by the file; the list must show a single one.
    EcrireFichier("C:\\veldorin-racine.vbs", "' x\r\n");
    EcrireFichier(inst_.liste, "");
    p_ = Lancer(inst_.exe, "C:\\veldorin-racine.vbs");
    const Selecteur s =
        SelecteurDepuisBanniere(p_, AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai));
    config_ = s.config;
    HWND browse = s.browse;
    ASSERT_NE(browse, nullptr);
    const auto fichiers = Lignes(GetDlgItem(browse, kFichiers));
    // The root may hold other scripts, so the position is searched for; the distance from the
    // start is also the index in the list box.
    const auto it = std::find(fichiers.begin(), fichiers.end(), L"veldorin-racine.vbs");
    ASSERT_NE(it, fichiers.end());
    SendMessageW(GetDlgItem(browse, kFichiers), LB_SETCURSEL, it - fichiers.begin(), 0);
    Cliquer(GetDlgItem(browse, kValider));
    EXPECT_TRUE(Attendre(
        [&] { return Liste() == std::vector<std::wstring>{L"C:\\veldorin-racine.vbs"}; }, kDelai));
    DeleteFileA("C:\\veldorin-racine.vbs");
}

// A drive that cannot be read (here one defined onto a folder that does not
// exist, as a gone network drive would be): choosing it brings the lists back
// to C:.
TEST_F(Reglages, LecteurIllisibleRameneSurC) {
    // A drive definition outlives the process that made it, so the destructor removes it on any
    // way out of the test. The constructor's result is kept in ok because a constructor cannot use
    // ASSERT.
    struct Lecteur {
        Lecteur() { ok = DefineDosDeviceA(0, "Q:", "C:\\veldorin-tests\\lecteur absent") != 0; }
        ~Lecteur() { DefineDosDeviceA(DDD_REMOVE_DEFINITION, "Q:", nullptr); }
        bool ok;
    } const lecteur;
    ASSERT_TRUE(lecteur.ok);
    EcrireFichier(inst_.liste, "");
    ASSERT_NE(Ouvrir(), nullptr);
    Cliquer(El(kAjouter));
    HWND browse = AttendreFenetre(p_.pid, VELDORIN_CLASSE_BROWSE, kDelai);
    ASSERT_NE(browse, nullptr);
    HWND lecteurs = GetDlgItem(browse, kLecteurs);
    // Starting from -1 searches the list from its first entry. The string pointer works across
    // processes because the system copies the text for standard combo box messages.
    const LRESULT q = SendMessageW(lecteurs, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(L"Q:"));
    ASSERT_NE(q, CB_ERR) << "the drive is listed";
    // As the user's choice in the list: the selection, then its notification.
    SendMessageW(lecteurs, CB_SETCURSEL, static_cast<WPARAM>(q), 0);
    SendMessageW(browse, WM_COMMAND, MAKEWPARAM(kLecteurs, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(lecteurs));
    EXPECT_EQ(Texte(lecteurs), L"C:");
    const auto dossiers = Lignes(GetDlgItem(browse, kRepertoires));
    ASSERT_FALSE(dossiers.empty());
    EXPECT_EQ(dossiers.front(), L"C:\\");
}

// The window's outer rectangle, centred on the work area, whatever cut it short.
TEST_F(Reglages, CentreeALaTailleOuElleSAffiche) {
    // The window can be shortened for two separate reasons, no rights or no Office, and both must
    // be centred by the height that shows, not by the full one.
    struct Cas {
        const char* nom;
        bool droits;
        const char* curVer;  // null: no Office
        bool reduite;
    } const cas[] = {
        {"without rights", false, "Excel.Application.12", true},
        {"no Office", true, nullptr, true},
        {"whole window", true, "Excel.Application.12", false},
    };
    EcrireFichier(inst_.liste, "");
    ValeurTemporaire curVer(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        OfficeTrouve(curVer, c.curVer);
        std::optional<SansDroits> sansDroits;
        if (!c.droits) sansDroits.emplace();
        ASSERT_NE(Ouvrir(), nullptr);
        if (c.reduite) {
            EXPECT_NEAR(HauteurTwips(), 3780, 15);
        } else {
            EXPECT_GT(HauteurTwips(), 5430);
        }
        RECT r, travail;
        GetWindowRect(config_, &r);
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &travail, 0));
        // Left plus right is twice the centre, which avoids halving odd numbers. A tolerance of 2
        // is one pixel of centre: a window from 300 to 725 on a 1024-pixel area gives 1025 against
        // 1024.
        EXPECT_NEAR(r.left + r.right, travail.left + travail.right, 2);
        EXPECT_NEAR(r.top + r.bottom, travail.top + travail.bottom, 2);
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Fini());
    }
}

// The picker goes where the system puts a new window of its kind, not into the
// corner of the screen; it has no minimise or maximise box and, owned by the
// settings window, no button in the taskbar.
TEST_F(Reglages, SelecteurPlaceParLeSysteme) {
    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD kStyleEx = WS_EX_DLGMODALFRAME;
    // Where a plain window of the picker's kind lands in this process.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"veldorin-temoin-place";
    RegisterClassW(&wc);
    // A throwaway window is placed by the system and its corner read back, so no coordinates of a
    // particular desktop are written here. It is destroyed before the program starts.
    HWND temoin = CreateWindowExW(kStyleEx, wc.lpszClassName, L"", kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(temoin, nullptr);
    RECT t;
    GetWindowRect(temoin, &t);
    DestroyWindow(temoin);

    struct Cas {
        const char* nom;
        bool demandee;  // the starter says where new windows go
        POINT place;
    } const cas[] = {
        {"plain start", false, {t.left, t.top}},
        {"place asked by the starter", true, {200, 150}},
    };
    EcrireFichier(inst_.liste, "");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The second case sets the place from outside: the picker must land there too, which a
        // position computed by the program itself would miss.
        p_ = c.demandee ? LancerALaPlace(inst_.exe, "", c.place) : Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config_, nullptr);
        Cliquer(El(kAjouter));
        HWND browse = AttendreFenetre(p_.pid, VELDORIN_CLASSE_BROWSE, kDelai);
        ASSERT_NE(browse, nullptr);
        RECT r;
        GetWindowRect(browse, &r);
        EXPECT_EQ(r.left, c.place.x);
        EXPECT_EQ(r.top, c.place.y);
        const LONG_PTR style = GetWindowLongPtrW(browse, GWL_STYLE);
        const LONG_PTR styleEx = GetWindowLongPtrW(browse, GWL_EXSTYLE);
        EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
        // WS_CAPTION is made of two bits, so the whole mask is compared; a test for non-zero would
        // also accept a window with a plain border.
        EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
        EXPECT_NE(style & WS_SYSMENU, 0);
        EXPECT_NE(styleEx & WS_EX_DLGMODALFRAME, 0);
        EXPECT_EQ(styleEx & WS_EX_APPWINDOW, 0);
        EXPECT_EQ(GetWindow(browse, GW_OWNER), config_);
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Fini());
    }
}

// The windows opened from the settings window take their dialog keys as it
// does: Esc closes the picker and the journal, the settings window stays.
TEST_F(Reglages, EchapFermeLeSelecteurEtLeJournal) {
    EcrireFichier(inst_.liste, "");
    ASSERT_NE(Ouvrir(), nullptr);
    const struct {
        const char* nom;
        int bouton;
        const wchar_t* classe;
    } fenetres[] = {{"selecteur", kAjouter, VELDORIN_CLASSE_BROWSE},
                    {"journal", kJournal, VELDORIN_CLASSE_JOURNAL}};
    for (const auto& f : fenetres) {
        SCOPED_TRACE(f.nom);
        ASSERT_TRUE(Cliquer(El(f.bouton)));
        HWND fenetre = AttendreFenetre(p_.pid, f.classe, kDelai);
        ASSERT_NE(fenetre, nullptr);
        // The key goes to whichever window is in front, so the opened one must be there first, or
        // Esc would reach another window.
        ASSERT_TRUE(AuPremierPlan(fenetre));
        Touche(VK_ESCAPE);
        EXPECT_TRUE(Attendre([&] { return !IsWindow(fenetre); }, kDelai));
        EXPECT_TRUE(IsWindowVisible(config_));
    }
}

TEST_F(Reglages, EntreeOuvreLeSelecteur) {
    EcrireFichier(inst_.liste, "");
    ASSERT_NE(Ouvrir(), nullptr);
    SetForegroundWindow(config_);
    // Bringing a window to the front may take a moment or be refused, so the key waits until the
    // system confirms it.
    ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == config_; }, kDelai));
    Touche(VK_RETURN);
    // Enter works without a click on any control first, as the key of the default button. The
    // picker is left open, and TearDown ends the program.
    EXPECT_NE(AttendreFenetre(p_.pid, VELDORIN_CLASSE_BROWSE, kDelai), nullptr);
}

}  // namespace
}  // namespace veldorin::test
