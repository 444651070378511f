// Office macro levels and the script host switch in the settings window, with
// Wine's real registry and reg.exe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/lenteur_win.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

// Paired by index with kLibelles below: the tests look up a label and an application with the same
// i, for instance 2 for Access and kLibAccess. Change the order of one array and the other must
// follow, as must the table in NiveauxVbaWarningsAffichesEtAbsentEcrit.
const char* const kApplications[] = {"Word", "Excel", "Access", "PowerPoint", "Publisher"};
constexpr int kLibelles[] = {kLibWord, kLibExcel, kLibAccess, kLibPowerPoint, kLibPublisher};

// The explicit length of 4 keeps the zero bytes, at which a plain C string would stop. Dword(2) is
// the four bytes 02 00 00 00, and Dword(0) is four zero bytes, so not an empty string, which the
// tables below use to mean absent.
std::string Dword(DWORD v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// Puts the terminator inside the string's size, because Poser and PoserSous store exactly
// octets.size() bytes. Sz("0") is two bytes where "0" is one, which is how the tests tell a
// well-formed text from one with no final zero. Applied twice, it gives the double zero that ends
// a REG_MULTI_SZ.
std::string Sz(const std::string& s) {
    return s + '\0';
}

// A result of 0 may be a stored 0 or a failed read; pass existe to tell them apart. It is set to
// true for a REG_DWORD that was read, and to false for a missing key, a missing value or another
// type. With the one REG_BINARY byte 02, the query succeeds but existe is false.
DWORD LireDword(const std::string& cle, const char* nom, bool* existe = nullptr) {
    DWORD v = 0, taille = 4, type = 0;
    HKEY k = nullptr;
    // The order matters: the value is queried once the key is open, and the type is looked at once
    // the query has filled it in. taille goes in as the room available, so a value longer than
    // four bytes makes the query fail instead of writing past v.
    bool ok = RegOpenKeyExA(HKEY_CURRENT_USER, cle.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS &&
              RegQueryValueExA(k, nom, nullptr, &type, reinterpret_cast<BYTE*>(&v), &taille) ==
                  ERROR_SUCCESS &&
              type == REG_DWORD;
    if (k != nullptr) RegCloseKey(k);
    if (existe != nullptr) *existe = ok;
    return v;
}

// Fixture that starts the real program against the real registry. A test first puts the values in
// place with Version, Poser, PoserSous or the ValeurTemporaire members, then calls Ouvrir,
// compares texts, colours and stored values, and calls Fermer before it opens the window again,
// since p_ and config_ hold one process and one window. The keys are shared by the whole machine,
// so two of these tests running at once would overwrite each other's values.
class Office : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        EcrireFichier(inst_.liste, "");
        // Levels start out absent, whatever an earlier run left behind. The call fails when the
        // key does not exist, which is just as good here, so its result is not looked at.
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT leaves its program running, with p_ still filled
        // in; after Fermer the handle is empty and this is skipped. The program is ended before
        // the keys are deleted, so that it cannot write to them again afterwards.
        if (p_.handle) Terminer(p_);
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
        // Policies go from both roots: one left behind would impose its level on the next test,
        // whose clicks would then change nothing.
        for (HKEY racine : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            RegDeleteTreeA(racine, kStrategies);
    }
    // Relative to a root, since the same path is used under HKEY_CURRENT_USER and
    // HKEY_LOCAL_MACHINE.
    static constexpr char kStrategies[] = "Software\\Policies\\Microsoft\\Office";
    // CleStrategie("16.0", "Word") gives Software\Policies\Microsoft\Office\16.0\Word\Security,
    // the path that NiveauImposeParStrategie expects in the tip after HKCU or HKLM.
    static std::string CleStrategie(const char* version, const char* app) {
        return std::string(kStrategies) + "\\" + version + "\\" + app + "\\Security";
    }
    // Stores the bytes as given, with no check that they suit the type, so that a test can plant a
    // text with no terminator or a number of the wrong type. The missing keys along the path are
    // created too. A failed ASSERT_EQ in here leaves this helper and not the test that called it.
    static void PoserSous(HKEY racine, const std::string& cle, const char* nom, DWORD type,
                          const std::string& octets) {
        HKEY k = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(racine, cle.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(k, nom, 0, type, reinterpret_cast<const BYTE*>(octets.data()),
                       static_cast<DWORD>(octets.size()));
        RegCloseKey(k);
    }
    // Sets the version the program is to detect, or removes it with nullptr: the value first, then
    // the key itself, so that the absent case has no CurVer key at all. The number at the end of
    // curVer must agree with the version given to Poser: "Excel.Application.12" goes with "12.0".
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
    // PoserSous for the user's own settings: the root is HKEY_CURRENT_USER and the path comes from
    // Cle, for example SOFTWARE\Microsoft\Office\12.0\Word\Security.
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
    // Checks with EXPECT because a fatal gtest assertion cannot be used in a function that returns
    // a value. The handle is returned so that the caller can stop the test with ASSERT_NE; going
    // on with a null config_ would make the later checks meaningless.
    HWND Ouvrir() {
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        return config_;
    }
    // The message is posted, not sent, so the test does not block inside the window's own closing.
    // Resetting p_ tells TearDown that nothing is left to end. config_ keeps its old value, so El
    // is of use again after the next Ouvrir.
    void Fermer() {
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
        p_ = Processus();
    }
    HWND El(int id) const { return GetDlgItem(config_, id); }
    // The process's tooltip that shows, if any.
    HWND Bulle() const {
        // Passing the previous handle resumes the search after it, which walks through the
        // top-level tooltips of the whole desktop. The process id leaves out those of other
        // programs, and the visibility test leaves out the ones this program has created but is
        // not showing.
        for (HWND h = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); h != nullptr;
             h = FindWindowExW(nullptr, h, L"tooltips_class32", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == p_.pid && IsWindowVisible(h)) return h;
        }
        return nullptr;
    }
    // The colour the label is painted with, read off the screen inside its border.
    COLORREF Fond(int id) const {
        Repeindre(config_);
        RECT r;
        GetWindowRect(El(id), &r);
        HDC ecran = GetDC(nullptr);
        // Three pixels in from the corner is past the border and still short of the text. The
        // pixel comes from the screen and not from the window, so whatever covers the label would
        // be read in its place; hence EcarterSouris and the foreground calls in some tests.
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
        // Below the smallest possible spread, so the first pixel is taken even when it is grey.
        int ecart = -1;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) {
                const COLORREF c = GetPixel(ecran, x, y);
                // Spread between the strongest and the weakest channel: 0 for any grey, 128 for
                // RGB(0, 128, 0), 192 for RGB(192, 0, 0). Smoothed edges of the letters are mixed
                // with the background and score lower than the full ink, so the greatest spread
                // gives the exact text colour, provided the background is close to grey.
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
        // Pixels to twips, 1440 to the inch, so that the expected heights do not depend on the
        // screen's DPI. At 96 dpi a client area of 362 pixels gives 362 * 1440 / 96 = 5430.
        // r.bottom is the height because a client rectangle starts at 0.
        return MulDiv(r.bottom, 1440, dpi);
    }

    // These four values lie outside the Office keys that TearDown deletes, so the tests change
    // them through Ecrire and Effacer of these objects. gtest builds a new fixture for each test,
    // hence new objects too.
    ValeurTemporaire curVer_{HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", ""};
    ValeurTemporaire wsh_{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                          "Enabled"};
    ValeurTemporaire ignorer_{HKEY_LOCAL_MACHINE,
                              "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                              "IgnoreUserSettings"};
    ValeurTemporaire wshUtilisateur_{
        HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings", "Enabled"};
    std::string dossier_;
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
};

// Three outcomes are told apart: a version in the table gives its name and the frame, a number
// outside it (17) gives the heading alone but still the frame, and a text that is no number (xy)
// or an absent key gives neither. The program is started again for each case.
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
            // The tolerance of 15 twips is one pixel at 96 dpi, which absorbs the rounding at
            // other resolutions.
            EXPECT_NEAR(HauteurClient(), 5430, 15);
            EXPECT_EQ(Texte(El(kDMacros)).substr(0, 20), L"Cliquer sur les noms");
        } else if (c.curVer == nullptr) {
            // The expected height is that of the whole window here, title bar and borders
            // included, whereas HauteurClient above measures the inside: 3780 twips are 252 pixels
            // at 96 dpi. The two numbers cannot be compared with each other.
            RECT r;
            GetWindowRect(config_, &r);
            HDC dc = GetDC(nullptr);
            EXPECT_NEAR(MulDiv(r.bottom - r.top, 1440, GetDeviceCaps(dc, LOGPIXELSY)), 3780, 15);
            ReleaseDC(nullptr, dc);
        }
        Fermer();
    }
}

// Covers what the VBAWarnings scale displays: 1 very low, 2 high, 3 medium, 4 very high, so the
// numbers do not rise with the protection. It then covers what the program writes by itself when
// it finds no value, and what it leaves alone.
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
    // The rows follow the order of kLibelles, because the checks below take the label and the
    // expected text with the same i.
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
    // Waits, since the 5 may reach the registry after the window has appeared.
    EXPECT_TRUE(
        Attendre([&] { return LireDword(Cle("12.0", "Word"), "VBAWarnings") == 5; }, kDelai));
    bool existe = true;
    // The 0 alone would prove nothing, as LireDword also returns 0 for a missing value; existe
    // shows that the stored 0 was kept and not replaced by 5.
    EXPECT_EQ(LireDword(Cle("12.0", "Excel"), "VBAWarnings", &existe), 0u);
    EXPECT_TRUE(existe);
    Fermer();

    // Values of other types or shapes: the first byte of a text is the level;
    // a value with no text keeps the name and is left as it is.
    Poser("12.0", "Word", "VBAWarnings", REG_SZ, std::string(65536, '\x04'));
    // A single byte that would be a valid level if it were read as one. The label must fall back
    // to the bare name, so the type counts and not just the content.
    Poser("12.0", "Excel", "VBAWarnings", REG_BINARY, "\x02");
    Poser("12.0", "Access", "VBAWarnings", REG_SZ, "\x03");  // no terminator
    Poser("12.0", "PowerPoint", "VBAWarnings", REG_MULTI_SZ, Sz(Sz("\x01")));
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(Texte(El(kLibWord)), L"Word - très élevé !");
    EXPECT_EQ(Texte(El(kLibExcel)), L"EXCEL");
    EXPECT_EQ(Texte(El(kLibAccess)), L"Access - moyen !");
    EXPECT_EQ(Texte(El(kLibPowerPoint)), L"POWERPOINT");
    // The check is that something does not happen, so there is no condition to wait for: the
    // program gets half a second in which a wrong write would show. Had the binary value been
    // replaced by a REG_DWORD, existe would come back true.
    Sleep(500);
    LireDword(Cle("12.0", "Excel"), "VBAWarnings", &existe);
    EXPECT_FALSE(existe) << "a value of another type is not replaced by a number";
    Fermer();
}

