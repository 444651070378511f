// What the machine's policy does to a run, set as the Group Policy client
// writes it (HKLM\Software\Policies\VELDORIN, REG_DWORD and REG_SZ values,
// ListeBlanche values named by their data, or 1, 2, 3... as older templates
// wrote them), the program started for real.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "interception/elements_splash.h"
#include "policy/policy.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "system/script_types.h"
#include "system/sha256.h"
#include "ui/layout_win.h"

namespace veldorin::test {
namespace {

constexpr char kCommande[] = "VBSFile\\Shell\\Open\\Command";

std::string Sz(const std::string& s) {
    return s + '\0';
}

// The policy key, gone before and after: every other suite runs without it.
class CleStrategie {
  public:
    CleStrategie() { Effacer(); }
    ~CleStrategie() { Effacer(); }
    CleStrategie(const CleStrategie&) = delete;
    CleStrategie& operator=(const CleStrategie&) = delete;

    void Dword(const wchar_t* nom, DWORD n) { Poser(kCleStrategie, nom, REG_DWORD, &n, sizeof n); }
    void Texte(const wchar_t* nom, const std::wstring& t, DWORD type = REG_SZ) {
        Poser(kCleStrategie, nom, type, t.c_str(),
              static_cast<DWORD>((t.size() + 1) * sizeof(wchar_t)));
    }
    // The list policy's n-th entry.
    void Entree(int n, const std::string& chemin, DWORD type = REG_SZ) {
        const std::wstring t = Large(chemin);
        Poser(std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche,
              std::to_wstring(n).c_str(), type, t.c_str(),
              static_cast<DWORD>((t.size() + 1) * sizeof(wchar_t)));
    }
    // A list policy's entry as the templates have it written: named by its data.
    void Nommee(const std::string& donnee, DWORD type = REG_EXPAND_SZ) {
        NommeeAutrement(donnee, donnee, type);
    }
    // A value whose name is not its data: by hand, or forged.
    void NommeeAutrement(const std::string& nom, const std::string& donnee,
                         DWORD type = REG_EXPAND_SZ) {
        const std::wstring t = Large(donnee);
        Poser(std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche, Large(nom).c_str(), type,
              t.c_str(), static_cast<DWORD>((t.size() + 1) * sizeof(wchar_t)));
    }
    void Effacer() {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Policies", 0,
                          KEY_ALL_ACCESS | KEY_WOW64_64KEY, &parent) != ERROR_SUCCESS)
            return;
        RegDeleteTreeW(parent, L"VELDORIN");
        RegCloseKey(parent);
    }

  private:
    static void Poser(const std::wstring& cle, const wchar_t* nom, DWORD type, const void* octets,
                      DWORD taille) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, cle.c_str(), 0, nullptr, 0,
                                  KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(k, nom, 0, type, static_cast<const BYTE*>(octets), taille),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
};

class EffetsStrategie : public testing::Test {
  protected:
    void SetUp() override {
        // As on every Windows: the ProgramData folder is there.
        CreateDirectoryA((dossier_ + "\\data").c_str(), nullptr);
        commande_.Ecrire(REG_EXPAND_SZ, Sz(kCommandeWindows));
        EcrireFichier(inst_.liste, "");
        EcrireFichier(script_, ScriptVbs(marqueur_));
    }
    // Runs the program on the script, which audit or a listing lets run: it
    // ends by itself, no banner ever shows, and the script ran.
    void LanceSansBandeau() {
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst_.exe, script_);
        bool banniere = false;
        while (WaitForSingleObject(p.handle.get(), 10) == WAIT_TIMEOUT && !banniere)
            banniere = FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH) != nullptr;
        EXPECT_FALSE(banniere) << "no banner";
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_TRUE(AttendreFichier(marqueur_, kGrace * 4)) << "the script ran";
    }
    // Runs the program on the script, which it blocks: the banner shows and
    // the script does not run.
    void Bloque() {
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst_.exe, script_);
        EXPECT_NE(AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai), nullptr) << "banner";
        Terminer(p);
        EXPECT_FALSE(ScriptLance(p, marqueur_)) << "the script did not run";
    }
    std::string Journal() {
        std::string octets;
        LireFichier(dossier_ + "\\data\\VELDORIN\\journal.txt", octets);
        return octets;
    }

    std::string dossier_ = NouveauDossier();
    VariableTemporaire programData_{"ProgramData", dossier_ + "\\data"};
    Installation inst_ = Installer(dossier_ + "\\Programme");
    std::string script_ = dossier_ + "\\Mes Scripts\\hors liste.vbs";
    std::string marqueur_ = dossier_ + "\\marqueur.txt";
    CleStrategie strategie_;
    ValeurTemporaire commande_{HKEY_CLASSES_ROOT, kCommande, ""};
};

