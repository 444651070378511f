// The banner: created hidden at start-up, shown over everything when a script is
// blocked, and the holder of the run's intercepted path and first-run marker.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "system/win_handles.h"

namespace veldorin {

class Splash {
public:
    // Null when the window cannot be created.
    static std::unique_ptr<Splash> Creer(HINSTANCE instance);
    ~Splash();

    HWND Hwnd() const { return hwnd_; }
    void Afficher();
    void DemarrerTheForce();
    void ArreterTheForce();

    void SetTips(const wchar_t* texte);
    bool PremierLancement() const;

private:
    Splash() = default;
    template <typename T>
    friend LRESULT CALLBACK ProcDeFenetre(HWND, UINT, WPARAM, LPARAM);
    void Attacher(HWND h) { hwnd_ = h; }
    void Detacher();
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnTimer();
    void OnDrawItem(const DRAWITEMSTRUCT& d);
    void ChangerDpi(int dpi);

    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    // The last foreground window found to be another VELDORIN banner, and its
    // process, held open so that its id names no other process meanwhile.
    HWND autreBanniere_ = nullptr;
    DWORD autrePid_ = 0;
    Noyau autreProcessus_;
    ObjetGdi image_;  // decoded when first shown: most runs never show it
};

}  // namespace veldorin