// The older versions use Level, a different scale: 0 very high, 1 very low, 2 medium, 3 high. The
// texts have no exclamation mark. The same number therefore means something else than in
// VBAWarnings: 1 is very low in both, but 2 is medium here and high there.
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
    // Starts as true so that the false expected below can come from LireDword alone. An absent
    // Level is displayed as high, the same as 3, but stays absent.
    bool existe = true;
    LireDword(Cle("11.0", "Publisher"), "Level", &existe);
    EXPECT_FALSE(existe) << "nothing is written for the older scale";
    Fermer();
}

// Clicks go round both scales and come back to the start: 2, 3, 4, 1, 2 for VBAWarnings and 1, 2,
// 3, 0, 1 for Level. Each table lists the value expected after one more click, so its rows cannot
// be reordered.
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
        // Read at once, with no wait: when the label shows the new level, the registry must
        // already hold it.
        EXPECT_EQ(LireDword(Cle("12.0", "Word"), "VBAWarnings"), valeur);
    }
    // Each of the others, one step.
    const std::pair<int, const wchar_t*> autres[] = {
        {2, L"Access - moyen !"}, {3, L"PowerPoint - moyen !"}, {4, L"Publisher - moyen !"}};
    for (const auto& [i, texte] : autres) {
        Cliquer(El(kLibelles[i]));
        EXPECT_TRUE(Attendre([&] { return Texte(El(kLibelles[i])) == texte; }, kDelai))
            << kApplications[i];
        // One step from the 2 written at the start. The index i picks both the label and the
        // application, so a label wired to the wrong application's key fails here.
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
    // The click is made at a point of the screen, so the label has to be in front to receive it.
    ASSERT_TRUE(AuPremierPlan(El(kLibWord)));
    ASSERT_TRUE(CliquerEn(Centre(RectangleEcran(El(kLibWord))), true));
    // Two steps from 2 lead through 3 to 4. A second click that was lost would leave 3, "moyen",
    // and the wait would run out. The delay is doubled because there are two changes to get
    // through.
    EXPECT_TRUE(
        Attendre([&] { return Texte(El(kLibWord)) == L"Word - très élevé !"; }, 2 * kDelai));
    EXPECT_EQ(LireDword(Cle("12.0", "Word"), "VBAWarnings"), 4u);
    Fermer();
}

