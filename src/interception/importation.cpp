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

namespace {

const std::string& CheminDe(const std::string& e) {
    return e;
}
const std::string& CheminDe(const EntreeListe& e) {
    return e.chemin;
}

}  // namespace

template <class E>
BilanImportDe<E> Fusionner(std::vector<E> locales, const std::vector<E>& importees,
                           const std::function<std::string(const E&)>& cle,
                           const std::function<bool(const E&)>& refusee) {
    BilanImportDe<E> bilan;
    std::unordered_set<std::string> connues;
    for (const E& e : locales) connues.insert(cle(e));
    std::vector<E> nouvelles;
    for (const E& e : importees) {
        if (CheminDe(e).find_first_not_of(' ') == std::string::npos) continue;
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

template BilanImportDe<std::string> Fusionner<std::string>(
    std::vector<std::string>, const std::vector<std::string>&,
    const std::function<std::string(const std::string&)>&,
    const std::function<bool(const std::string&)>&);
template BilanImportDe<EntreeListe> Fusionner<EntreeListe>(
    std::vector<EntreeListe>, const std::vector<EntreeListe>&,
    const std::function<std::string(const EntreeListe&)>&,
    const std::function<bool(const EntreeListe&)>&);

std::string CleImport(const EntreeListe& e,
                      const std::function<std::string(const std::string&)>& majuscules) {
    std::string cle = majuscules(e.chemin);
    if (e.suite.empty()) return cle;
    const Empreinte p = EmpreinteDe(e.suite);
    if (p.etat == EtatEmpreinte::Epinglee) cle += '\n' + p.hexa;
    return cle;
}

}  // namespace veldorin