TEST_F(EffetsStrategie, AuditLanceSansBandeauEtNoteCeQuiAuraitEteBloque) {
    strategie_.Dword(kValeurMode, 1);
    LanceSansBandeau();
    std::string journal = Journal();
    EXPECT_NE(journal.find("\t1002\t"), std::string::npos) << journal;
    EXPECT_NE(journal.find("absent de la liste blanche"), std::string::npos) << journal;
    EXPECT_NE(journal.find("\\\\Mes Scripts\\\\hors liste.vbs"), std::string::npos) << journal;
    // Never recorded as a listed script's run.
    EXPECT_EQ(journal.find("\t1100\t"), std::string::npos) << journal;

    // A list that cannot be read runs it too, and says so.
    DeleteFileA(inst_.liste.c_str());
    ASSERT_TRUE(CreateDirectoryA(inst_.liste.c_str(), nullptr));
    LanceSansBandeau();
    journal = Journal();
    EXPECT_NE(journal.find("liste blanche illisible"), std::string::npos) << journal;
    RemoveDirectoryA(inst_.liste.c_str());

    // Back in enforce mode the same script is blocked.
    EcrireFichier(inst_.liste, "");
    strategie_.Dword(kValeurMode, 0);
    Bloque();
}

TEST_F(EffetsStrategie, UneEntreeDeLaStrategieAutoriseAvecUnFichierVide) {
    Bloque();
    strategie_.Entree(1, dossier_ + "\\Autre\\autre.vbs");
    strategie_.Entree(2, script_);
    LanceSansBandeau();
    const std::string journal = Journal();
    EXPECT_NE(journal.find("\t1100\t"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("\t1002\t"), std::string::npos) << journal;

    // Expanded as the system expands it, in a value of either text type.
    strategie_.Effacer();
    const VariableTemporaire variable("VELDORIN_TEST_DOSSIER", dossier_);
    strategie_.Entree(1, "%VELDORIN_TEST_DOSSIER%\\Mes Scripts\\hors liste.vbs", REG_EXPAND_SZ);
    LanceSansBandeau();
}

// A value's data means what a line of the file means: a pinned one allows
// the content pinned only; a changed one is blocked and recorded with both
// hashes, or in audit mode run and recorded as what would have been blocked.
TEST_F(EffetsStrategie, UneEntreeEpingleeDeLaStrategieNeLanceQueSonContenu) {
    const std::string contenu = ScriptVbs(marqueur_);
    const std::string ligne = "\"" + script_ + "\" sha256=" + Sha256Hexa(contenu);
    for (const bool nommee : {true, false}) {
        SCOPED_TRACE(nommee ? "named by its data" : "numbered");
        strategie_.Effacer();
        DeleteFileA((dossier_ + "\\data\\VELDORIN\\journal.txt").c_str());
        EcrireFichier(script_, contenu);
        if (nommee) {
            strategie_.Nommee(ligne);
        } else {
            strategie_.Entree(1, dossier_ + "\\Autre\\autre.vbs");
            strategie_.Entree(2, ligne);
        }
        LanceSansBandeau();
        EXPECT_NE(Journal().find("\t1100\t"), std::string::npos) << Journal();

        const std::string change = contenu + "'";
        EcrireFichier(script_, change);
        const std::string pourquoi =
            "SHA-256 épinglé " + Sha256Hexa(contenu) + ", trouvé " + Sha256Hexa(change);
        DeleteFileA(marqueur_.c_str());
        {
            const Processus p = Lancer(inst_.exe, script_);
            EXPECT_NE(AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai), nullptr) << "banner";
            // Recorded while the banner shows.
            EXPECT_TRUE(
                Attendre([&] { return Journal().find("\t1003\t") != std::string::npos; }, kDelai))
                << Journal();
            Terminer(p);
        }
        EXPECT_FALSE(AttendreFichier(marqueur_, kGrace)) << "the changed script did not run";
        std::string journal = Journal();
        EXPECT_NE(journal.find(pourquoi), std::string::npos) << journal;

        strategie_.Dword(kValeurMode, 1);
        LanceSansBandeau();
        journal = Journal();
        EXPECT_NE(journal.find("\t1002\t"), std::string::npos) << journal;
        EXPECT_NE(journal.rfind(pourquoi), journal.find(pourquoi)) << "the audit's line says why";
    }
}

