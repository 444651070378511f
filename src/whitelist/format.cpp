#include "whitelist/format.h"

namespace veldorin {
namespace {

bool EstFinDeLigne(char c) {
    return c == '\r' || c == '\n';
}

// Consumes one line end at pos (CR LF, CR or LF); pos must be on CR or LF.
size_t ApresFinDeLigne(std::string_view s, size_t pos) {
    if (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

}  // namespace

std::vector<std::string> LireEntrees(std::string_view s) {
    std::vector<std::string> entrees;
    size_t pos = 0;
    bool debutDeLigne = true;
    while (pos < s.size()) {
        const bool entreeEnDebutDeLigne = debutDeLigne;
        while (pos < s.size() && s[pos] == ' ') ++pos;

        if (pos < s.size() && s[pos] == '"') {
            const size_t debut = pos + 1;
            size_t fin = s.find('"', debut);
            if (fin == std::string_view::npos) fin = s.size();  // unterminated: up to the end
            entrees.emplace_back(s.substr(debut, fin - debut));
            pos = fin < s.size() ? fin + 1 : fin;
            // Whatever follows the closing quote is dropped up to the separator.
            while (pos < s.size() && s[pos] != ',' && !EstFinDeLigne(s[pos])) ++pos;
            if (pos < s.size()) {
                debutDeLigne = s[pos] != ',';
                pos = s[pos] == ',' ? pos + 1 : ApresFinDeLigne(s, pos);
            }
            continue;
        }

        const size_t debut = pos;
        while (pos < s.size() && s[pos] != ',' && !EstFinDeLigne(s[pos])) ++pos;
        size_t fin = pos;
        while (fin > debut && s[fin - 1] == ' ') --fin;
        const bool finDeLigne = pos >= s.size() || s[pos] != ',';
        if (pos < s.size()) pos = s[pos] == ',' ? pos + 1 : ApresFinDeLigne(s, pos);
        // A line holding nothing but blanks is not an entry.
        if (!(fin == debut && entreeEnDebutDeLigne && finDeLigne)) {
            entrees.emplace_back(s.substr(debut, fin - debut));
        }
        debutDeLigne = finDeLigne;
    }
    return entrees;
}

std::string EcrireEntrees(const std::vector<std::string>& entrees) {
    std::string out;
    for (const auto& e : entrees) {
        out += '"';
        out += e;
        out += "\"\r\n";
    }
    return out;
}

}  // namespace veldorin