// Every click refreshes the window; the version label is made afresh each time,
// one heading under the version's line or, for a version outside the table,
// the heading alone.
TEST_F(Office, EnteteRefaitAChaqueClic) {
    // 13 and 17 are both outside the table, one between known versions and one after them; the
    // levels still work there, in the key named by cle.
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
            // Compared in full, so a heading added to the previous text instead of replacing it
            // would make the label longer and fail at the first click. Word starts at 2, so three
            // clicks give 3, 4 and 1.
            EXPECT_EQ(Texte(El(kLibOff)), c.libOff) << niveau;
        }
        Fermer();
    }
}

// First what the label shows for each form of Enabled, then the switch, then a settings key with
// restricted access. A value that cannot be read as the number 0, such as "abc" or a binary one,
// counts as enabled.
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
        // A number stored as such is read as a number, as the host reads it.
        {"dword 0", REG_DWORD, Dword(0), L"WSH est désactivé"},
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
        // The colour follows from the text, green for enabled and red for disabled, so the table
        // does not have to repeat it.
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
        // Declared inside the loop so that its lifetime ends with the iteration, after Fermer, and
        // the next access right starts from an unlocked key.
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
        // An optional, so that the lock can be dropped with reset() in the middle of the case
        // while the window stays open.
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

// The host as it applies to this user: the machine's Enabled read as a number
// (text or REG_DWORD), the user's own Enabled unless IgnoreUserSettings is 1.
// One click from each state: off writes Enabled 0 and the lock, on writes 1 and
// removes the lock, and the label then shows what the registry gives.
TEST_F(Office, EtatCommeLHoteLAppliqueEtUnClicDepuisChacun) {
    const std::string cle = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";
    struct Valeur {
        DWORD type;
        std::string octets;  // empty: absent
    };
    const Valeur absente{REG_SZ, ""};
    // Last row, traced: the machine has 0 and the lock, so it shows disabled. The click writes 1
    // and removes the lock, but without the lock the user's own 0 is heard again, and the label
    // still says disabled. The text after a click is therefore not simply the opposite of the one
    // before.
    struct Cas {
        const char* nom;
        Valeur enabled, ignorer, utilisateur;
        const wchar_t* texte;
        const char *enabledApres, *ignorerApres;  // "" absent
        const wchar_t* texteApres;
    } const cas[] = {
        {"dword 0",
         {REG_DWORD, Dword(0)},
         absente,
         absente,
         L"WSH est désactivé",
         "1",
         "",
         L"WSH est activé"},
        {"dword 1",
         {REG_DWORD, Dword(1)},
         absente,
         absente,
         L"WSH est activé",
         "0",
         "1",
         L"WSH est désactivé"},
        {"binaire",
         {REG_BINARY, Dword(0)},
         absente,
         absente,
         L"WSH est activé",
         "0",
         "1",
         L"WSH est désactivé"},
        // Switched off by an older version: the user's own 1 wins, until a click.
        {"0, l'utilisateur à 1",
         {REG_SZ, Sz("0")},
         absente,
         {REG_DWORD, Dword(1)},
         L"WSH est activé",
         "0",
         "1",
         L"WSH est désactivé"},
        {"0 verrouillé, l'utilisateur à 1",
         {REG_SZ, Sz("0")},
         {REG_SZ, Sz("1")},
         {REG_SZ, Sz("1")},
         L"WSH est désactivé",
         "1",
         "",
         L"WSH est activé"},
        {"verrou dword",
         {REG_DWORD, Dword(0)},
         {REG_DWORD, Dword(1)},
         {REG_DWORD, Dword(1)},
         L"WSH est désactivé",
         "1",
         "",
         L"WSH est activé"},
        // Neither 0 nor 1: the user may still be heard.
        {"verrou 2",
         {REG_DWORD, Dword(0)},
         {REG_DWORD, Dword(2)},
         {REG_DWORD, Dword(1)},
         L"WSH est activé",
         "0",
         "1",
         L"WSH est désactivé"},
        // The user's own 0: off for him, whatever the machine; the click still
        // switches the machine.
        {"1, l'utilisateur à 0",
         {REG_SZ, Sz("1")},
         absente,
         {REG_SZ, Sz("0")},
         L"WSH est désactivé",
         "0",
         "1",
         L"WSH est désactivé"},
        {"1 verrouillé, l'utilisateur à 0",
         {REG_SZ, Sz("1")},
         {REG_SZ, Sz("1")},
         {REG_DWORD, Dword(0)},
         L"WSH est activé",
         "0",
         "1",
         L"WSH est désactivé"},
        {"0 verrouillé, l'utilisateur à 0",
         {REG_SZ, Sz("0")},
         {REG_SZ, Sz("1")},
         {REG_DWORD, Dword(0)},
         L"WSH est désactivé",
         "1",
         "",
         L"WSH est désactivé"},
    };
    // Erasing matters as much as writing: the three values are set in every case, so nothing the
    // previous case or its click wrote, such as the lock, carries over.
    auto poser = [](ValeurTemporaire& t, const Valeur& v) {
        if (v.octets.empty()) {
            t.Effacer();
        } else {
            t.Ecrire(v.type, v.octets);
        }
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        poser(wsh_, c.enabled);
        poser(ignorer_, c.ignorer);
        poser(wshUtilisateur_, c.utilisateur);
        ASSERT_NE(Ouvrir(), nullptr);
        EXPECT_EQ(Texte(El(kEtatWSH)), c.texte);
        const bool active = std::wstring(c.texte) == L"WSH est activé";
        EXPECT_EQ(Encre(kEtatWSH), active ? RGB(0, 128, 0) : RGB(192, 0, 0));

        Cliquer(El(kChangeWSH));
        // The two values and the label change at different moments, so the wait ends when the
        // three hold together. Looking at Enabled alone could succeed before the lock has been
        // written or removed.
        auto tenu = [&] {
            return TexteDe(HKEY_LOCAL_MACHINE, cle, "Enabled") == c.enabledApres &&
                   TexteDe(HKEY_LOCAL_MACHINE, cle, "IgnoreUserSettings") == c.ignorerApres &&
                   Texte(El(kEtatWSH)) == c.texteApres;
        };
        EXPECT_TRUE(Attendre(tenu, kDelai));
        // The same three checks as in tenu, one by one, so that after a timeout the failure
        // message says which of them differs and what it held.
        EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, cle, "Enabled"), c.enabledApres);
        EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, cle, "IgnoreUserSettings"), c.ignorerApres);
        EXPECT_EQ(Texte(El(kEtatWSH)), c.texteApres);
        const bool activeApres = std::wstring(c.texteApres) == L"WSH est activé";
        EXPECT_EQ(Encre(kEtatWSH), activeApres ? RGB(0, 128, 0) : RGB(192, 0, 0));
        Fermer();
    }
}

