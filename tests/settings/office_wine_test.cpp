// Office macro levels and the script host switch in the settings window, with
// Wine's real registry and reg.exe.
#include <gtest/gtest.h>

#include <optional>

#include "settings/ids.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

constexpr DWORD kDelai = 15000;
const char* const kApplications[] = {"Word", "Excel", "Access", "PowerPoint", "Publisher"};
constexpr int kLibelles[] = {kLibWord, kLibExcel, kLibAccess, kLibPowerPoint, kLibPublisher};

std::string Dword(DWORD v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Sz(const std::string& s) {
    return s + '\0';
}

DWORD LireDword(const std::string& cle, const char* nom, bool* existe = nullptr) {
    DWORD v = 0, taille = 4, type = 0;
    HKEY k = nullptr;
    bool ok = RegOpenKeyExA(HKEY_CURRENT_USER, cle.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS &&
              RegQueryValueExA(k, nom, nullptr, &type, reinterpret_cast<BYTE*>(&v), &taille) ==
                  ERROR_SUCCESS &&
              type == REG_DWORD;
    if (k != nullptr) RegCloseKey(k);
    if (existe != nullptr) *existe = ok;
    return v;
}

class Office : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        EcrireFichier(inst_.liste, "");
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    }
    void TearDown() override {
        if (p_.handle) Terminer(p_);
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    }
    void Version(const char* curVer) {
        if (curVer == nullptr) {
            curVer_.Effacer();
            RegDeleteKeyA(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer");
        } else {
            curVer_.Ecrire(REG_SZ, Sz(curVer));
        }
    }
    static std::string Cle(const char* version, const char* app) {
        return std::string("SOFTWARE\\Microsoft\\Office\\") + version + "\\" + app + "\\Security";
    }
    void Poser(const char* version, const char* app, const char* nom, DWORD type,
               const std::string& octets) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Cle(version, app).c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(k, nom, 0, type, reinterpret_cast<const BYTE*>(octets.data()),
                       static_cast<DWORD>(octets.size()));
        RegCloseKey(k);
    }
    HWND Ouvrir() {
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        return config_;
    }
    void Fermer() {
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
        p_ = Processus();
    }
    HWND El(int id) const { return GetDlgItem(config_, id); }
    // The colour the label is painted with, read off the screen inside its border.
    COLORREF Fond(int id) const {
        Repeindre(config_);
        RECT r;
        GetWindowRect(El(id), &r);
        HDC ecran = GetDC(nullptr);
        const COLORREF c = GetPixel(ecran, r.left + 3, r.top + 3);
        ReleaseDC(nullptr, ecran);
        return c;
    }
    COLORREF Encre(int id) const {
        // The most saturated pixel of the label: its text.
        Repeindre(config_);
        RECT r;
        GetWindowRect(El(id), &r);
        HDC ecran = GetDC(nullptr);
        COLORREF meilleure = 0;
        int ecart = -1;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) {
                const COLORREF c = GetPixel(ecran, x, y);
                const int e = std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) -
                              std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
                if (e > ecart) ecart = e, meilleure = c;
            }
        ReleaseDC(nullptr, ecran);
        return meilleure;
    }
    int HauteurClient() const {
        RECT r;
        GetClientRect(config_, &r);
        HDC dc = GetDC(nullptr);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return MulDiv(r.bottom, 1440, dpi);
    }

    ValeurTemporaire curVer_{HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", ""};
    ValeurTemporaire wsh_{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                          "Enabled"};
    std::string dossier_;
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
};

TEST_F(Office, VersionDetecteeTexteEtCadre) {
    struct Cas {
        const char* curVer;
        const wchar_t* libOff;
        bool cadre;
    } const cas[] = {
        {"Excel.Application.12", L"Microsoft Office 2007 a été détecté.\r\n\r\nLogiciels :", true},
        {"Excel.Application.8", L"Microsoft Office 97 a été détecté.\r\n\r\nLogiciels :", true},
        {"Excel.Application.16",
         L"Microsoft Office 2016 ou ultérieur a été détecté.\r\n\r\nLogiciels :", true},
        {"Excel.Application.17", L"\r\n\r\nLogiciels :", true},
        {"Excel.Application.xy", L"", false},
        {nullptr, L"", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.curVer ? c.curVer : "absent");
        Version(c.curVer);
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_EQ(Texte(El(kLibOff)), c.libOff);
        EXPECT_EQ(IsWindowVisible(El(kFMacros)) != 0, c.cadre);
        EXPECT_EQ(IsWindowVisible(El(kLibWord)) != 0, c.cadre);
        if (c.cadre) {
            EXPECT_NEAR(HauteurClient(), 5430, 15);
            EXPECT_EQ(Texte(El(kDMacros)).substr(0, 20), L"Cliquer sur les noms");
        } else if (c.curVer == nullptr) {
            RECT r;
            GetWindowRect(config_, &r);
            HDC dc = GetDC(nullptr);
            EXPECT_NEAR(MulDiv(r.bottom - r.top, 1440, GetDeviceCaps(dc, LOGPIXELSY)), 3780, 15);
            ReleaseDC(nullptr, dc);
        }
        Fermer();
    }
}

