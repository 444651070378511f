#include "interception/command_text.h"

namespace veldorin {

std::string_view TexteCommande(std::string_view s) {
    size_t pos = 0;
    if (!s.empty() && s[0] == '"') {
        // A quoted program name ends at its closing quote, as the C runtime reads it.
        const size_t fin = s.find('"', 1);
        pos = fin == std::string_view::npos ? s.size() : fin + 1;
    } else {
        while (pos < s.size() && s[pos] != ' ' && s[pos] != '\t') ++pos;
    }
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    return s.substr(pos);
}

}  // namespace veldorin