// The message font at a DPI, as the settings window makes it.
int Largeur(const std::wstring& texte, int dpi) {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
    HDC dc = GetDC(nullptr);
    // lfHeight is given in pixels for the screen's own DPI and is rescaled to the one asked for:
    // on a 96 dpi screen, -12 becomes -18 for 144. This lets both sizes be measured without
    // changing the display settings.
    m.lfMessageFont.lfHeight = MulDiv(m.lfMessageFont.lfHeight, dpi, GetDeviceCaps(dc, LOGPIXELSY));
    HFONT police = CreateFontIndirectW(&m.lfMessageFont);
    HGDIOBJ ancienne = SelectObject(dc, police);
    SIZE taille{};
    GetTextExtentPoint32W(dc, texte.c_str(), static_cast<int>(texte.size()), &taille);
    // The font has to leave the device context before it is deleted, as GDI does not allow
    // deleting an object that is still selected.
    SelectObject(dc, ancienne);
    DeleteObject(police);
    ReleaseDC(nullptr, dc);
    return taille.cx;
}

// What the new labels may show fits inside their border at 96 and 144 dpi.
TEST_F(Office, TextesNouveauxTiennentDansLeurLibelle) {
    std::vector<std::pair<std::wstring, int>> textes;  // text, label width in twips
    for (const char* app : kApplications)
        textes.emplace_back(std::wstring(app, app + strlen(app)) + L" (stratégie)", 1815);
    for (const wchar_t* etat : {L"bloquées", L"autorisées", L"?"}) {
        const std::wstring texte = std::wstring(L"Macros d'Internet : ") + etat;
        textes.emplace_back(texte, 3615);
        textes.emplace_back(texte + L" (stratégie)", 3615);
    }
    for (const int dpi : {96, 144}) {
        for (const auto& [texte, twips] : textes) {
            SCOPED_TRACE(testing::Message() << dpi);
            // The label's width in pixels less one for the border on each side: 1815 twips at 96
            // dpi are 121 pixels, which leaves 119 for the text, and 3615 twips are 241, which
            // leaves 239.
            EXPECT_LE(Largeur(texte, dpi), MulDiv(twips, dpi, 1440) - 2) << texte.c_str();
        }
    }
}

