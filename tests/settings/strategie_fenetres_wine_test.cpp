// The machine's policy as the windows show it: set in the registry as the
// Group Policy client writes it before the program starts (it reads it once
// per run), read back from the screen, clicked through the input queue.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/record.h"
#include "policy/policy.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

const std::wstring kCleListe = std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche;

void EffacerStrategie() {
    HKEY parent = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Policies", 0,
                      KEY_ALL_ACCESS | KEY_WOW64_64KEY, &parent) != ERROR_SUCCESS)
        return;
    RegDeleteTreeW(parent, L"VELDORIN");
    RegCloseKey(parent);
}

void Poser(const std::wstring& cle, const wchar_t* nom, DWORD type, const void* octets,
           DWORD taille) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, cle.c_str(), 0, nullptr, 0,
                              KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(k, nom, 0, type, static_cast<const BYTE*>(octets), taille),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

void PoserDword(const wchar_t* nom, DWORD n) {
    Poser(kCleStrategie, nom, REG_DWORD, &n, sizeof n);
}

void PoserTexte(const std::wstring& cle, const wchar_t* nom, DWORD type, const std::wstring& t) {
    Poser(cle, nom, type, t.c_str(), static_cast<DWORD>((t.size() + 1) * sizeof(wchar_t)));
}

// The list policy's values, named 1, 2, ... as the templates have them.
void PoserListe(const std::vector<std::pair<DWORD, std::wstring>>& entrees) {
    int n = 0;
    for (const auto& [type, texte] : entrees)
        PoserTexte(kCleListe, std::to_wstring(++n).c_str(), type, texte);
}

