// The banner of a blocked script, on Wine's virtual desktop: placed, kept on
// top, and ended from the keyboard.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/dossiers_win.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

LRESULT CALLBACK ProcAutre(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcW(h, m, w, l);
}

// Another program's window, made topmost and brought to the front.
HWND AutreFenetre() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProcAutre;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeldorinTestAutre";
    RegisterClassW(&wc);
    HWND h =
        CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"autre", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        50, 50, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    return h;
}

// The paths of the modules mapped in the process, in lower case.
std::vector<std::wstring> Modules(DWORD pid) {
    std::vector<std::wstring> modules = ModulesDe(pid);
    for (std::wstring& chemin : modules)
        CharLowerBuffW(chemin.data(), static_cast<DWORD>(chemin.size()));
    return modules;
}

// The module of that name the process has mapped, "" for none.
std::wstring Module(DWORD pid, const std::wstring& nom) {
    for (const std::wstring& m : Modules(pid))
        if (m.ends_with(L"\\" + nom)) return m;
    return L"";
}

void Pomper() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

// What this run printed so far, its children's debug channels included
// (wine-run.sh collects it in the file VELDORIN_SORTIE_WINE names).
std::string SortieWine() {
    char unix[MAX_PATH] = "";
    GetEnvironmentVariableA("VELDORIN_SORTIE_WINE", unix, MAX_PATH);
    EXPECT_NE(unix[0], '\0') << "run through tests/env/wine-run.sh: its output file is read";
    std::string chemin = std::string("Z:") + unix, s;
    std::replace(chemin.begin(), chemin.end(), '/', '\\');
    LireFichier(chemin, s);
    return s;
}

// Whether the audio devices' start that process `pid` began after `depuis` in
// the output (WINEDEBUG=+pid,+mmdevapi) was over before it ended: the device
// layer says which driver it chose, or that none would do, once it has tried
// them all. None begun counts as over.
bool DemarrageDuSonAcheve(const std::string& sortie, size_t depuis, DWORD pid) {
    char prefixe[16];
    std::snprintf(prefixe, sizeof prefixe, "%04lx:", static_cast<unsigned long>(pid));
    bool commence = false, acheve = false;
    for (size_t debut = std::min(depuis, sortie.size()); debut < sortie.size();) {
        size_t fin = sortie.find('\n', debut);
        if (fin == std::string::npos) fin = sortie.size();
        const std::string_view ligne(sortie.data() + debut, fin - debut);
        debut = fin + 1;
        if (ligne.find(prefixe) == std::string_view::npos) continue;
        commence = commence || ligne.find(":init_driver Loading driver list") != ligne.npos;
        acheve = acheve || ligne.find(":init_driver Selecting driver") != ligne.npos ||
                 ligne.find(":init_driver No driver") != ligne.npos;
    }
    return !commence || acheve;
}

