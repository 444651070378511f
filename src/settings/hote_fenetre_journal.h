// What the journal window asks of the program around it: the working list it
// checks a script against and adds to, not the window that shows it.
#pragma once

#include <string>

namespace veldorin {

class HoteFenetreJournal {
  public:
    // Whether the working list names the script (ANSI), by the rule that
    // decides whether it runs.
    virtual bool Nomme(const std::string& script) const = 0;
    // Adds the script (ANSI) unless the list names it already; false then.
    virtual bool Autoriser(const std::string& script) = 0;

  protected:
    ~HoteFenetreJournal() = default;
};

}  // namespace veldorin
