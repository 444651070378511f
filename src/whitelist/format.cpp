#include "whitelist/format.h"

namespace veldorin {
namespace {

template <class C>
bool EstFinDeLigne(C c) {
    return c == C('\r') || c == C('\n');
}

// Consumes one line end at pos (CR LF, CR or LF); pos must be on CR or LF.
template <class C>
size_t ApresFinDeLigne(std::basic_string_view<C> s, size_t pos) {
    if (s[pos] == C('\r') && pos + 1 < s.size() && s[pos + 1] == C('\n')) return pos + 2;
    return pos + 1;
}

template <class C>
int ValeurHexa(C c) {
    if (c >= C('0') && c <= C('9')) return c - C('0');
    if (c >= C('a') && c <= C('f')) return c - C('a') + 10;
    if (c >= C('A') && c <= C('F')) return c - C('A') + 10;
    return -1;
}

template <class C>
bool CommencePar(std::basic_string_view<C> mot, std::string_view debut) {
    if (mot.size() < debut.size()) return false;
    for (size_t i = 0; i < debut.size(); ++i) {
        C c = mot[i];
        if (c >= C('A') && c <= C('Z')) c = static_cast<C>(c - C('A') + C('a'));
        if (c != static_cast<C>(debut[i])) return false;
    }
    return true;
}

template <class C>
bool EstBlanc(C c) {
    return c == C(' ') || c == C('\t');
}

// Reads one entry from pos as views into s; `debutDeLigne` says whether it
// starts a line. Returns false for a blank line, which is no entry.
template <class C>
bool LireUne(std::basic_string_view<C> s, size_t& pos, bool& debutDeLigne, VueEntree<C>& entree) {
    const bool entreeEnDebutDeLigne = debutDeLigne;
    while (pos < s.size() && s[pos] == C(' ')) ++pos;

    if (pos < s.size() && s[pos] == C('"')) {
        const size_t debut = pos + 1;
        size_t fin = s.find(C('"'), debut);
        if (fin == std::basic_string_view<C>::npos) fin = s.size();  // unterminated: up to the end
        entree.chemin = s.substr(debut, fin - debut);
        pos = fin < s.size() ? fin + 1 : fin;
        // Whatever follows the closing quote, up to the separator, is kept aside.
        const size_t suite = pos;
        while (pos < s.size() && s[pos] != C(',') && !EstFinDeLigne(s[pos])) ++pos;
        entree.suite = s.substr(suite, pos - suite);
        if (pos < s.size()) {
            debutDeLigne = s[pos] != C(',');
            pos = s[pos] == C(',') ? pos + 1 : ApresFinDeLigne(s, pos);
        }
        return true;
    }

    const size_t debut = pos;
    while (pos < s.size() && s[pos] != C(',') && !EstFinDeLigne(s[pos])) ++pos;
    size_t fin = pos;
    while (fin > debut && s[fin - 1] == C(' ')) --fin;
    const bool finDeLigne = pos >= s.size() || s[pos] != C(',');
    if (pos < s.size()) pos = s[pos] == C(',') ? pos + 1 : ApresFinDeLigne(s, pos);
    debutDeLigne = finDeLigne;
    // A line holding nothing but blanks is not an entry.
    if (fin == debut && entreeEnDebutDeLigne && finDeLigne) return false;
    entree.chemin = s.substr(debut, fin - debut);
    entree.suite = {};
    return true;
}

}  // namespace

template <class C>
Empreinte EmpreinteDe(std::basic_string_view<C> suite) {
    Empreinte e;
    size_t pos = 0;
    while (pos < suite.size()) {
        while (pos < suite.size() && EstBlanc(suite[pos])) ++pos;
        const size_t debut = pos;
        while (pos < suite.size() && !EstBlanc(suite[pos])) ++pos;
        const std::basic_string_view<C> mot = suite.substr(debut, pos - debut);
        if (!CommencePar(mot, "sha256")) continue;
        // A second pin, even an equal one, leaves the entry's meaning in doubt.
        if (e.etat != EtatEmpreinte::Aucune) return Empreinte{EtatEmpreinte::Malformee, {}};
        e.etat = EtatEmpreinte::Malformee;
        if (mot.size() != 7 + 64 || mot[6] != C('=')) continue;
        std::string hexa;
        for (const C c : mot.substr(7)) {
            const int v = ValeurHexa(c);
            if (v < 0) break;
            hexa += "0123456789abcdef"[v];
        }
        if (hexa.size() == 64) e = Empreinte{EtatEmpreinte::Epinglee, std::move(hexa)};
    }
    if (e.etat == EtatEmpreinte::Malformee) e.hexa.clear();
    return e;
}

template Empreinte EmpreinteDe<char>(std::string_view);
template Empreinte EmpreinteDe<wchar_t>(std::wstring_view);

std::string SuiteEpinglee(std::string_view hexa) {
    return " sha256=" + std::string(hexa);
}

template <class C>
EntreeDeListe<C> LireLigne(std::basic_string_view<C> ligne) {
    VueEntree<C> e;
    size_t pos = 0;
    bool debutDeLigne = true;
    while (pos < ligne.size())
        if (LireUne(ligne, pos, debutDeLigne, e))
            return {std::basic_string<C>(e.chemin), std::basic_string<C>(e.suite)};
    return {};
}

template EntreeDeListe<char> LireLigne<char>(std::string_view);
template EntreeDeListe<wchar_t> LireLigne<wchar_t>(std::wstring_view);

template <class C>
std::vector<VueEntree<C>> LireVues(std::basic_string_view<C> s) {
    std::vector<VueEntree<C>> entrees;
    size_t pos = 0;
    bool debutDeLigne = true;
    VueEntree<C> e;
    while (pos < s.size())
        if (LireUne(s, pos, debutDeLigne, e)) entrees.push_back(e);
    return entrees;
}

template std::vector<VueEntree<char>> LireVues<char>(std::string_view);
template std::vector<VueEntree<wchar_t>> LireVues<wchar_t>(std::wstring_view);

std::vector<EntreeListe> LireListe(std::string_view s) {
    const std::vector<VueEntree<char>> vues = LireVues(s);
    std::vector<EntreeListe> entrees;
    entrees.reserve(vues.size());
    for (const auto& v : vues) entrees.push_back({std::string(v.chemin), std::string(v.suite)});
    return entrees;
}

std::vector<std::string> LireEntrees(std::string_view s) {
    std::vector<std::string> chemins;
    for (auto& e : LireListe(s)) chemins.push_back(std::move(e.chemin));
    return chemins;
}

bool NommeEnClair(std::string_view s, std::string_view chemin) {
    // Most lists never hold the text at all: one search says so.
    if (chemin.empty() || s.find(chemin) == std::string_view::npos) return false;
    // Where it is found may be inside another entry: only a reading from the
    // start knows where each one begins.
    size_t pos = 0;
    bool debutDeLigne = true;
    VueEntree<char> e;
    while (pos < s.size())
        if (LireUne(s, pos, debutDeLigne, e) && e.chemin == chemin &&
            (e.suite.empty() || EmpreinteDe(e.suite).etat == EtatEmpreinte::Aucune))
            return true;
    return false;
}

std::string EcrireListe(const std::vector<EntreeListe>& entrees) {
    std::string out;
    for (const auto& e : entrees) {
        out += '"';
        out += e.chemin;
        out += '"';
        out += e.suite;
        out += "\r\n";
    }
    return out;
}

std::string EcrireEntrees(const std::vector<std::string>& chemins) {
    std::string out;
    for (const auto& c : chemins) {
        out += '"';
        out += c;
        out += "\"\r\n";
    }
    return out;
}

}  // namespace veldorin
