#include "trust/regle_dossier.h"

namespace veldorin {
namespace {

// An absolute path cut into its root ("C:\" or "\\server\share") and names.
struct Decoupe {
    std::wstring racine;
    std::vector<std::wstring> noms;
    bool finSeparateur = false;  // the path named its last name as a folder
};

bool Separateur(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Characters the system refuses in every name; ':' is refused past the drive
// too, where it would name a stream of the file.
bool Interdit(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*' ||
           c == L':';
}

std::vector<std::wstring_view> Morceaux(std::wstring_view s) {
    std::vector<std::wstring_view> morceaux;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && Separateur(s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !Separateur(s[j])) ++j;
        if (j > i) morceaux.push_back(s.substr(i, j - i));
        i = j;
    }
    return morceaux;
}

std::optional<Decoupe> Decouper(std::wstring_view chemin) {
    Decoupe d;
    std::wstring_view reste;
    const auto lettre = [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    };
    if (chemin.size() >= 3 && lettre(chemin[0]) && chemin[1] == L':' && Separateur(chemin[2])) {
        d.racine = std::wstring(chemin.substr(0, 2)) + L'\\';
        reste = chemin.substr(3);
    } else if (chemin.size() >= 2 && Separateur(chemin[0]) && Separateur(chemin[1])) {
        // "\\server\share": a third separator, or "?" and "." (device paths), is no server.
        const std::wstring_view apres = chemin.substr(2);
        const std::vector<std::wstring_view> m = Morceaux(apres);
        if (apres.empty() || Separateur(apres[0]) || m.size() < 2) return std::nullopt;
        for (const std::wstring_view nom : {m[0], m[1]}) {
            if (nom == L"." || nom == L".." || nom == L"?") return std::nullopt;
            for (const wchar_t c : nom)
                if (Interdit(c)) return std::nullopt;
        }
        d.racine = L"\\\\" + std::wstring(m[0]) + L'\\' + std::wstring(m[1]);
        const size_t fin = static_cast<size_t>(m[1].data() - chemin.data()) + m[1].size();
        reste = chemin.substr(fin);
    } else {
        return std::nullopt;
    }
    for (const wchar_t c : reste)
        if (Interdit(c)) return std::nullopt;

    const std::vector<std::wstring_view> morceaux = Morceaux(reste);
    d.finSeparateur = !reste.empty() && Separateur(reste.back());
    for (size_t i = 0; i < morceaux.size(); ++i) {
        std::wstring nom(morceaux[i]);
        if (nom == L".") continue;
        if (nom == L"..") {
            if (!d.noms.empty()) d.noms.pop_back();
            continue;
        }
        const bool dernier = i + 1 == morceaux.size() && !d.finSeparateur;
        if (dernier) {
            while (!nom.empty() && (nom.back() == L'.' || nom.back() == L' ')) nom.pop_back();
            if (nom.empty()) {
                d.finSeparateur = true;
                continue;
            }
        } else if (nom.back() == L'.') {
            nom.pop_back();
        }
        // A name the trimming turned into "." or ".." (or nothing) names no
        // file the way it is written: no rule can be sure of it.
        if (nom.empty() || nom == L"." || nom == L"..") return std::nullopt;
        d.noms.push_back(std::move(nom));
    }
    return d;
}

std::wstring Joindre(const std::wstring& racine, const std::vector<std::wstring>& noms, size_t n) {
    std::wstring s = racine;
    for (size_t i = 0; i < n; ++i) {
        if (s.back() != L'\\') s += L'\\';
        s += noms[i];
    }
    return s;
}

}  // namespace

std::optional<std::wstring> DossierDeRegle(std::wstring_view entree) {
    if (entree.size() < 2 || entree.back() != L'*' || !Separateur(entree[entree.size() - 2]))
        return std::nullopt;
    const std::wstring_view dossier = entree.substr(0, entree.size() - 1);
    if (dossier.find_first_of(L"*?") != std::wstring_view::npos) return std::nullopt;
    return std::wstring(dossier);
}

std::optional<std::wstring> NormaliserChemin(std::wstring_view chemin) {
    const std::optional<Decoupe> d = Decouper(chemin);
    if (!d) return std::nullopt;
    std::wstring s = Joindre(d->racine, d->noms, d->noms.size());
    if (d->finSeparateur && s.back() != L'\\') s += L'\\';
    return s;
}

std::optional<ChaineRegle> ChaineSousRegle(
    std::wstring_view dossier, std::wstring_view script,
    const std::function<std::wstring(std::wstring_view)>& majuscules) {
    // Normalised once only, as the system does: a second pass would read a
    // real folder "A." as "A" and check another folder's rights.
    const std::optional<Decoupe> d = Decouper(dossier);
    const std::optional<Decoupe> s = Decouper(script);
    if (!d || !s || s->finSeparateur || s->noms.size() <= d->noms.size()) return std::nullopt;
    if (NormaliserChemin(dossier) != dossier || NormaliserChemin(script) != script)
        return std::nullopt;
    if (majuscules(d->racine) != majuscules(s->racine)) return std::nullopt;
    for (size_t i = 0; i < d->noms.size(); ++i)
        if (majuscules(d->noms[i]) != majuscules(s->noms[i])) return std::nullopt;
    ChaineRegle chaine;
    for (size_t n = d->noms.size(); n < s->noms.size(); ++n)
        chaine.dossiers.push_back(Joindre(s->racine, s->noms, n));
    chaine.script = Joindre(s->racine, s->noms, s->noms.size());
    return chaine;
}

}  // namespace veldorin
