// Any stored open command: the rebuilt line stays under the Windows directory
// and the started program is always that line's own, quoted.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interception/launch_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes a character, as the registry stores the command.
    std::wstring commande;
    for (size_t i = 0; i + 1 < size; i += 2)
        commande += static_cast<wchar_t>(data[i] | (static_cast<unsigned>(data[i + 1]) << 8));
    constexpr std::wstring_view racine = L"C:\\WINDOWS";
    const auto ligne = veldorin::LigneDepuisCommande(commande, racine);
    if (!ligne) return 0;
    if (ligne->compare(0, racine.size(), racine) != 0 || ligne->back() != L' ') std::abort();
    if (ligne->find(L'"') != std::wstring::npos) std::abort();
    const auto l = veldorin::CommandeHote(*ligne, L"C:\\a b\\s.vbs");
    if (l.application.compare(0, racine.size(), racine) != 0) std::abort();
    if (l.ligne.compare(0, l.application.size() + 2, L'"' + l.application + L'"') != 0)
        std::abort();
    if (!l.ligne.ends_with(L"\"C:\\a b\\s.vbs\"")) std::abort();
    return 0;
}
