// The whitelist decision asking the short form of every entry: the reference
// the decision's fast path is checked against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/chemins.h"

namespace veldorin {

bool EstListeNaif(const std::vector<std::wstring>& entrees, std::wstring_view script,
                  const OutilsFichier& outils);

}  // namespace veldorin