// A value named as the script allows it only by its data: a name alone, in
// any of the script's forms, is nothing; the whole list then decides, and a
// numbered value still allows.
TEST_F(EffetsStrategie, UnNomDeValeurSeulNAutoriseRien) {
    const std::string autre = dossier_ + "\\Autre\\autre.vbs";
    for (const std::string& nom : {script_, "\"" + script_ + "\""}) {
        SCOPED_TRACE(nom);
        strategie_.Effacer();
        strategie_.NommeeAutrement(nom, autre);
        Bloque();
        strategie_.Entree(7, script_);
        LanceSansBandeau();
    }
}

TEST_F(EffetsStrategie, IgnorerListeLocaleNeCompteQueLaStrategie) {
    EcrireFichier(inst_.liste, "\"" + script_ + "\"\r\n");
    LanceSansBandeau();
    strategie_.Dword(kValeurIgnorerListeLocale, 1);
    strategie_.Entree(1, dossier_ + "\\Autre\\autre.vbs");
    Bloque();
    strategie_.Entree(2, script_);
    LanceSansBandeau();

    // No list file is then no first run for a script: the policy decides,
    // and nothing is made.
    DeleteFileA(inst_.liste.c_str());
    LanceSansBandeau();
    EXPECT_FALSE(Existe(inst_.liste));
}

// An Intune or Configuration Manager detection rule tells auditing machines
// from enforcing ones by /verifier's bit 8, above the eight types' bits.
TEST_F(EffetsStrategie, VerifierAjouteLeBitDuModeAudit) {
    const auto verifier = [&] {
        const Processus p = Lancer(inst_.exe, "/verifier");
        return AttendreFin(p, kDelai);
    };
    const DWORD avant = verifier();
    EXPECT_EQ(avant & 256u, 0u) << avant;
    strategie_.Dword(kValeurMode, 1);
    EXPECT_EQ(verifier(), avant | 256u);
    strategie_.Dword(kValeurMode, 7);  // out of range: enforce
    EXPECT_EQ(verifier(), avant);
    strategie_.Dword(kValeurMode, 0);
    EXPECT_EQ(verifier(), avant);
}