class Bandeau : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        EcrireFichier(inst_.liste, "");
        script_ = dossier_ + "\\bloque.vbs";
        EcrireFichier(script_, ScriptVbs(dossier_ + "\\marqueur.txt"));
        p_ = Lancer(inst_.exe, script_);
        banniere_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        ASSERT_NE(banniere_, nullptr);
        ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == banniere_; }, kDelai));
    }
    void TearDown() override {
        Terminer(p_);
        if (autre_ != nullptr) DestroyWindow(autre_);
        EXPECT_FALSE(Existe(dossier_ + "\\marqueur.txt"));
    }
    // Brings another topmost window to the front; true when the banner is back
    // in front within `ms` and the other window lost its topmost state.
    bool ReprendLeDessus(DWORD ms) {
        if (autre_ == nullptr) autre_ = AutreFenetre();
        SetWindowPos(autre_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(autre_);
        Pomper();
        const DWORD debut = GetTickCount();
        bool repris = false;
        while (GetTickCount() - debut < ms) {
            Pomper();
            if (GetForegroundWindow() == banniere_ &&
                !(GetWindowLongW(autre_, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
                repris = true;
                break;
            }
            Sleep(1);
        }
        return repris;
    }

    std::string dossier_, script_;
    Installation inst_;
    Processus p_;
    HWND banniere_ = nullptr;
    HWND autre_ = nullptr;
};

TEST_F(Bandeau, VisibleCentreAuDessusEtALaTaille) {
    EXPECT_TRUE(GetWindowLongW(banniere_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongW(banniere_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        << "kept out of the taskbar";
    EXPECT_FALSE(GetWindowLongW(banniere_, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    RECT r, client;
    GetWindowRect(banniere_, &r);
    GetClientRect(banniere_, &client);
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(client.right, MulDiv(8295, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(3630, dpi, 1440));
    RECT travail;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &travail, 0);
    EXPECT_NEAR((r.left + r.right) / 2, (travail.left + travail.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (travail.top + travail.bottom) / 2, 1);
    EXPECT_EQ(Texte(banniere_), L" VELDORIN ANTI-SCRIPT");
    EXPECT_EQ(Texte(GetDlgItem(GetDlgItem(banniere_, ids::kInterceptor), ids::kTips)), L"");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(GetDlgItem(banniere_, ids::kInterceptor), ids::kTips)));
    Sleep(300);  // the picture is drawn
    EXPECT_TRUE(Capturer(banniere_, "bandeau"));

    // The picture is on screen: the orange band at the top, the dark red
    // ground at the bottom left.
    HDC ecran = GetDC(nullptr);
    const COLORREF haut = GetPixel(ecran, r.left + 276, r.top + 8);
    const COLORREF bas = GetPixel(ecran, r.left + 4, r.bottom - 4);
    ReleaseDC(nullptr, ecran);
    EXPECT_GT(GetRValue(haut), 200);
    EXPECT_GT(GetGValue(haut), 100);
    EXPECT_LT(GetBValue(haut), 80);
    EXPECT_GT(GetRValue(bas), 150);
    EXPECT_LT(GetGValue(bas), 40);
}

TEST_F(Bandeau, ReprendLePremierPlanEnMoinsDeCentMillisecondes) {
    for (int essai = 0; essai < 5; ++essai) EXPECT_TRUE(ReprendLeDessus(100)) << essai;
    EXPECT_TRUE(GetWindowLongW(banniere_, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Bandeau, EchapFerme) {
    Touche(VK_ESCAPE);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
}

// Closed while its sound is still starting, the audio driver being looked
// for on the sound's own threads: the program ends cleanly, and only once
// that start is over (ended in the middle of it, the driver's unloading can
// abort the process). Each close comes a little later than the one before.
TEST_F(Bandeau, EchapPendantQueLeSonDemarreFermeSansPlanter) {
    Touche(VK_ESCAPE);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u) << "first banner";
    const VariableTemporaire debug{"WINEDEBUG", "+pid,+mmdevapi"};
    for (int essai = 0; essai < 24; ++essai) {
        const size_t depuis = SortieWine().size();
        const Processus p = Lancer(inst_.exe, script_);
        HWND banniere = nullptr;
        const DWORD debut = GetTickCount();
        do {
            banniere = FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH);
        } while ((banniere == nullptr || GetForegroundWindow() != banniere) &&
                 GetTickCount() - debut < kDelai);
        ASSERT_NE(banniere, nullptr) << essai;
        const int apres = essai % 3;
        Sleep(apres);
        Touche(VK_ESCAPE);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u) << "closed " << apres << " ms after it showed";
        EXPECT_TRUE(DemarrageDuSonAcheve(SortieWine(), depuis, p.pid))
            << "ended while its sound was starting, closed " << apres << " ms after it showed";
    }
}

TEST_F(Bandeau, EntreeFerme) {
    Touche(VK_RETURN);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
}

TEST_F(Bandeau, FermetureParLeSystemeFinitLeProgramme) {
    PostMessageW(banniere_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
}

TEST_F(Bandeau, AutreToucheNeFermePas) {
    Touche('A');
    Touche(VK_SPACE);
    EXPECT_EQ(AttendreFin(p_, 500), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(Bandeau, F1OuvreLesReglagesEtCesseLaLutte) {
    Touche(VK_F1);
    HWND config = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(IsWindowVisible(banniere_));
    EXPECT_TRUE(GetWindowLongW(banniere_, GWL_EXSTYLE) & WS_EX_TOPMOST) << "still always on top";
    // The banner no longer takes the foreground back.
    autre_ = AutreFenetre();
    SetWindowPos(autre_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(autre_);
    for (int i = 0; i < 30; ++i) {
        Pomper();
        Sleep(10);
    }
    EXPECT_EQ(GetForegroundWindow(), autre_);
    EXPECT_TRUE(IsWindowVisible(config));
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
}

// The banner is made of the system's plain controls: neither the common
// controls nor the theme's blending DLL are loaded for it, its sound
// playing. The settings window F1 opens has the common controls 6.
TEST_F(Bandeau, ControlesCommunsPourLesReglagesSeulement) {
    ASSERT_TRUE(Attendre([&] { return !Module(p_.pid, L"mmdevapi.dll").empty(); }, kDelai))
        << "the sound is loaded";
    EXPECT_EQ(Module(p_.pid, L"comctl32.dll"), L"");
    EXPECT_EQ(Module(p_.pid, L"msimg32.dll"), L"");
    Touche(VK_F1);
    HWND config = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    const std::wstring comctl32 = Module(p_.pid, L"comctl32.dll");
    EXPECT_NE(comctl32.find(L"common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << "comctl32: " << std::string(comctl32.begin(), comctl32.end());
    // Loaded once the window shows, before its first paint: it is visible a
    // moment before.
    EXPECT_TRUE(Attendre([&] { return !Module(p_.pid, L"msimg32.dll").empty(); }, kDelai));
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
}

// Another program's window under the banner's class name is no banner of this
// program: the banner takes the top back from it, and keeps it.
TEST_F(Bandeau, UnImposteurDuMemeNomDeClasseNeLeFaitPasCeder) {
    const std::string imposteur = dossier_ + "\\imposteur.exe";
    ASSERT_TRUE(CopyFileA((Dossier(ProgrammeConstruit()) + "\\imposteur.exe").c_str(),
                          imposteur.c_str(), FALSE));
    const Processus p = Lancer(imposteur, "");
    HWND faux = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(faux, nullptr);
    ASSERT_TRUE(AttendreFichier(imposteur + ".ran", kDelai))
        << "the witness never had the foreground";
    auto banniereDevant = [&] {
        return GetForegroundWindow() == banniere_ &&
               !(GetWindowLongW(faux, GWL_EXSTYLE) & WS_EX_TOPMOST);
    };
    EXPECT_TRUE(Attendre(banniereDevant, 1000));
    Sleep(300);
    EXPECT_TRUE(banniereDevant());
}

// Two real banners: the one in front keeps it, the other does not fight it.
TEST_F(Bandeau, DeuxBandeauxNeSeDisputentPasLePremierPlan) {
    const Processus second = Lancer(inst_.exe, script_);
    HWND autre = AttendreFenetre(second.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    ASSERT_NE(autre, nullptr);
    ASSERT_TRUE(Attendre([&] { return GetForegroundWindow() == autre; }, kDelai))
        << "shown over the first one";
    Sleep(100);
    int changements = 0;
    HWND devant = GetForegroundWindow();
    for (const DWORD debut = GetTickCount(); GetTickCount() - debut < 500;) {
        if (GetForegroundWindow() != devant) {
            ++changements;
            devant = GetForegroundWindow();
        }
        Sleep(1);
    }
    EXPECT_EQ(changements, 0);
    EXPECT_EQ(devant, autre);
}

}  // namespace
}  // namespace veldorin::test
