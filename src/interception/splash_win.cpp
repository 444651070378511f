#include "interception/splash.h"

#include <array>
#include <string>
#include <utility>

#include "interception/ids.h"
#include "interception/splash_host.h"
#include "resources/resource_ids.h"
#include "system/layout.h"
#include "system/window_proc.h"
#include "system/picture.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

constexpr int kLargeur = 8295;  // client area, twips
constexpr int kHauteur = 3630;
constexpr COLORREF kFond = RGB(192, 12, 0);
constexpr COLORREF kFondImage = RGB(192, 0, 0);
constexpr DWORD kStyle = WS_POPUP;
constexpr DWORD kStyleEx = WS_EX_TOOLWINDOW;  // kept out of the taskbar

constexpr std::array<Element, 2> kElements{{
    {ids::kInterceptor, Genre::Image, 0, 0, 0, 8295, 3735, L"", WS_VISIBLE},
    {ids::kTips, Genre::Label, ids::kInterceptor, 8280, 3600, 855, 135, L"", 0, RGB(255, 255, 255), kTransparent},
}};

ObjetGdi& BrosseFondImage() {
    static ObjetGdi brosse(CreateSolidBrush(kFondImage));
    return brosse;
}

// The full path of the process's image, "" when it cannot be asked.
std::wstring ImageDe(HANDLE processus) {
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = static_cast<DWORD>(chemin.size());
        if (QueryFullProcessImageNameW(processus, 0, chemin.data(), &n)) {
            chemin.resize(n);
            return chemin;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || chemin.size() >= 32768) return {};
        chemin.resize(chemin.size() * 2);
    }
}

bool EstBanniere(HWND h) {
    wchar_t classe[32] = {};
    return GetClassNameW(h, classe, 32) && lstrcmpW(classe, VELDORIN_CLASSE_SPLASH) == 0;
}

// The process of a window that is a banner of this very program (same image,
// whatever the case), else null: anyone may name a window class VeldorinSplash.
Noyau ProcessusDeBanniere(HWND h, DWORD& pid) {
    static const std::wstring notreImage = ImageDe(GetCurrentProcess());
    pid = 0;
    if (notreImage.empty() || !EstBanniere(h) || GetWindowThreadProcessId(h, &pid) == 0) return Noyau();
    Noyau processus(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!processus) return Noyau();
    const std::wstring image = ImageDe(processus.get());
    if (CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()), notreImage.c_str(),
                             static_cast<int>(notreImage.size()), TRUE) != CSTR_EQUAL)
        return Noyau();
    // Still that process's banner once its process is held.
    DWORD encore = 0;
    if (GetWindowThreadProcessId(h, &encore) == 0 || encore != pid || !EstBanniere(h)) return Noyau();
    return processus;
}

}  // namespace

std::unique_ptr<Splash> Splash::Creer(HINSTANCE instance, HoteSplash& hote) {
    if (!EnregistrerClasse(instance, VELDORIN_CLASSE_SPLASH, ProcDeFenetre<Splash>, kFond, true)) return nullptr;

    std::unique_ptr<Splash> splash(new Splash);
    splash->hote_ = &hote;
    splash->dpi_ = DpiEcran();
    const int dpi = splash->dpi_;
    const SIZE taille = TailleExterieure(kLargeur, kHauteur, kStyle, kStyleEx, dpi);
    HWND hwnd = CreateWindowExW(kStyleEx, VELDORIN_CLASSE_SPLASH, VELDORIN_TITRE_SPLASH, kStyle,
                                0, 0, taille.cx, taille.cy, nullptr, nullptr, instance,
                                splash.get());
    if (hwnd == nullptr) return nullptr;
    if (!CreerElements(hwnd, kElements, dpi, nullptr)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return splash;
}

Splash::~Splash() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void Splash::Afficher() {
    if (!image_) {
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
        image_ = ChargerImage(instance, IDR_BANNER, L"GIF");
    }
    if (hote_->TheForce()) DemarrerTheForce();
    ChangerDpi(DpiDe(hwnd_));
    Centrer(hwnd_);
    // Shown straight into the always-on-top group: it takes the top of the
    // screen at once, not only after another window took the foreground.
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd_);
}

