// The banner: created hidden when first needed, shown over everything when a
// script is blocked. Its hidden Tips label holds the run's first-run marker.
#pragma once

#include <windows.h>

#include <memory>

#include "system/win_handles_win.h"
#include "ui/fenetre_win.h"

namespace veldorin {

class HoteSplash;

// What the Tips label holds on a first run.
inline constexpr wchar_t kMarquePremierLancement[] = L"!";

class Splash : public Fenetre<Splash> {
  public:
    // Null when the window cannot be created.
    static std::unique_ptr<Splash> Creer(HINSTANCE instance, HoteSplash& hote);

    void Afficher();
    void DemarrerTheForce();
    void ArreterTheForce();

    void SetTips(const wchar_t* texte);
    bool PremierLancement() const;

  private:
    friend class Fenetre<Splash>;
    explicit Splash(HoteSplash& hote);
    void OnTimer();
    void MontrerMessage();  // the policy's MessageBandeau, when there is one
    void OnDpi() override;
    bool OnDessin(const DRAWITEMSTRUCT& d) override;
    void OnFin() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    HoteSplash* hote_ = nullptr;
    // The last foreground window found to be another VELDORIN banner, and its
    // process, held open so that its id names no other process meanwhile.
    HWND autreBanniere_ = nullptr;
    DWORD autrePid_ = 0;
    Noyau autreProcessus_;
    ImageBitmap image_;  // decoded when first shown: most runs never show it
    Police policeMessage_;
};

}  // namespace veldorin
