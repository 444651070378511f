// What the settings window asks of the program around it: it does not know
// the banner, nor how the run ends.
#pragma once

namespace veldorin {

class HoteConfig {
  public:
    // This run created the whitelist: loading the window installs the hooks.
    virtual bool PremierLancement() const = 0;
    // The window has loaded: the banner no longer fights for the top.
    virtual void ArreterTheForce() = 0;
    // Opens the script picker for the window, or brings it forward.
    virtual void AfficherSelecteur() = 0;
    // Opens the protection state window, or shows it again read anew;
    // `droits`: the process may repair the machine's part.
    virtual void AfficherEtat(bool droits) = 0;
    // Opens the journal window, or brings it forward.
    virtual void AfficherJournal() = 0;
    // The window closed, the list saved, the hooks removed or refused: the run is over.
    [[noreturn]] virtual void Fermer() = 0;

  protected:
    ~HoteConfig() = default;
};

}  // namespace veldorin
