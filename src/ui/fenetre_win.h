// The skeleton of the program's windows. A window is a model (class, caption,
// frame, client size, ground and element table) and its handlers: the skeleton
// registers the class, makes the window and its elements, owns the window, its
// DPI, font and colours, lays it out again when the DPI changes, and sends each
// message on to a handler the window overrides (OnClic, OnNotification, OnDpi,
// OnDessin, OnFin, OnMessage). Each handler says `override`, and the program is
// built with -Werror=suggest-override: a misspelt handler does not compile.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <utility>

#include "ui/gdi_win.h"
#include "ui/layout_win.h"

namespace veldorin {

// The colours of the program's windows.
inline constexpr COLORREF kBlanc = RGB(255, 255, 255);
inline constexpr COLORREF kNoir = RGB(0, 0, 0);
inline constexpr COLORREF kGris = RGB(224, 224, 224);  // the dialogs' ground
inline constexpr COLORREF kGrisFonce = RGB(64, 64, 64);
inline constexpr COLORREF kBleuNuit = RGB(0, 0, 64);
inline constexpr COLORREF kBleu = RGB(0, 0, 192);
inline constexpr COLORREF kRouge = RGB(192, 0, 0);
inline constexpr COLORREF kRougeBandeau = RGB(192, 12, 0);  // the banner's ground

// The frames. The dialogs': a caption with its close box, the thin frame of a
// modal dialog, Tab and the arrows from control to control. The banner's: a
// bare popup, kept out of the taskbar.
inline constexpr DWORD kStyleDialogue = WS_CAPTION | WS_SYSMENU;
inline constexpr DWORD kStyleExDialogue = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
inline constexpr DWORD kStyleBandeau = WS_POPUP;
inline constexpr DWORD kStyleExBandeau = WS_EX_TOOLWINDOW;

struct ModeleFenetre {
    const wchar_t* classe;
    const wchar_t* titre;
    DWORD style, exStyle;
    int cx, cy;     // client area, twips
    COLORREF fond;  // the class's ground, under the transparent elements
    std::span<const Element> elements;
    bool icone;           // the program's icon on the class
    bool police;          // the elements take the message font, else the system's
    bool placeDuSysteme;  // made where the system places new windows, else at the screen's corner
    bool centree;         // centred on its monitor again at every size
    int defaut;           // the default button (DM_GETDEFID), 0 for none
};

// Registers a window class of the program once per run; the ground's brush is
// made only then and lives with the class. False when it cannot be done.
bool EnregistrerClasse(HINSTANCE instance, const wchar_t* nom, WNDPROC proc, COLORREF fond,
                       bool icone);

// T derives from Fenetre<T>, befriends it, and gives its model to the
// constructor; each handler it does not override does nothing.
template <typename T>
class Fenetre {
  public:
    HWND Hwnd() const { return hwnd_; }

