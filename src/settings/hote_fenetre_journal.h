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
    // Whether the list allows the script with that content (SHA-256 in hex):
    // a plain rule, or an entry pinned to it.
    virtual bool NommeContenu(const std::string& script, const std::string& empreinte) const = 0;
    // Pins the script to that content: the pin of an entry already pinned
    // for it is replaced, else a pinned entry is added. False when the list
    // allows that content already.
    virtual bool AutoriserContenu(const std::string& script, const std::string& empreinte) = 0;

  protected:
    ~HoteFenetreJournal() = default;
};

}  // namespace veldorin
