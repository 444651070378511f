// What the banner asks of the program around it: the banner does not know the
// settings window, nor how the run ends.
#pragma once

namespace veldorin {

class HoteSplash {
  public:
    // The run carries a blocked script: the banner fights for the top.
    virtual bool TheForce() const = 0;
    // F1: shows the settings window; false when it could not be built.
    virtual bool AfficherReglages() = 0;
    // Esc, Enter, or the banner closed: the run is over.
    [[noreturn]] virtual void Fermer() = 0;

  protected:
    ~HoteSplash() = default;
};

}  // namespace veldorin
