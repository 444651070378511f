#include "whitelist/lignes_texte.h"

namespace veldorin {

EntreeDeListe<wchar_t> EntreeDeTexte(std::wstring_view texte) {
    const auto debut = texte.find_first_not_of(L' ');
    if (debut == std::wstring_view::npos) return {};
    if (texte[debut] == L'"') return LireLigne<wchar_t>(texte.substr(debut));
    const auto fin = texte.find_last_not_of(L' ');
    return {std::wstring(texte.substr(debut, fin - debut + 1)), {}};
}

ListeTextes ScinderTextes(const std::vector<std::wstring>& textes) {
    ListeTextes l;
    l.chemins.reserve(textes.size());
    for (const std::wstring& t : textes) {
        EntreeDeListe<wchar_t> e = EntreeDeTexte(t);
        if (e.chemin.empty()) continue;
        const Empreinte p = EmpreinteDe<wchar_t>(e.suite);
        switch (p.etat) {
            case EtatEmpreinte::Aucune:
                l.chemins.push_back(std::move(e.chemin));
                break;
            case EtatEmpreinte::Epinglee:
                l.epinglees.push_back({std::move(e.chemin), p.hexa});
                break;
            case EtatEmpreinte::Malformee:
                break;
        }
    }
    return l;
}

}  // namespace veldorin