// Values of a wrong type or out of range are as if absent: enforce mode, the
// file's list, no policy entry.
TEST_F(EffetsStrategie, MauvaisesValeursIgnorees) {
    strategie_.Dword(kValeurMode, 7);
    Bloque();
    strategie_.Texte(kValeurMode, L"1");
    Bloque();
    strategie_.Effacer();
    const std::wstring chemin = Large(script_);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                              (std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche).c_str(),
                              0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(k, L"1", 0, REG_BINARY, reinterpret_cast<const BYTE*>(chemin.c_str()),
                   static_cast<DWORD>((chemin.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    Bloque();
    strategie_.Effacer();
    EcrireFichier(inst_.liste, "\"" + script_ + "\"\r\n");
    strategie_.Texte(kValeurIgnorerListeLocale, L"1");
    LanceSansBandeau();
}

// ---- The banner's line.

constexpr COLORREF kCarte = RGB(255, 246, 232);

bool Encre(COLORREF c) {
    return std::abs(GetRValue(c) - GetRValue(kCarte)) + std::abs(GetGValue(c) - GetGValue(kCarte)) +
               std::abs(GetBValue(c) - GetBValue(kCarte)) >
           60;
}

// The text as a static label with an end ellipsis draws it, at that size, in
// the message font at 96 DPI: where it leaves ink.
std::vector<bool> Rendu(const std::wstring& texte, int cx, int cy, bool ellipse = true) {
    HDC ecran = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(ecran);
    HBITMAP bitmap = CreateCompatibleBitmap(ecran, cx, cy);
    HGDIOBJ ancienne = SelectObject(dc, bitmap);
    const Police police = PoliceMessage(96);
    HGDIOBJ anciennePolice = SelectObject(dc, police.get());
    RECT r{0, 0, cx, cy};
    HBRUSH fond = CreateSolidBrush(kCarte);
    FillRect(dc, &r, fond);
    DeleteObject(fond);
    SetTextColor(dc, RGB(128, 0, 0));
    SetBkColor(dc, kCarte);
    std::wstring copie = texte;
    DrawTextW(dc, copie.data(), static_cast<int>(copie.size()), &r,
              DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                  (ellipse ? DT_END_ELLIPSIS : 0));
    std::vector<bool> encre(static_cast<size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            encre[static_cast<size_t>(y) * cx + x] = Encre(GetPixel(dc, x, y));
    SelectObject(dc, anciennePolice);
    SelectObject(dc, ancienne);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, ecran);
    return encre;
}

// Share of the pixels where both leave ink or both leave none, from column
// `depuis` of rows `cx` wide.
double Accord(const std::vector<bool>& a, const std::vector<bool>& b, int cx = 1, int depuis = 0) {
    size_t pareils = 0, vus = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (static_cast<int>(i % cx) < depuis) continue;
        ++vus;
        pareils += a[i] == b[i];
    }
    return vus == 0 ? 0 : static_cast<double>(pareils) / vus;
}

std::vector<bool> EncreALEcran(const Image& image) {
    std::vector<bool> encre(image.pixels.size());
    for (size_t i = 0; i < encre.size(); ++i) encre[i] = Encre(image.pixels[i]);
    return encre;
}

// The banner of a blocked run: its picture on screen and its line's place.
struct Vu {
    Image banniere;
    RECT rectBanniere{}, rectLigne{};
    bool ligneVisible = false;
    std::wstring texte;
    Image ligne;
};

Vu Voir(const std::string& exe, const std::string& script) {
    Vu vu;
    const Processus p = Lancer(exe, script);
    HWND b = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return vu;
    HWND ligne = GetDlgItem(b, ids::kMessage);
    Attendre([&] { return GetForegroundWindow() == b; }, kDelai);
    Repeindre(b);
    Sleep(300);
    vu.rectBanniere = RectangleEcran(b);
    vu.banniere = LireEcran(vu.rectBanniere);
    vu.ligneVisible = ligne != nullptr && IsWindowVisible(ligne);
    if (ligne != nullptr) {
        vu.rectLigne = RectangleEcran(ligne);
        vu.texte = Texte(ligne);
        vu.ligne = LireEcran(vu.rectLigne);
    }
    Capturer(b, "bandeau_strategie");
    Terminer(p);
    return vu;
}

TEST_F(EffetsStrategie, LigneDuBandeauMontreeEtCoupee) {
    const Vu sans = Voir(inst_.exe, script_);
    EXPECT_FALSE(sans.ligneVisible);
    ASSERT_GT(sans.ligne.cx, 0);
    // Its place is free on the picture: the card's colour only.
    for (const COLORREF c : sans.ligne.pixels) ASSERT_EQ(c, kCarte);

    const std::wstring court = L"Assistance : poste 4242, aide.exemple.fr";
    strategie_.Texte(kValeurMessageBandeau, court);
    const Vu avec = Voir(inst_.exe, script_);
    EXPECT_TRUE(avec.ligneVisible);
    EXPECT_EQ(avec.texte, court);
    const int cx = avec.ligne.cx, cy = avec.ligne.cy;
    EXPECT_GT(Accord(EncreALEcran(avec.ligne), Rendu(court, cx, cy)), 0.97);
    // A line that is not it would not pass.
    EXPECT_LT(Accord(EncreALEcran(avec.ligne), Rendu(L"Autre texte, ailleurs", cx, cy)), 0.97);
    // Nothing else of the banner moved.
    ASSERT_EQ(avec.banniere.pixels.size(), sans.banniere.pixels.size());
    const int dx = avec.rectLigne.left - avec.rectBanniere.left;
    const int dy = avec.rectLigne.top - avec.rectBanniere.top;
    int differents = 0;
    for (int y = 0; y < avec.banniere.cy; ++y)
        for (int x = 0; x < avec.banniere.cx; ++x) {
            const bool dansLaLigne = x >= dx && x < dx + cx && y >= dy && y < dy + cy;
            if (!dansLaLigne && avec.banniere(x, y) != sans.banniere(x, y)) ++differents;
        }
    EXPECT_EQ(differents, 0);

    // Longer than the policy allows: 199 characters and the ellipsis; and cut
    // again at the card's width, the ellipsis drawn at its end.
    std::wstring long_;
    for (int i = 0; long_.size() < 300; ++i)
        long_ += L"Appelez le 01 23 45 67 " + std::to_wstring(i) + L" ";
    strategie_.Texte(kValeurMessageBandeau, long_);
    const Vu coupe = Voir(inst_.exe, script_);
    EXPECT_TRUE(coupe.ligneVisible);
    EXPECT_EQ(coupe.texte, long_.substr(0, kLongueurMessageBandeau - 1) + L"\u2026");
    const std::vector<bool> ecran = EncreALEcran(coupe.ligne);
    EXPECT_GT(Accord(ecran, Rendu(coupe.texte, cx, cy)), 0.97);
    // Its last characters are the ellipsis, not the text clipped at the edge.
    const int fin = cx - 20;
    EXPECT_GT(Accord(ecran, Rendu(coupe.texte, cx, cy), cx, fin), 0.95);
    EXPECT_LT(Accord(ecran, Rendu(coupe.texte, cx, cy, false), cx, fin),
              Accord(ecran, Rendu(coupe.texte, cx, cy), cx, fin) - 0.03);
}

// ---- The Open verbs, which programs ask for by name (`wine start` does).

constexpr char kOuvrir2[] = "VBSFile\\Shell\\Open2\\Command";
constexpr char kOuvrirJs[] = "JSFile\\Shell\\Open\\Command";
const std::string kCommandeCScript = "%SystemRoot%\\System32\\CScript.exe \"%1\" %*";

// A value's type and bytes as the wide functions see them.
std::pair<DWORD, std::string> Brut(const std::string& cle, const wchar_t* nom = L"") {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, Large(cle).c_str(), 0, KEY_QUERY_VALUE, &k) !=
        ERROR_SUCCESS)
        return {0, "(absente)"};
    DWORD type = 0, taille = 0;
    RegQueryValueExW(k, nom, nullptr, &type, nullptr, &taille);
    std::string octets(taille, '\0');
    RegQueryValueExW(k, nom, nullptr, &type, reinterpret_cast<BYTE*>(octets.data()), &taille);
    RegCloseKey(k);
    octets.resize(taille);
    return {type, octets};
}