TEST_F(Office, NiveauxVbaWarningsAffichesEtAbsentEcrit) {
    Version("Excel.Application.12");
    struct Cas {
        const char* app;
        DWORD type;
        std::string valeur;  // empty: absent
        const wchar_t* texte;
        COLORREF fond;
    } const cas[] = {
        {"Word", REG_DWORD, Dword(1), L"Word - très faible !", RGB(224, 34, 0)},
        {"Excel", REG_DWORD, Dword(2), L"Excel - élevé !", RGB(0, 128, 0)},
        {"Access", REG_DWORD, Dword(3), L"Access - moyen !", RGB(240, 128, 0)},
        {"PowerPoint", REG_DWORD, Dword(4), L"PowerPoint - très élevé !", RGB(0, 192, 0)},
        {"Publisher", REG_DWORD, Dword(5), L"Publisher - ?", RGB(64, 128, 128)},
    };
    for (const auto& c : cas) Poser("12.0", c.app, "VBAWarnings", c.type, c.valeur);
    ASSERT_NE(Ouvrir(), nullptr);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Texte(El(kLibelles[i])), cas[i].texte);
        EXPECT_EQ(Fond(kLibelles[i]), cas[i].fond) << cas[i].app;
    }
    EcarterSouris();  // no button lit by a mouse left over it
    Capturer(config_, "reglages-office-2007");
    Fermer();

    // Absent: 5 written, "?" shown. A 0: the label keeps its name.
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    Poser("12.0", "Excel", "VBAWarnings", REG_DWORD, Dword(0));
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Texte(El(kLibWord)), L"Word - ?");
    EXPECT_EQ(Texte(El(kLibExcel)), L"EXCEL");
    EXPECT_TRUE(
        Attendre([&] { return LireDword(Cle("12.0", "Word"), "VBAWarnings") == 5; }, kDelai));
    bool existe = true;
    EXPECT_EQ(LireDword(Cle("12.0", "Excel"), "VBAWarnings", &existe), 0u);
    EXPECT_TRUE(existe);
    Fermer();

    // Values of other types or shapes: the first byte of a text is the level;
    // a value with no text keeps the name and is left as it is.
    Poser("12.0", "Word", "VBAWarnings", REG_SZ, std::string(65536, '\x04'));
    Poser("12.0", "Excel", "VBAWarnings", REG_BINARY, "\x02");
    Poser("12.0", "Access", "VBAWarnings", REG_SZ, "\x03");  // no terminator
    Poser("12.0", "PowerPoint", "VBAWarnings", REG_MULTI_SZ, Sz(Sz("\x01")));
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Texte(El(kLibWord)), L"Word - très élevé !");
    EXPECT_EQ(Texte(El(kLibExcel)), L"EXCEL");
    EXPECT_EQ(Texte(El(kLibAccess)), L"Access - moyen !");
    EXPECT_EQ(Texte(El(kLibPowerPoint)), L"POWERPOINT");
    Sleep(500);
    LireDword(Cle("12.0", "Excel"), "VBAWarnings", &existe);
    EXPECT_FALSE(existe) << "a value of another type is not replaced by a number";
    Fermer();
}

TEST_F(Office, NiveauxLevelAffiches) {
    Version("Excel.Application.11");
    Poser("11.0", "Word", "Level", REG_DWORD, Dword(0));
    Poser("11.0", "Excel", "Level", REG_DWORD, Dword(1));
    Poser("11.0", "Access", "Level", REG_DWORD, Dword(2));
    Poser("11.0", "PowerPoint", "Level", REG_DWORD, Dword(3));
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Texte(El(kLibOff)), L"Microsoft Office 2003 a été détecté.\r\n\r\nLogiciels :");
    EXPECT_EQ(Texte(El(kLibWord)), L"Word - très élevé");
    EXPECT_EQ(Fond(kLibWord), RGB(0, 192, 0));
    EXPECT_EQ(Texte(El(kLibExcel)), L"Excel - très faible");
    EXPECT_EQ(Texte(El(kLibAccess)), L"Access - moyen");
    EXPECT_EQ(Texte(El(kLibPowerPoint)), L"PowerPoint - élevé");
    EXPECT_EQ(Texte(El(kLibPublisher)), L"Publisher - élevé") << "absent";
    EXPECT_EQ(Fond(kLibPublisher), RGB(0, 128, 0));
    bool existe = true;
    LireDword(Cle("11.0", "Publisher"), "Level", &existe);
    EXPECT_FALSE(existe) << "nothing is written for the older scale";
    Fermer();
}

