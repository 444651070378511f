// Any stored open command: the rebuilt line stays under the Windows directory
// and the started program is always that line's own, quoted.
#include <cstdint>
#include <cstdlib>

#include "interception/launch_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view commande(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view racine = "C:\\WINDOWS";
    const auto ligne = veldorin::LigneDepuisCommande(commande, racine);
    if (!ligne) return 0;
    if (ligne->compare(0, racine.size(), racine) != 0 || ligne->back() != ' ') std::abort();
    if (ligne->find('"') != std::string::npos) std::abort();
    const auto l = veldorin::CommandeHote(*ligne, "C:\\a b\\s.vbs");
    if (l.application.compare(0, racine.size(), racine) != 0) std::abort();
    if (l.ligne.compare(0, l.application.size() + 2, '"' + l.application + '"') != 0) std::abort();
    if (!l.ligne.ends_with("\"C:\\a b\\s.vbs\"")) std::abort();
    return 0;
}