std::string Utf16(const std::string& ascii) {
    std::string o;
    for (const char c : ascii) o += {c, '\0'};
    return o + std::string(2, '\0');
}

class OuvrirProtege : public EffetsStrategie {
  protected:
    void SetUp() override {
        EffetsStrategie::SetUp();
        // Open by the console host, to tell its launch from the fixed host
        // line's; the JS one as a plain text, to be kept as one.
        commande_.Ecrire(REG_EXPAND_SZ, Sz(kCommandeCScript));
        ouvrir2_.Ecrire(REG_EXPAND_SZ, Sz(kCommandeWindows));
        js_.Ecrire(REG_SZ, Sz("C:\\windows\\system32\\wscript.exe \"%1\""));
        avant_ = {Brut(kCommande), Brut(kOuvrir2), Brut(kOuvrirJs)};
    }
    void TearDown() override {
        Jouer("/desinstaller /garder-liste");
        EffetsStrategie::TearDown();
    }
    DWORD Jouer(const std::string& texte) {
        const Processus p = Lancer(inst_.exe, texte);
        return AttendreFin(p, kDelai);
    }
    // `start` on the script, as a program asking the shell for "open" by
    // name: true when the banner showed (then closed), false when the script
    // ran; a run that did neither fails.
    bool StartMontreLeBandeau() {
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer("C:\\windows\\system32\\start.exe", "\"" + script_ + "\"");
        HWND banniere = nullptr;
        const bool fait = Attendre(
            [&] {
                banniere = FindWindowW(VELDORIN_CLASSE_SPLASH, nullptr);
                return (banniere != nullptr && IsWindowVisible(banniere)) || Existe(marqueur_);
            },
            kDelai);
        EXPECT_TRUE(fait) << "neither the banner nor the script";
        if (banniere == nullptr || !IsWindowVisible(banniere)) return false;
        PostMessageW(banniere, WM_CHAR, 27, 0);
        Attendre([&] { return !IsWindow(banniere); }, kDelai);
        EXPECT_FALSE(AttendreFichier(marqueur_, kGrace)) << "the script ran behind the banner";
        return true;
    }
    ValeurTemporaire ouvrir2_{HKEY_CLASSES_ROOT, kOuvrir2, ""};
    ValeurTemporaire js_{HKEY_CLASSES_ROOT, kOuvrirJs, ""};
    std::vector<std::pair<DWORD, std::string>> avant_;
};

