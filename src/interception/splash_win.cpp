#include "interception/splash_win.h"

#include <array>
#include <string>
#include <utility>

#include "interception/elements_splash.h"
#include "interception/splash_host.h"
#include "policy/policy_win.h"
#include "resources/resource_ids.h"
#include "system/systeme_win.h"
#include "system/win_handles_win.h"
#include "texts/texts.h"
#include "ui/picture_win.h"

namespace veldorin {
namespace {

// Esc and Enter, as WM_CHAR gives them.
constexpr WPARAM kEchap = 0x1B;
constexpr WPARAM kEntree = '\r';

// The picture's card, and the ink of its own words.
constexpr COLORREF kCarte = RGB(255, 246, 232);
constexpr COLORREF kEncreMessage = RGB(128, 0, 0);

// The policy's line lies on the card, under its words and left of the keys'
// hint, where the picture has nothing: above the picture, which does not
// paint under it.
// clang-format off
constexpr std::array<Element, 3> kElements{{
    {ids::kMessage, Genre::Label, 0, 2370, 2940, 3450, 270, L"",
     SS_ENDELLIPSIS | SS_NOPREFIX | SS_CENTERIMAGE, kEncreMessage, kCarte},
    {ids::kInterceptor, Genre::Image, 0, 0, 0, 8295, 3735, L"", WS_VISIBLE | WS_CLIPSIBLINGS},
    {ids::kTips, Genre::Label, ids::kInterceptor, 8280, 3600, 855, 135, L"", 0, kBlanc, kTransparent},
}};
// clang-format on

constexpr ModeleFenetre kModele{.classe = VELDORIN_CLASSE_SPLASH,
                                .titre = kTitreBandeau,
                                .style = kStyleBandeau,
                                .exStyle = kStyleExBandeau,
                                .cx = 8295,
                                .cy = 3630,
                                .fond = kRougeBandeau,
                                .elements = kElements,
                                .icone = true,
                                .police = false,
                                .placeDuSysteme = false,
                                .centree = true,
                                .defaut = 0};

Brosse& BrosseFondImage() {
    static Brosse brosse(CreateSolidBrush(kRouge));
    return brosse;
}

bool EstBanniere(HWND h) {
    wchar_t classe[32] = {};
    return GetClassNameW(h, classe, 32) && lstrcmpW(classe, VELDORIN_CLASSE_SPLASH) == 0;
}

// The process of a window that is a banner of this very program (same image,
// whatever the case), else null: anyone may name a window class VeldorinSplash.
Noyau ProcessusDeBanniere(HWND h, DWORD& pid) {
    static const std::wstring notreImage = ImageDuProcessus(GetCurrentProcess());
    pid = 0;
    if (notreImage.empty() || !EstBanniere(h) || GetWindowThreadProcessId(h, &pid) == 0)
        return Noyau();
    Noyau processus(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!processus) return Noyau();
    const std::wstring image = ImageDuProcessus(processus.get());
    if (CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()), notreImage.c_str(),
                             static_cast<int>(notreImage.size()), TRUE) != CSTR_EQUAL)
        return Noyau();
    // Still that process's banner once its process is held.
    DWORD encore = 0;
    if (GetWindowThreadProcessId(h, &encore) == 0 || encore != pid || !EstBanniere(h))
        return Noyau();
    return processus;
}

}  // namespace

Splash::Splash(HoteSplash& hote) : Fenetre(kModele), hote_(&hote) {}

std::unique_ptr<Splash> Splash::Creer(HINSTANCE instance, HoteSplash& hote) {
    return Fabriquer(instance, nullptr, hote);
}

void Splash::Afficher() {
    if (!image_) {
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
        image_ = ChargerImage(instance, IDR_BANNER, L"GIF");
    }
    if (hote_->TheForce()) DemarrerTheForce();
    ChangerDpi(DpiDe(hwnd_), nullptr);
    MontrerMessage();
    Centrer(hwnd_);
    // Shown straight into the always-on-top group: it takes the top of the
    // screen at once, not only after another window took the foreground.
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd_);
}

void Splash::MontrerMessage() {
    // Read when the decision needed it: this costs nothing more.
    const std::wstring message = CouperMessage(ReglagesStrategieMachine().messageBandeau);
    HWND ligne = Element(ids::kMessage);
    if (message.empty()) {
        ShowWindow(ligne, SW_HIDE);
        return;
    }
    // Cut to the card's free width by the label itself (an ellipsis at its end).
    policeMessage_ = PoliceMessage(dpi_);
    SendMessageW(ligne, WM_SETFONT, reinterpret_cast<WPARAM>(policeMessage_.get()), FALSE);
    SetWindowTextW(ligne, message.c_str());
    ShowWindow(ligne, SW_SHOWNA);
}

void Splash::OnDpi() {
    if (IsWindowVisible(Element(ids::kMessage))) MontrerMessage();
}

void Splash::DemarrerTheForce() {
    SetTimer(hwnd_, ids::kTheForce, 1, nullptr);
}
void Splash::ArreterTheForce() {
    KillTimer(hwnd_, ids::kTheForce);
}

void Splash::SetTips(const wchar_t* texte) {
    SetWindowTextW(Element(ids::kTips), texte);
}

bool Splash::PremierLancement() const {
    return TexteFenetre(Element(ids::kTips)) == kMarquePremierLancement;
}

void Splash::OnTimer() {
    HWND devant = GetForegroundWindow();
    if (devant == hwnd_) return;
    // Another blocked script's banner already holds the screen: fighting it
    // would only have the banners take the top from each other every tick.
    if (autreBanniere_ != nullptr) {
        DWORD pid = 0;
        const bool encore = IsWindow(autreBanniere_) &&
                            GetWindowThreadProcessId(autreBanniere_, &pid) != 0 &&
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

bool Splash::OnDessin(const DRAWITEMSTRUCT& d) {
    if (d.CtlID != ids::kInterceptor) return false;
    FillRect(d.hDC, &d.rcItem, BrosseFondImage().get());
    BITMAP bm;
    if (!image_ || !GetObjectW(image_.get(), sizeof bm, &bm)) return true;
    const DcMemoire source(CreateCompatibleDC(d.hDC));
    if (!source) return true;
    const Selection image(source.get(), image_.get());
    // Drawn from the top-left corner, at the window's scale.
    SetStretchBltMode(d.hDC, dpi_ == 96 ? COLORONCOLOR : HALFTONE);
    StretchBlt(d.hDC, 0, 0, MulDiv(bm.bmWidth, dpi_, 96), MulDiv(bm.bmHeight, dpi_, 96),
               source.get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    return true;
}

void Splash::OnFin() {
    KillTimer(hwnd_, ids::kTheForce);
}

LRESULT Splash::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            if (wp == ids::kTheForce) OnTimer();
            return 0;
        case WM_CHAR:
            if (wp == kEchap || wp == kEntree) hote_->Fermer();
            return 0;
        case WM_KEYUP:
            if (wp == VK_F1 && !hote_->AfficherReglages()) hote_->Fermer();
            return 0;
        case WM_CLOSE:
            hote_->Fermer();
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veldorin