TEST_F(Office, ClicsParcourentLesDeuxCycles) {
    Version("Excel.Application.12");
    for (const char* app : kApplications) Poser("12.0", app, "VBAWarnings", REG_DWORD, Dword(2));
    ASSERT_NE(Ouvrir(), nullptr);
    const std::pair<DWORD, const wchar_t*> vba[] = {{3, L"Word - moyen !"},
                                                    {4, L"Word - très élevé !"},
                                                    {1, L"Word - très faible !"},
                                                    {2, L"Word - élevé !"}};
    for (const auto& [valeur, texte] : vba) {
        Cliquer(El(kLibWord));
        EXPECT_TRUE(Attendre([&] { return Texte(El(kLibWord)) == texte; }, kDelai)) << valeur;
        EXPECT_EQ(LireDword(Cle("12.0", "Word"), "VBAWarnings"), valeur);
    }
    // Each of the others, one step.
    const std::pair<int, const wchar_t*> autres[] = {
        {2, L"Access - moyen !"}, {3, L"PowerPoint - moyen !"}, {4, L"Publisher - moyen !"}};
    for (const auto& [i, texte] : autres) {
        Cliquer(El(kLibelles[i]));
        EXPECT_TRUE(Attendre([&] { return Texte(El(kLibelles[i])) == texte; }, kDelai))
            << kApplications[i];
        EXPECT_EQ(LireDword(Cle("12.0", kApplications[i]), "VBAWarnings"), 3u);
    }
    Fermer();

    Version("Excel.Application.10");
    Poser("10.0", "Excel", "Level", REG_DWORD, Dword(1));
    ASSERT_NE(Ouvrir(), nullptr);
    const std::pair<DWORD, const wchar_t*> level[] = {{2, L"Excel - moyen"},
                                                      {3, L"Excel - élevé"},
                                                      {0, L"Excel - très élevé"},
                                                      {1, L"Excel - très faible"}};
    for (const auto& [valeur, texte] : level) {
        Cliquer(El(kLibExcel));
        EXPECT_TRUE(Attendre([&] { return Texte(El(kLibExcel)) == texte; }, kDelai)) << valeur;
        EXPECT_EQ(LireDword(Cle("10.0", "Excel"), "Level"), valeur);
    }
    Fermer();
}

// A person clicking fast: the second click of a pair arrives as a double-click,
// and it steps the level once more.
TEST_F(Office, DoubleClicAvanceDeuxFois) {
    Version("Excel.Application.12");
    Poser("12.0", "Word", "VBAWarnings", REG_DWORD, Dword(2));
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_TRUE(AuPremierPlan(El(kLibWord)));
    ASSERT_TRUE(CliquerEn(Centre(RectangleEcran(El(kLibWord))), true));
    EXPECT_TRUE(
        Attendre([&] { return Texte(El(kLibWord)) == L"Word - très élevé !"; }, 2 * kDelai));
    EXPECT_EQ(LireDword(Cle("12.0", "Word"), "VBAWarnings"), 4u);
    Fermer();
}

// Every click refreshes the window; the version label is made afresh each time,
// one heading under the version's line or, for a version outside the table,
// the heading alone.
TEST_F(Office, EnteteRefaitAChaqueClic) {
    struct Cas {
        const char* curVer;
        const char* cle;
        const wchar_t* libOff;
    } const cas[] = {
        {"Excel.Application.16", "16.0",
         L"Microsoft Office 2016 ou ultérieur a été détecté.\r\n\r\nLogiciels :"},
        {"Excel.Application.14", "14.0",
         L"Microsoft Office 2010 a été détecté.\r\n\r\nLogiciels :"},
        {"Excel.Application.13", "13.0", L"\r\n\r\nLogiciels :"},
        {"Excel.Application.17", "17.0", L"\r\n\r\nLogiciels :"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.curVer);
        Version(c.curVer);
        Poser(c.cle, "Word", "VBAWarnings", REG_DWORD, Dword(2));
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_EQ(Texte(El(kLibOff)), c.libOff);
        // Each new level on Word's label shows that the refresh is done.
        for (const wchar_t* niveau :
             {L"Word - moyen !", L"Word - très élevé !", L"Word - très faible !"}) {
            Cliquer(El(kLibWord));
            EXPECT_TRUE(Attendre([&] { return Texte(El(kLibWord)) == niveau; }, kDelai)) << niveau;
            EXPECT_EQ(Texte(El(kLibOff)), c.libOff) << niveau;
        }
        Fermer();
    }
}

