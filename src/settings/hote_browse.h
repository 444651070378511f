// What the script picker asks of the program around it: it hands the chosen
// file on and knows nothing of where it goes.
#pragma once

#include <string>

namespace veldorin {

class HoteBrowse {
  public:
    // The chosen script, full path, ANSI bytes as the whitelist holds them.
    virtual void AjouterEntree(const std::string& entree) = 0;

  protected:
    ~HoteBrowse() = default;
};

}  // namespace veldorin