RECT LigneEcran(HWND liste, int i) {
    RECT r{};
    SendMessageW(liste, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(liste, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

struct Encres {
    int violet = 0, bleu = 0, rouge = 0, ambre = 0;
};
Encres EncresDe(const RECT& r) {
    Encres e;
    for (const COLORREF p : LireEcran(r).pixels) {
        const int R = GetRValue(p), G = GetGValue(p), B = GetBValue(p);
        if (R > 100 && G < 40 && B > 100) ++e.violet;
        if (R < 40 && G < 40 && B > 150) ++e.bleu;
        if (R > 150 && G < 60 && B < 60) ++e.rouge;
        if (R > 140 && G > 60 && G < 130 && B < 40) ++e.ambre;
    }
    return e;
}

bool Chevauche(const RECT& a, const RECT& b) {
    RECT i;
    return IntersectRect(&i, &a, &b) != FALSE;
}

class FenetresStrategie : public testing::Test {
  protected:
    void SetUp() override {
        EffacerStrategie();
        CreateDirectoryA((dossier_ + "\\data").c_str(), nullptr);
        CreateDirectoryA(dossierJournal_.c_str(), nullptr);
        inst_ = Installer(dossier_ + "\\Programme");
    }
    void TearDown() override {
        if (p_.handle) Terminer(p_);
        EffacerStrategie();
    }
    HWND Ouvrir() {
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        return config_;
    }
    HWND El(int id) const { return GetDlgItem(config_, id); }
    std::vector<std::wstring> Liste() const { return Lignes(El(kListeScripts)); }
    std::string Fichier() const {
        std::string s;
        EXPECT_TRUE(LireFichier(inst_.liste, s));
        return s;
    }
    bool Choisir(int i) {
        HWND liste = El(kListeScripts);
        return CliquerEn(Centre(LigneEcran(liste, i))) &&
               Attendre([&] { return SendMessageW(liste, LB_GETCURSEL, 0, 0) == i; }, kDelai);
    }
    // No visible element of the window but the frames holding it shares its place.
    void SeulASaPlace(int id) {
        const RECT r = RectangleEcran(El(id));
        for (HWND h = GetWindow(config_, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h == El(id) || !IsWindowVisible(h)) continue;
            EXPECT_FALSE(Chevauche(r, RectangleEcran(h))) << GetDlgCtrlID(h);
        }
        RECT client;
        GetClientRect(config_, &client);
        MapWindowPoints(config_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        EXPECT_LE(r.bottom, client.bottom) << "cut by the window's edge";
        EXPECT_LE(r.right, client.right);
    }

    EtatTypes types_;
    std::string dossier_ = NouveauDossier();
    VariableTemporaire programData_{"ProgramData", dossier_ + "\\data"};
    std::string dossierJournal_ = dossier_ + "\\data\\VELDORIN";
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
};

TEST_F(FenetresStrategie, EntreesDeLaStrategieMarqueesGardeesEtJamaisSauvees) {
    PoserListe({{REG_SZ, L"C:\\Strategie\\a.vbs"}, {REG_EXPAND_SZ, L"%SystemRoot%\\b.js"}});
    wchar_t racine[MAX_PATH] = {};
    GetEnvironmentVariableW(L"SystemRoot", racine, MAX_PATH);
    EcrireFichier(inst_.liste, "\"C:\\local1.vbs\"\r\n\"C:\\local2.vbs\"\r\n");
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Liste(), (std::vector<std::wstring>{L"C:\\Strategie\\a.vbs (stratégie)",
                                                  std::wstring(racine) + L"\\b.js (stratégie)",
                                                  L"C:\\local1.vbs", L"C:\\local2.vbs"}));
    EXPECT_FALSE(IsWindowVisible(El(kAudit)));

    // Their own ink on screen, the local ones the list's blue.
    EcarterSouris();
    Repeindre(config_);
    HWND liste = El(kListeScripts);
    const Encres strategie = EncresDe(LigneEcran(liste, 0));
    const Encres locale = EncresDe(LigneEcran(liste, 2));
    EXPECT_GT(strategie.violet, 0);
    EXPECT_EQ(strategie.bleu, 0);
    EXPECT_GT(locale.bleu, 0);
    EXPECT_EQ(locale.violet, 0);
    Capturer(config_, "reglages-strategie");

    // -, the Delete key and a double-click refuse them, and say why.
    const std::wstring refus =
        L"\r\n\r\nCette entrée est fixée par la stratégie de "
        L"l'administrateur : elle ne peut pas être retirée ici.";
    ASSERT_TRUE(Choisir(0));
    ASSERT_TRUE(Cliquer(El(kRetirer)));
    EXPECT_TRUE(Attendre([&] { return Texte(El(kSpeech)) == refus; }, kDelai));
    ASSERT_TRUE(Choisir(1));
    Touche(VK_DELETE);
    ASSERT_TRUE(DoubleCliquer(liste, 1));
    Sleep(300);
    EXPECT_EQ(Liste().size(), 4u);

    // A local one goes, and the save writes the local list only.
    ASSERT_TRUE(Choisir(2));
    ASSERT_TRUE(Cliquer(El(kRetirer)));
    ASSERT_TRUE(Attendre([&] { return Liste().size() == 3; }, kDelai));
    EXPECT_EQ(Liste()[2], L"C:\\local2.vbs");
    ASSERT_TRUE(Cliquer(El(kSauver)));
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
    EXPECT_EQ(Fichier(), "\"C:\\local2.vbs\"\r\n");
}

TEST_F(FenetresStrategie, ListeLocaleIgnoreeMontreeVideEtFigee) {
    PoserDword(kValeurIgnorerListeLocale, 1);
    PoserListe({{REG_SZ, L"C:\\Strategie\\a.vbs"}});
    const std::string contenu = "\"C:\\local.vbs\"\r\n";
    EcrireFichier(inst_.liste, contenu);
    const std::string script = dossier_ + "\\bloque.vbs";
    EcrireFichier(script, "WScript.Echo 1\r\n");
    Enregistrement e;
    e.evenement = Evenement::BloqueNonListe;
    e.dateUtc = "2025-01-01T00:00:00Z";
    e.dateLocale = "2025-01-01T10:00:00+01:00";
    e.script = e.cheminLong = TexteUtf8(script);
    EcrireFichier(dossierJournal_ + "\\journal.txt", EnteteJournal() + LigneJournal(e));
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Liste(), (std::vector<std::wstring>{L"C:\\Strategie\\a.vbs (stratégie)"}));
    const std::wstring ignoree =
        L"\r\n\r\nLa stratégie de l'administrateur ne retient que ses propres entrées : la "
        L"liste blanche de ce poste n'est ni lue ni modifiable ici.";
    EXPECT_EQ(Texte(El(kSpeech)), ignoree);
    for (const int id : {kAjouter, kRetirer, kSauver}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsWindowEnabled(El(id)));
    }
    // Neither + nor Enter opens the picker.
    Cliquer(El(kAjouter));
    SetForegroundWindow(config_);
    ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == config_; }, kDelai));
    Touche(VK_RETURN);
    Sleep(500);
    EXPECT_EQ(FenetreVisible(p_.pid, VELDORIN_CLASSE_BROWSE), nullptr);
    // The journal's Autoriser adds nothing either, and the line says why.
    SetWindowTextW(El(kSpeech), L"");
    ASSERT_TRUE(Cliquer(El(kJournal)));
    const HWND journal = AttendreFenetre(p_.pid, VELDORIN_CLASSE_JOURNAL, kDelai);
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(CliquerLigne(GetDlgItem(journal, kEvenements), 0));
    const HWND autoriser = GetDlgItem(journal, kAutoriser);
    ASSERT_TRUE(Attendre([&] { return IsWindowEnabled(autoriser) != FALSE; }, kDelai));
    ASSERT_TRUE(Cliquer(autoriser));
    EXPECT_TRUE(Attendre([&] { return Texte(El(kSpeech)) == ignoree; }, kDelai));
    EXPECT_EQ(Liste(), (std::vector<std::wstring>{L"C:\\Strategie\\a.vbs (stratégie)"}));
    PostMessageW(config_, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
    EXPECT_EQ(Fichier(), contenu);
}