  protected:
    explicit Fenetre(const ModeleFenetre& modele)
        : couleurs_(modele.elements, modele.fond), modele_(modele) {}
    // Detached first: the window's own part is gone by now, and the window's
    // last messages go to the system.
    virtual ~Fenetre() {
        if (hwnd_ == nullptr) return;
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    Fenetre(const Fenetre&) = delete;
    Fenetre& operator=(const Fenetre&) = delete;

    // Makes the window, owned by `proprietaire`, and its elements at the
    // screen's DPI, hidden. Null, with nothing left behind, when a step fails.
    template <typename... Args>
    static std::unique_ptr<T> Fabriquer(HINSTANCE instance, HWND proprietaire, Args&&... args) {
        std::unique_ptr<T> fenetre(new T(std::forward<Args>(args)...));
        Fenetre& f = *fenetre;
        const ModeleFenetre& m = f.modele_;
        if (!EnregistrerClasse(instance, m.classe, Proc, m.fond, m.icone)) return nullptr;
        f.dpi_ = DpiEcran();
        if (m.police) f.police_ = PoliceMessage(f.dpi_);
        SIZE taille = TailleExterieure(m.cx, m.cy, m.style, m.exStyle, f.dpi_);
        if (f.hauteurExterieure_ > 0) taille.cy = Pixels(f.hauteurExterieure_, f.dpi_);
        // Made at its size and place: moved after, the hidden window costs
        // the system a round of messages each time.
        POINT coin{0, 0};
        if (m.placeDuSysteme) coin = POINT{CW_USEDEFAULT, CW_USEDEFAULT};
        if (m.centree) coin = CoinCentre(taille);
        HWND hwnd =
            CreateWindowExW(m.exStyle, m.classe, m.titre, m.style, coin.x, coin.y, taille.cx,
                            taille.cy, proprietaire, nullptr, instance, fenetre.get());
        if (hwnd == nullptr) return nullptr;
        if (!CreerElements(hwnd, m.elements, f.dpi_, f.police_.get())) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        fenetre->OnDpi();
        return fenetre;
    }

    // The window as T, from its handle; null for another window, or once the
    // window is detached.
    static T* De(HWND h) {
        return h != nullptr &&
                       GetWindowLongPtrW(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(Proc)
                   ? reinterpret_cast<T*>(GetWindowLongPtrW(h, GWLP_USERDATA))
                   : nullptr;
    }

    // The element's window, wherever it sits under the window.
    HWND Element(int id) const { return ElementDe(hwnd_, modele_.elements, id); }
    // The same, made first when its row leaves it for when it is needed.
    HWND ElementCree(int id) {
        HWND h = Element(id);
        if (h == nullptr && CreerALaDemande(hwnd_, modele_.elements, id, dpi_, police_.get()))
            h = Element(id);
        return h;
    }

    void Montrer() {
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
    }

    // Lays the window out again for the DPI of the monitor it is on, at the
    // place the system suggests when it gives one.
    void ChangerDpi(int dpi, const RECT* suggere) {
        if (dpi <= 0 || dpi == dpi_) return;
        dpi_ = dpi;
        // The elements take the new font before the old one goes.
        Police police = modele_.police ? PoliceMessage(dpi_) : Police();
        Redisposer(hwnd_, modele_.elements, dpi_, police.get());
        police_ = std::move(police);
        static_cast<T&>(*this).OnDpi();
        SIZE taille =
            TailleExterieure(modele_.cx, modele_.cy, modele_.style, modele_.exStyle, dpi_);
        if (hauteurExterieure_ > 0) taille.cy = Pixels(hauteurExterieure_, dpi_);
        PlacerFenetre(hwnd_, taille, suggere);
        AjusterClient(hwnd_, Pixels(modele_.cx, dpi_),
                      hauteurExterieure_ > 0 ? -1 : Pixels(modele_.cy, dpi_));
        if (modele_.centree) Centrer(hwnd_);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }

    // Gives the window an outer height, in twips, in place of its model's
    // client height, at this DPI and every other.
    // Before the window is made, it is made so.
    void Raccourcir(int twips) {
        if (hauteurExterieure_ == twips) return;
        hauteurExterieure_ = twips;
        if (hwnd_ == nullptr) return;
        HauteurExterieure(hwnd_, twips, dpi_);
        // Centred at the size it is seen at.
        if (modele_.centree) Centrer(hwnd_);
    }

    bool Raccourcie() const { return hauteurExterieure_ > 0; }

    // The handlers a window may override.
    virtual void OnClic(int) {}
    virtual void OnNotification(int, int) {}
    virtual void OnDpi() {}  // fonts and the like of its own, at dpi_
    virtual bool OnDessin(const DRAWITEMSTRUCT&) { return false; }  // owner-drawn but buttons
    virtual void OnFin() {}  // WM_NCDESTROY, the window still there
    virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }

    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    Police police_;
    Couleurs couleurs_;

  private:
    // Attached on WM_NCCREATE, so that no message is missed, and detached on
    // WM_NCDESTROY.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE) {
            T* cree = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
            static_cast<Fenetre&>(*cree).hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cree));
        }
        T* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
        Fenetre& f = *self;
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->OnFin();
            f.hwnd_ = nullptr;
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        return f.Message(msg, wp, lp);
    }

    LRESULT Message(UINT msg, WPARAM wp, LPARAM lp) {
        T& fenetre = static_cast<T&>(*this);
        switch (msg) {
            case WM_COMMAND: {
                const int id = LOWORD(wp);
                const int code = HIWORD(wp);
                if (EstClic(modele_.elements, id, code))
                    fenetre.OnClic(id);
                else
                    fenetre.OnNotification(id, code);
                return 0;
            }
            case DM_GETDEFID:
                if (modele_.defaut != 0) return MAKELRESULT(modele_.defaut, DC_HASDEFID);
                break;
            case WM_DPICHANGED:
                ChangerDpi(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
                return 0;
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLOREDIT:
                if (HBRUSH b =
                        couleurs_.Peindre(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp)))
                    return reinterpret_cast<LRESULT>(b);
                break;
            case WM_DRAWITEM: {
                const auto& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                if (d.CtlType == ODT_BUTTON) {
                    couleurs_.DessinerBouton(d);
                    return TRUE;
                }
                if (fenetre.OnDessin(d)) return TRUE;
                break;
            }
        }
        return fenetre.OnMessage(msg, wp, lp);
    }

    const ModeleFenetre& modele_;
    int hauteurExterieure_ = 0;  // twips; 0: the model's client height
};

}  // namespace veldorin
