// Entries given as wide texts rather than as the file's bytes: a machine
// policy's ListeBlanche values. Each text means what one line of the file
// means, read by the file's own line reader, pins included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "whitelist/est_liste.h"

namespace veldorin {

// One text's entry: a quoted path with what follows its closing quote, as
// the file reads its line. An unquoted text is one path whole, commas
// included: each policy value is one entry, typed in a row of its own.
EntreeDeListe<wchar_t> EntreeDeTexte(std::wstring_view texte);

// The texts as the decision reads a list: plain path rules, and entries
// pinned to a content. A malformed pin is in neither, as in the file.
struct ListeTextes {
    std::vector<std::wstring> chemins;
    std::vector<EntreeEpinglee> epinglees;
};
ListeTextes ScinderTextes(const std::vector<std::wstring>& textes);

}  // namespace veldorin
