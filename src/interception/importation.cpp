#include "interception/importation.h"

#include <unordered_set>

namespace veldorin {

TexteImport AnalyserImport(std::string_view octets) {
    TexteImport t;
    constexpr std::string_view kBomUtf8 = "\xEF\xBB\xBF";
    if (octets.substr(0, kBomUtf8.size()) == kBomUtf8) {
        t.utf8 = true;
        octets.remove_prefix(kBomUtf8.size());
    }
    t.texte = octets;
    if (octets.find('\0') != std::string_view::npos) {
        t.defaut = DefautImport::Binaire;
        return t;
    }
    // Quotes are counted line by line: the reader would take what follows an
    // unclosed one, line ends included, as one entry.
    bool ouvert = false;
    for (const char c : octets) {
        if (c == '"') ouvert = !ouvert;
        if ((c == '\r' || c == '\n') && ouvert) break;
    }
    if (ouvert) t.defaut = DefautImport::GuillemetOuvert;
    return t;
}

bool ContientControle(std::string_view entree) {
    for (const char c : entree)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

BilanImport Fusionner(std::vector<std::string> locales, const std::vector<std::string>& importees,
                      const std::function<std::string(const std::string&)>& cle,
                      const std::function<bool(const std::string&)>& refusee) {
    BilanImport bilan;
    std::unordered_set<std::string> connues;
    for (const std::string& e : locales) connues.insert(cle(e));
    std::vector<std::string> nouvelles;
    for (const std::string& e : importees) {
        if (e.find_first_not_of(' ') == std::string::npos) continue;
        if (refusee(e)) {
            if (bilan.refusees++ == 0) bilan.premierRefus = e;
            continue;
        }
        if (connues.insert(cle(e)).second)
            nouvelles.push_back(e);
        else
            ++bilan.deja;
    }
    if (bilan.refusees == 0) {
        bilan.ajoutees = nouvelles.size();
        locales.insert(locales.end(), nouvelles.begin(), nouvelles.end());
    }
    bilan.entrees = std::move(locales);
    return bilan;
}

}  // namespace veldorin