// A level a policy sets (the machine's first, then the user's) is the one
// shown, marked; a real click on it runs nothing and the label stays.
TEST_F(Office, NiveauImposeParStrategie) {
    Version("Excel.Application.16");
    // The user's own level is 2 for the five, so a label that shows anything else owes it to a
    // policy, and a click that gets through is seen as a 3.
    for (const char* app : kApplications) Poser("16.0", app, "VBAWarnings", REG_DWORD, Dword(2));
    PoserSous(HKEY_CURRENT_USER, CleStrategie("16.0", "Word"), "VBAWarnings", REG_DWORD, Dword(4));
    PoserSous(HKEY_LOCAL_MACHINE, CleStrategie("16.0", "Excel"), "VBAWarnings", REG_DWORD,
              Dword(1));
    // Excel has a policy in both roots with different levels. The label must take the colour of
    // the machine's 1, RGB(224, 34, 0), and not that of the user's 4.
    PoserSous(HKEY_CURRENT_USER, CleStrategie("16.0", "Excel"), "VBAWarnings", REG_DWORD, Dword(4));
    PoserSous(HKEY_LOCAL_MACHINE, CleStrategie("16.0", "Access"), "VBAWarnings", REG_DWORD,
              Dword(3));
    // Of a type Office does not read: no policy.
    PoserSous(HKEY_LOCAL_MACHINE, CleStrategie("16.0", "PowerPoint"), "VBAWarnings", REG_BINARY,
              Dword(4));
    struct Cas {
        int id;
        const char* app;
        const wchar_t* texte;
        COLORREF fond;
    } const cas[] = {
        {kLibWord, "Word", L"Word (stratégie)", RGB(0, 192, 0)},
        {kLibExcel, "Excel", L"Excel (stratégie)", RGB(224, 34, 0)},
        {kLibAccess, "Access", L"Access (stratégie)", RGB(240, 128, 0)},
        {kLibPowerPoint, "PowerPoint", L"PowerPoint - élevé !", RGB(0, 128, 0)},
        {kLibPublisher, "Publisher", L"Publisher - élevé !", RGB(0, 128, 0)},
    };
    ASSERT_NE(Ouvrir(), nullptr);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.app);
        EXPECT_EQ(Texte(El(c.id)), c.texte);
        EXPECT_EQ(Fond(c.id), c.fond);
    }
    EcarterSouris();
    Capturer(config_, "reglages-office-strategie");
    // The whole text and the key that imposes it, in the tip of the label.
    const std::pair<int, const wchar_t*> bulles[] = {
        {kLibWord,
         L"Word - très élevé ! (stratégie)\r\n"
         L"HKCU\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        {kLibExcel,
         L"Excel - très faible ! (stratégie)\r\n"
         L"HKLM\\Software\\Policies\\Microsoft\\Office\\16.0\\Excel\\Security"},
    };
    for (const auto& [id, texte] : bulles) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(AuPremierPlan(config_));
        // The mouse is taken away first so that it enters the label anew, which is what brings up
        // the tip, and so that the tip of the previous label is not still showing.
        EcarterSouris();
        ASSERT_TRUE(AmenerSouris(Centre(RectangleEcran(El(id)))));
        EXPECT_TRUE(Attendre([&] { return Texte(Bulle()) == texte; }, 5000))
            << Texte(Bulle()).c_str();
    }
    EcarterSouris();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.app);
        // Taken from the expected text: the labels marked as imposed must keep their text, the two
        // others must move on by one level.
        const bool impose = std::wstring(c.texte).ends_with(L"(stratégie)");
        Cliquer(El(c.id));
        if (impose) {
            // The click refreshes all the same: long enough for a reg to have run.
            Sleep(1500);
            EXPECT_EQ(Texte(El(c.id)), c.texte);
        } else {
            EXPECT_TRUE(Attendre([&] { return Texte(El(c.id)) != c.texte; }, kDelai));
        }
        // An imposed application keeps the user's own 2 in the registry: the click neither writes
        // the policy's level there nor steps the hidden value.
        EXPECT_EQ(LireDword(Cle("16.0", c.app), "VBAWarnings"), impose ? 2u : 3u);
    }
    Fermer();
}

