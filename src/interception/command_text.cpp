#include "interception/command_text.h"

namespace veldorin {

std::wstring_view TexteCommande(std::wstring_view s) {
    size_t pos = 0;
    if (!s.empty() && s[0] == L'"') {
        // A quoted program name ends at its closing quote, as the C runtime reads it.
        const size_t fin = s.find(L'"', 1);
        pos = fin == std::wstring_view::npos ? s.size() : fin + 1;
    } else {
        while (pos < s.size() && s[pos] != L' ' && s[pos] != L'\t') ++pos;
    }
    while (pos < s.size() && (s[pos] == L' ' || s[pos] == L'\t')) ++pos;
    return s.substr(pos);
}

}  // namespace veldorin
