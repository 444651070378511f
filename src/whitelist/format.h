// Text form of the whitelist file: one quoted path per CR LF line, ANSI bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veldorin {

// Reads every entry, accepting what the writer produces and lines typed by hand
// (unquoted, comma-separated, any line end). Blank lines are skipped.
std::vector<std::string> LireEntrees(std::string_view contenu);

// The exact bytes of the file holding these entries.
std::string EcrireEntrees(const std::vector<std::string>& entrees);

}  // namespace veldorin