std::string LireDwordSous(HKEY racine, const std::string& cle, const char* nom) {
    DWORD v = 0, taille = 4, type = 0;
    HKEY k = nullptr;
    // Stays "-" when the key or the value is missing, or when the value does not fit in four
    // bytes. A value of another type that does fit gives "?", so no number can be mistaken for
    // either case.
    std::string lu = "-";
    if (RegOpenKeyExA(racine, cle.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS &&
        RegQueryValueExA(k, nom, nullptr, &type, reinterpret_cast<BYTE*>(&v), &taille) ==
            ERROR_SUCCESS)
        lu = type == REG_DWORD ? std::to_string(v) : "?";
    if (k != nullptr) RegCloseKey(k);
    return lu;
}

constexpr char kBlocageInternet[] = "blockcontentexecutionfrominternet";

// The five applications' internet block, as "1", "0", "-" (absent) or "?".
bool Cinq(const char* attendu) {
    // True when the five agree with attendu. A mixed state, such as one "1" and four "-", is false
    // for "1" and for "0" alike, so it cannot pass for a finished change.
    for (const char* app : kApplications)
        if (LireDwordSous(HKEY_CURRENT_USER,
                          std::string("SOFTWARE\\Microsoft\\Office\\16.0\\") + app + "\\Security",
                          kBlocageInternet) != attendu)
            return false;
    return true;
}

// Office 2016 and later: one label blocks or lets through the macros of files
// from the internet for the five applications; not there before.
TEST_F(Office, MacrosDInternetPourLesCinq) {
    for (const char* curVer :
         {"Excel.Application.12", "Excel.Application.14", "Excel.Application.15"}) {
        SCOPED_TRACE(curVer);
        Version(curVer);
        ASSERT_NE(Ouvrir(), nullptr);
        // Shows that the frame itself is there, so the internet label is hidden on its own account
        // and not along with everything around it.
        EXPECT_TRUE(IsWindowVisible(El(kLibWord)));
        EXPECT_FALSE(IsWindowVisible(El(kLibInternet)));
        Fermer();
    }

    Version("Excel.Application.16");
    for (const char* app : kApplications) Poser("16.0", app, "VBAWarnings", REG_DWORD, Dword(2));
    // One application blocks and the four others have no value: the five disagree, which is what
    // makes the label show "?".
    Poser("16.0", "Access", kBlocageInternet, REG_DWORD, Dword(1));
    ASSERT_NE(Ouvrir(), nullptr);
    HWND internet = El(kLibInternet);
    ASSERT_TRUE(IsWindowVisible(internet));
    EXPECT_EQ(Texte(internet), L"Macros d'Internet : ?");
    EXPECT_EQ(Fond(kLibInternet), RGB(64, 128, 128));
    // From the mixed state the first click blocks for the five, and the next ones go back and
    // forth. The last step leaves 1 everywhere, which the policy part below relies on when it
    // expects Cinq("1").
    const struct {
        const char* valeur;
        const wchar_t* texte;
        COLORREF fond;
    } pas[] = {
        {"1", L"Macros d'Internet : bloquées", RGB(0, 128, 0)},
        {"0", L"Macros d'Internet : autorisées", RGB(224, 34, 0)},
        {"1", L"Macros d'Internet : bloquées", RGB(0, 128, 0)},
    };
    for (const auto& p : pas) {
        SCOPED_TRACE(p.valeur);
        Cliquer(internet);
        EXPECT_TRUE(Attendre([&] { return Texte(internet) == p.texte; }, kDelai));
        EXPECT_TRUE(Cinq(p.valeur));
        EXPECT_EQ(Fond(kLibInternet), p.fond);
    }
    EXPECT_EQ(Texte(El(kLibWord)), L"Word - élevé !") << "the levels are left as they are";
    EcarterSouris();
    Capturer(config_, "reglages-office-16");
    Fermer();

    // A policy for one: imposed, the click writes nothing.
    PoserSous(HKEY_LOCAL_MACHINE, CleStrategie("16.0", "Excel"), kBlocageInternet, REG_DWORD,
              Dword(0));
    ASSERT_NE(Ouvrir(), nullptr);
    // The window was closed and opened again, so the former handle is no longer valid.
    internet = El(kLibInternet);
    EXPECT_EQ(Texte(internet), L"Macros d'Internet : autorisées (stratégie)");
    Cliquer(internet);
    Sleep(1500);
    EXPECT_EQ(Texte(internet), L"Macros d'Internet : autorisées (stratégie)");
    EXPECT_TRUE(Cinq("1"));
    Fermer();
}

// Each reg the program starts held still a while, as on a busy machine: the
// window answers all along (within 100 ms), the control says it is at work
// and a second click on it does nothing; once the last reg is done, the label
// shows what the registry holds. Closed while reg works, the program lets it
// finish, then ends.
TEST_F(Office, RegLentLaFenetreRepondEtIgnoreLeSecondClic) {
    const std::string cleWsh = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";
    auto enabled = [&] { return TexteDe(HKEY_LOCAL_MACHINE, cleWsh, "Enabled"); };
    // A known start for the script host: enabled, no lock, no value of the user's own. One click
    // must then write both Enabled and the lock, the two runs of reg counted in the table below.
    wsh_.Ecrire(REG_SZ, Sz("1"));
    ignorer_.Effacer();
    wshUtilisateur_.Effacer();
    Version("Excel.Application.16");
    for (const char* app : kApplications) {
        Poser("16.0", app, "VBAWarnings", REG_DWORD, Dword(2));
        // Present and 0 for the five, so the label starts at "autorisées" and one click writes 1
        // five times, one reg for each application.
        Poser("16.0", app, kBlocageInternet, REG_DWORD, Dword(0));
    }
    struct Cas {
        const char* nom;
        int id;
        bool desactive;  // the control greyed while at work
        int regs;        // one click's reg runs (Enabled and the lock, here)
        std::function<bool()> fait;
    } const cas[] = {
        {"script host", kChangeWSH, true, 2,
         [&] {
             return enabled() == "0" && Texte(El(kEtatWSH)) == L"WSH est désactivé" &&
                    Texte(El(kChangeWSH)) == L"MODIFIER" && IsWindowEnabled(El(kChangeWSH));
         }},
        {"internet macros", kLibInternet, false, 5,
         [&] { return Cinq("1") && Texte(El(kLibInternet)) == L"Macros d'Internet : bloquées"; }},
    };
    ASSERT_NE(Ouvrir(), nullptr);
    ASSERT_EQ(Texte(El(kEtatWSH)), L"WSH est activé");
    ASSERT_EQ(Texte(El(kLibInternet)), L"Macros d'Internet : autorisées");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Created anew for each control, so that Retenus counts the runs of this click alone.
        const RegRetenu retenu(p_.pid, 1500);
        const SondeReponse sonde(config_);
        ASSERT_TRUE(Cliquer(El(c.id)));
        // The checks on "…" make sense while reg is at work, so the first run must have been
        // caught before they are made.
        ASSERT_TRUE(Attendre([&] { return retenu.Retenus() >= 1; }, kDelai));
        EXPECT_EQ(Texte(El(c.id)), L"…");
        EXPECT_EQ(IsWindowEnabled(El(c.id)) == FALSE, c.desactive);
        ASSERT_TRUE(Cliquer(El(c.id)));
        EXPECT_EQ(Texte(El(c.id)), L"…") << "clicked again while at work";
        // The five runs are each held for a while; at 1500 apiece they add up to 7500 if they
        // follow one another, hence a longer limit than for a single change.
        EXPECT_TRUE(Attendre(c.fait, 3 * kDelai));
        // A click kept for later would start reg again by now.
        Sleep(2000);
        EXPECT_TRUE(c.fait());
        EXPECT_EQ(retenu.Retenus(), c.regs) << "the second click ran nothing";
        // Without enough questions, the zero expected below would prove nothing, since a probe
        // that asked nothing has nothing unanswered either.
        EXPECT_GT(sonde.Questions(), 50);
        EXPECT_EQ(sonde.SansReponse(), 0)
            << sonde.SansReponse() << " of " << sonde.Questions() << " unanswered within 100 ms";
        std::printf("%s: %d questions, the longest answered in %lu ms\n", c.nom, sonde.Questions(),
                    sonde.PlusLongue());
    }

    const RegRetenu retenu(p_.pid, 1500);
    ASSERT_TRUE(Cliquer(El(kChangeWSH)));
    // The window is closed once reg has been caught at work; closing earlier would test an
    // ordinary exit.
    ASSERT_TRUE(Attendre([&] { return retenu.Retenus() >= 1; }, kDelai));
    PostMessageW(config_, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
    p_ = Processus();
    // The loop left Enabled at "0" with the lock, so this click switches back on. The program has
    // ended by now, so the value is final and is read without a wait.
    EXPECT_EQ(enabled(), "1") << "the switch was let finish";
}

}  // namespace
}  // namespace veldorin::test