TEST_F(OuvrirProtege, SansLaStrategieOuvrirLanceLeScript) {
    ASSERT_EQ(Jouer("/installer"), 0u);
    EXPECT_EQ(Brut(kCommande), avant_[0]) << "left as it was";
    EXPECT_FALSE(StartMontreLeBandeau());
}

TEST_F(OuvrirProtege, AvecLaStrategieStartMontreLeBandeauEtLaDesinstallationRemetTout) {
    strategie_.Dword(kValeurProtegerOuvrir, 1);
    ASSERT_EQ(Jouer("/installer"), 0u);
    const std::string crochet = "\"" + inst_.exe + "\" %1";
    for (const char* cle : {kCommande, kOuvrir2, kOuvrirJs}) {
        const auto [type, octets] = Brut(cle);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << cle;
        EXPECT_EQ(octets, Utf16(crochet)) << cle;
    }
    // Kept beside the hook, type and bytes.
    EXPECT_EQ(Brut("VBSFile\\Shell\\Warn", L"OuvrirOrigine"), avant_[0]);
    EXPECT_EQ(Brut("VBSFile\\Shell\\Warn", L"Ouvrir2Origine"), avant_[1]);
    EXPECT_EQ(Brut("JSFile\\Shell\\Warn", L"OuvrirOrigine"), avant_[2]);
    // A second installation (a repair) keeps what the first kept.
    ASSERT_EQ(Jouer("/installer"), 0u);
    EXPECT_EQ(Brut("VBSFile\\Shell\\Warn", L"OuvrirOrigine"), avant_[0]);

    EXPECT_TRUE(StartMontreLeBandeau());
    // Listed, it runs by the command kept, not the hook.
    EcrireFichier(inst_.liste, "\"" + script_ + "\"\r\n");
    EXPECT_FALSE(StartMontreLeBandeau());
    EXPECT_NE(Journal().find("CScript.exe"), std::string::npos) << Journal();

    ASSERT_EQ(Jouer("/desinstaller /garder-liste"), 0u);
    EXPECT_EQ(Brut(kCommande), avant_[0]);
    EXPECT_EQ(Brut(kOuvrir2), avant_[1]);
    EXPECT_EQ(Brut(kOuvrirJs), avant_[2]);
}

// The state window says, in each type's row, that "Ouvrir" still runs the
// script while its Open verb is not guarded.
TEST_F(OuvrirProtege, LaFenetreEtatDitCeQueOuvrirLanceEncore) {
    const std::wstring dit = L"« Ouvrir » lance encore le script sans contrôle";
    const auto detailVbs = [&] {
        const Processus p = Lancer(inst_.exe, "");
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config, nullptr);
        if (config == nullptr) return std::wstring();
        Attendre([&] { return !Texte(GetDlgItem(config, ids::kResume)).empty(); }, kDelai);
        Cliquer(GetDlgItem(config, ids::kEtat));
        HWND etat = AttendreFenetre(p.pid, VELDORIN_CLASSE_ETAT, kDelai);
        EXPECT_NE(etat, nullptr);
        const std::wstring detail =
            etat == nullptr ? L"" : Texte(GetDlgItem(etat, ids::IdDetailLigne(2)));
        Terminer(p);
        return detail;
    };
    ASSERT_EQ(Jouer("/installer"), 0u);
    EXPECT_NE(detailVbs().find(dit), std::wstring::npos);
    Jouer("/desinstaller /garder-liste");
    strategie_.Dword(kValeurProtegerOuvrir, 1);
    ASSERT_EQ(Jouer("/installer"), 0u);
    EXPECT_EQ(detailVbs().find(dit), std::wstring::npos);
}