TEST_F(FenetresStrategie, ModeAuditUneLigneRougeEtLeResume) {
    PoserDword(kValeurMode, 1);
    for (const bool droits : {true, false}) {
        SCOPED_TRACE(droits ? "with rights" : "shortened, without rights");
        std::optional<SansDroits> sans;
        if (!droits) sans.emplace();
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_TRUE(Attendre([&] { return Texte(El(kResume)) == L"Protection : audit"; }, kDelai));
        ASSERT_TRUE(IsWindowVisible(El(kAudit)));
        EXPECT_EQ(Texte(El(kAudit)),
                  L"Mode audit : les scripts hors liste s'exécutent et sont notés.");
        SeulASaPlace(kAudit);
        EcarterSouris();
        Repeindre(config_);
        EXPECT_GT(EncresDe(RectangleEcran(El(kAudit))).rouge, 20);
        Capturer(config_, droits ? "reglages-audit" : "reglages-audit-sans-droits");
        Terminer(p_);
        p_ = {};
    }
}

TEST_F(FenetresStrategie, EtatMontreLaStrategieEtLesValeursIgnorees) {
    PoserDword(kValeurMode, 1);
    PoserListe({{REG_SZ, L"C:\\a.vbs"}, {REG_SZ, L"C:\\b.vbs"}});
    PoserTexte(kCleStrategie, kValeurProtegerOuvrir, REG_SZ, L"1");
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_TRUE(Cliquer(El(kEtat)));
    const HWND etat = AttendreFenetre(p_.pid, VELDORIN_CLASSE_ETAT, kDelai);
    ASSERT_NE(etat, nullptr);
    struct Rang {
        std::wstring nom, etat, detail;
        RECT place;
    };
    std::vector<Rang> rangs;
    for (int i = 0; i < kEtatNombreLignes; ++i) {
        const HWND nom = GetDlgItem(etat, IdNomLigne(i));
        if (!IsWindowVisible(nom)) continue;
        rangs.push_back({Texte(nom), Texte(GetDlgItem(etat, IdEtatLigne(i))),
                         Texte(GetDlgItem(etat, IdDetailLigne(i))), RectangleEcran(nom)});
    }
    auto trouver = [&](const std::wstring& nom) -> const Rang* {
        for (const Rang& r : rangs)
            if (r.nom == nom) return &r;
        return nullptr;
    };
    const Rang* mode = trouver(L"Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->etat, L"audit (stratégie)");
    EXPECT_EQ(mode->detail.substr(0, 37), L"HKLM\\Software\\Policies\\VELDORIN\\Mode\n");
    const Rang* liste = trouver(L"Liste blanche");
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->etat, L"2 entrée(s) (stratégie)");
    const Rang* ignoree = trouver(L"ProtegerOuvrir");
    ASSERT_NE(ignoree, nullptr);
    EXPECT_EQ(ignoree->etat, L"ignorée");
    EXPECT_NE(ignoree->detail.find(L"ProtegerOuvrir : type REG_SZ inattendu, ignorée"),
              std::wstring::npos)
        << std::string(ignoree->detail.begin(), ignoree->detail.end());
    EXPECT_EQ(trouver(L"Ouvrir"), nullptr) << "an ignored value is not in force";
    // The policy's rows after the others, and the foot under the last one.
    EXPECT_EQ(rangs[9].nom, L"Mode") << "after the eight types and the script host";
    const RECT fermer = RectangleEcran(GetDlgItem(etat, kEtatFermer));
    EXPECT_GT(fermer.top, rangs.back().place.top);
    RECT client;
    GetClientRect(etat, &client);
    MapWindowPoints(etat, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_LE(fermer.bottom, client.bottom);
    EXPECT_LT(client.bottom - fermer.bottom, 40) << "no empty rows under the last";
    Capturer(etat, "etat-strategie");
}

TEST_F(FenetresStrategie, AuraitEteBloqueSaCouleurEtAutoriser) {
    const std::string script = dossier_ + "\\audite.vbs";
    EcrireFichier(script, "WScript.Echo 1\r\n");
    auto evt = [&](Evenement genre, const char* date) {
        Enregistrement e;
        e.evenement = genre;
        e.dateUtc = "2025-01-01T00:00:00Z";
        e.dateLocale = TexteUtf8(date);
        e.utilisateur = "MACHINE\\jean";
        e.script = TexteUtf8(script);
        e.cheminLong = TexteUtf8(script);
        return e;
    };
    EcrireFichier(dossierJournal_ + "\\journal.txt",
                  EnteteJournal() +
                      LigneJournal(evt(Evenement::BloqueNonListe, "2025-01-01T10:00:00+01:00")) +
                      LigneJournal(evt(Evenement::AuditNonListe, "2025-01-01T11:00:00+01:00")));
    EcrireFichier(inst_.liste, "");
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_TRUE(Cliquer(El(kJournal)));
    const HWND journal = AttendreFenetre(p_.pid, VELDORIN_CLASSE_JOURNAL, kDelai);
    ASSERT_NE(journal, nullptr);
    const HWND tableau = GetDlgItem(journal, kEvenements);
    const auto rangs = Cellules(tableau);
    ASSERT_EQ(rangs.size(), 2u);
    EXPECT_EQ(rangs[0][1], L"Aurait été bloqué (audit)");
    EXPECT_EQ(rangs[1][1], L"Bloqué : non listé");

    // Its own ink on screen; the block keeps the list's.
    EcarterSouris();
    Repeindre(journal);
    const Encres audit = EncresDe(RectangleLigne(tableau, 0));
    const Encres blocage = EncresDe(RectangleLigne(tableau, 1));
    EXPECT_GT(audit.ambre, 0);
    EXPECT_EQ(blocage.ambre, 0);

    // Autoriser puts it in the settings window's list, as for a block.
    ASSERT_TRUE(CliquerLigne(tableau, 0));
    const HWND autoriser = GetDlgItem(journal, kAutoriser);
    ASSERT_TRUE(Attendre([&] { return IsWindowEnabled(autoriser) != FALSE; }, kDelai));
    ASSERT_TRUE(Cliquer(autoriser));
    EXPECT_TRUE(Attendre(
        [&] { return Liste() == std::vector<std::wstring>{Large(script, CP_ACP)}; }, kDelai));
}

}  // namespace
}  // namespace veldorin::test
