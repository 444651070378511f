// Any bytes as a whitelist file: the reader ends, stays in bounds, what the
// writer makes of its entries reads back the same, and the search for a
// plain rule without the list says what the list says.
#include <cstdint>
#include <cstdlib>

#include "whitelist/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view contenu(reinterpret_cast<const char*>(data), size);
    const auto entrees = veldorin::LireEntrees(contenu);
    size_t total = 0;
    std::vector<std::string> ecrivables;
    for (const auto& e : entrees) {
        total += e.size();
        // Paths hold no double quote; the writer does not escape one.
        if (e.find('"') == std::string::npos) ecrivables.push_back(e);
    }
    if (total > size) std::abort();
    if (veldorin::LireEntrees(veldorin::EcrireEntrees(ecrivables)) != ecrivables) std::abort();

    // Each entry's own text, and the text before a NUL, looked for.
    const auto vues = veldorin::LireVues<char>(contenu);
    std::vector<std::string_view> cherches;
    for (const auto& v : vues) cherches.push_back(v.chemin);
    cherches.push_back(contenu.substr(0, contenu.find('\0')));
    for (const std::string_view chemin : cherches) {
        bool liste = false;
        for (const auto& v : vues)
            liste =
                liste || (!chemin.empty() && v.chemin == chemin &&
                          veldorin::EmpreinteDe(v.suite).etat == veldorin::EtatEmpreinte::Aucune);
        if (veldorin::NommeEnClair(contenu, chemin) != liste) std::abort();
    }
    return 0;
}