TEST_F(Office, EtatEtBasculeDeWindowsScriptHost) {
    struct Cas {
        const char* nom;
        DWORD type;
        std::string valeur;  // empty: absent
        const wchar_t* texte;
    } const cas[] = {
        {"absent", REG_SZ, "", L"WSH est activé"},
        {"0", REG_SZ, Sz("0"), L"WSH est désactivé"},
        {"1", REG_SZ, Sz("1"), L"WSH est activé"},
        {"abc", REG_SZ, Sz("abc"), L"WSH est activé"},
        {"sans zero final", REG_SZ, "0", L"WSH est désactivé"},
        {"64 Ko", REG_SZ, Sz(std::string(65535, '0')), L"WSH est désactivé"},
        // A number stored as such is read as its bytes: 0 holds no text.
        {"dword 0", REG_DWORD, Dword(0), L"WSH est activé"},
        {"binaire", REG_BINARY, "0", L"WSH est activé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.valeur.empty()) {
            wsh_.Effacer();
        } else {
            wsh_.Ecrire(c.type, c.valeur);
        }
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_EQ(Texte(El(kEtatWSH)), c.texte);
        const bool active = std::wstring(c.texte) == L"WSH est activé";
        EXPECT_EQ(Encre(kEtatWSH), active ? RGB(0, 128, 0) : RGB(192, 0, 0));
        Fermer();
    }
    // Two clicks: off, then on; the label follows at once, the registry after reg.
    wsh_.Effacer();
    ASSERT_NE(Ouvrir(), nullptr);
    auto lire = [] {
        return TexteDe(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                       "Enabled");
    };
    Cliquer(El(kChangeWSH));
    EXPECT_TRUE(Attendre([&] { return Texte(El(kEtatWSH)) == L"WSH est désactivé"; }, kDelai));
    EXPECT_TRUE(Attendre([&] { return lire() == "0"; }, kDelai));
    Cliquer(El(kChangeWSH));
    EXPECT_TRUE(Attendre([&] { return Texte(El(kEtatWSH)) == L"WSH est activé"; }, kDelai));
    EXPECT_TRUE(Attendre([&] { return lire() == "1"; }, kDelai));
    Fermer();

    // A settings key the user may not even read shows enabled; one a user
    // without administrator rights may read but not write shows what it holds.
    wsh_.Ecrire(REG_SZ, Sz("0"));
    for (const REGSAM permis : {REGSAM{0}, REGSAM{KEY_READ}}) {
        SCOPED_TRACE(permis);
        const CleVerrouillee verrou(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Microsoft\\Windows Script Host\\Settings", permis);
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_EQ(Texte(El(kEtatWSH)), permis == 0 ? L"WSH est activé" : L"WSH est désactivé");
        Fermer();
    }
}

// A switch that did not switch says so: once reg is done the label shows what
// the registry holds, here with reg refused the key (a user may read it, no
// one may write it), then allowed again.
TEST_F(Office, BasculeRefuseeGardeLEtatVrai) {
    const std::string cle = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";
    auto lire = [&] { return TexteDe(HKEY_LOCAL_MACHINE, cle, "Enabled"); };
    struct Cas {
        const char* enabled;
        const wchar_t* texte;
        COLORREF encre;
        const char* apres;  // written once reg may write
    } const cas[] = {
        {"1", L"WSH est activé", RGB(0, 128, 0), "0"},
        {"0", L"WSH est désactivé", RGB(192, 0, 0), "1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.enabled);
        wsh_.Ecrire(REG_SZ, Sz(c.enabled));
        std::optional<CleVerrouillee> verrou;
        verrou.emplace(HKEY_LOCAL_MACHINE, cle, KEY_READ);
        ASSERT_NE(Ouvrir(), nullptr);
        HWND etat = El(kEtatWSH);
        auto basculer = [&] { Cliquer(El(kChangeWSH)); };
        ASSERT_EQ(Texte(etat), c.texte);
        basculer();
        // Long enough for the click and for reg to have been given up on.
        Attendre([&] { return Texte(etat) != c.texte; }, 3000);
        EXPECT_EQ(Texte(etat), c.texte);
        EXPECT_EQ(Encre(kEtatWSH), c.encre);
        EXPECT_EQ(lire(), c.enabled);

        // Allowed again, the same button switches.
        verrou.reset();
        basculer();
        EXPECT_TRUE(Attendre([&] { return Texte(etat) != c.texte; }, kDelai));
        EXPECT_EQ(lire(), c.apres);
        Fermer();
    }
}

}  // namespace
}  // namespace veldorin::test