void Splash::DemarrerTheForce() { SetTimer(hwnd_, ids::kTheForce, 1, nullptr); }
void Splash::ArreterTheForce() { KillTimer(hwnd_, ids::kTheForce); }

void Splash::SetTips(const wchar_t* texte) { SetDlgItemTextW(GetDlgItem(hwnd_, ids::kInterceptor), ids::kTips, texte); }

bool Splash::PremierLancement() const {
    wchar_t texte[4] = {};
    GetDlgItemTextW(GetDlgItem(hwnd_, ids::kInterceptor), ids::kTips, texte, 4);
    return texte[0] == L'!' && texte[1] == 0;
}

void Splash::OnTimer() {
    HWND devant = GetForegroundWindow();
    if (devant == hwnd_) return;
    // Another blocked script's banner already holds the screen: fighting it
    // would only have the banners take the top from each other every tick.
    if (autreBanniere_ != nullptr) {
        DWORD pid = 0;
        const bool encore = IsWindow(autreBanniere_) && GetWindowThreadProcessId(autreBanniere_, &pid) != 0 &&
                            pid == autrePid_ && EstBanniere(autreBanniere_);
        if (encore && devant == autreBanniere_) return;
        if (!encore) {
            autreBanniere_ = nullptr;
            autrePid_ = 0;
            autreProcessus_.reset();
        }
    }
    if (devant != nullptr) {
        DWORD pid = 0;
        if (Noyau processus = ProcessusDeBanniere(devant, pid)) {
            autreBanniere_ = devant;
            autrePid_ = pid;
            autreProcessus_ = std::move(processus);
            return;
        }
    }
    if (devant != nullptr)
        SetWindowPos(devant, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Splash::OnDrawItem(const DRAWITEMSTRUCT& d) {
    if (d.CtlID != ids::kInterceptor) return;
    FillRect(d.hDC, &d.rcItem, static_cast<HBRUSH>(BrosseFondImage().get()));
    if (!image_) return;
    BITMAP bm;
    if (!GetObjectW(image_.get(), sizeof bm, &bm)) return;
    HDC source = CreateCompatibleDC(d.hDC);
    HGDIOBJ ancien = SelectObject(source, image_.get());
    // Drawn from the top-left corner, at the window's scale.
    const int dpi = dpi_;
    SetStretchBltMode(d.hDC, dpi == 96 ? COLORONCOLOR : HALFTONE);
    StretchBlt(d.hDC, 0, 0, MulDiv(bm.bmWidth, dpi, 96), MulDiv(bm.bmHeight, dpi, 96), source, 0, 0, bm.bmWidth,
               bm.bmHeight, SRCCOPY);
    SelectObject(source, ancien);
    DeleteDC(source);
}

// The banner has no frame to be dragged by: it is centred again at its new size.
void Splash::ChangerDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    Redisposer(hwnd_, kElements, dpi_, nullptr);
    PlacerFenetre(hwnd_, TailleExterieure(kLargeur, kHauteur, kStyle, kStyleEx, dpi_), nullptr);
    AjusterClient(hwnd_, Pixels(kLargeur, dpi_), Pixels(kHauteur, dpi_));
    Centrer(hwnd_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Splash::Detacher() {
    KillTimer(hwnd_, ids::kTheForce);
    hwnd_ = nullptr;
}

LRESULT Splash::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            if (wp == ids::kTheForce) OnTimer();
            return 0;
        case WM_DPICHANGED:
            ChangerDpi(HIWORD(wp));
            return 0;
        case WM_CHAR:
            if (wp == 27 || wp == 13) hote_->Fermer();
            return 0;
        case WM_KEYUP:
            if (wp == VK_F1 && !hote_->AfficherReglages()) hote_->Fermer();
            return 0;
        case WM_CLOSE:
            hote_->Fermer();
            return 0;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veldorin