// The policy turned on after the installation: /verifier and the summary
// count the types whose Open verb still runs the script, and Réparer hooks
// those verbs though every default verb is in place.
TEST_F(OuvrirProtege, LaStrategieVenueApresSeRepareDepuisLaFenetreEtat) {
    ASSERT_EQ(Jouer("/installer"), 0u);
    const DWORD sans = Jouer("/verifier");
    EXPECT_EQ(sans, 0u) << "every default verb hooked";
    strategie_.Dword(kValeurProtegerOuvrir, 1);
    DWORD ouverts = 0;  // the types this prefix gives an Open verb
    for (size_t i = 0; i < TypesScript.size(); ++i)
        if (TypesScript[i].nomRegistre == "VBSFile" || TypesScript[i].nomRegistre == "JSFile")
            ouverts |= 1u << i;
    EXPECT_EQ(Jouer("/verifier"), ouverts);
    EXPECT_FALSE(StartMontreLeBandeau()) << "Open still runs it";

    {
        const Processus p = Lancer(inst_.exe, "");
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(Attendre(
            [&] { return Texte(GetDlgItem(config, ids::kResume)) == L"Protection : 6 sur 8"; },
            kDelai))
            << Texte(GetDlgItem(config, ids::kResume));
        Cliquer(GetDlgItem(config, ids::kEtat));
        HWND etat = AttendreFenetre(p.pid, VELDORIN_CLASSE_ETAT, kDelai);
        ASSERT_NE(etat, nullptr);
        EXPECT_EQ(Texte(GetDlgItem(etat, ids::IdEtatLigne(2))), L"non installé");
        HWND reparer = GetDlgItem(etat, ids::kEtatReparer);
        ASSERT_TRUE(IsWindowEnabled(reparer));
        Cliquer(reparer);
        EXPECT_TRUE(Attendre(
            [&] { return Texte(GetDlgItem(etat, ids::kEtatMessage)).starts_with(L"Réparé : "); },
            kDelai))
            << Texte(GetDlgItem(etat, ids::kEtatMessage));
        EXPECT_EQ(Texte(GetDlgItem(etat, ids::IdEtatLigne(2))), L"protégé");
        EXPECT_FALSE(IsWindowEnabled(reparer)) << "nothing left to repair";
        Terminer(p);
    }
    const std::string crochet = "\"" + inst_.exe + "\" %1";
    for (const char* cle : {kCommande, kOuvrir2, kOuvrirJs})
        EXPECT_EQ(Brut(cle).second, Utf16(crochet)) << cle;
    EXPECT_EQ(Brut("VBSFile\\Shell\\Warn", L"OuvrirOrigine"), avant_[0]);
    EXPECT_EQ(Jouer("/verifier"), 0u);
    EXPECT_TRUE(StartMontreLeBandeau());
}

// The kept command is read back from a key others may have written: one that
// is the hook again, or no text, runs nothing (and never loops).
TEST_F(OuvrirProtege, CommandeGardeeFalsifieeNeLanceRien) {
    strategie_.Dword(kValeurProtegerOuvrir, 1);
    ASSERT_EQ(Jouer("/installer"), 0u);
    EcrireFichier(inst_.liste, "\"" + script_ + "\"\r\n");
    ValeurTemporaire garde(HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Warn", "OuvrirOrigine");
    const struct {
        const char* nom;
        DWORD type;
        std::string octets;
    } cas[] = {
        {"le crochet", REG_SZ, Sz("\"" + inst_.exe + "\" %1")},
        {"binaire", REG_BINARY, Sz(kCommandeWindows)},
        {"sans barre", REG_EXPAND_SZ, Sz("WScript.exe \"%1\"")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        garde.Ecrire(c.type, c.octets);
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst_.exe, script_);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_FALSE(ScriptLance(p, marqueur_));
    }
}

}  // namespace
}  // namespace veldorin::test
