#include "settings/wsh_state.h"

namespace veldorin {

EtatWsh EtatWshDepuisTexte(std::string_view enabled) {
    const auto n = LireNombre(enabled);
    return (!n || *n == 1) ? EtatWsh::Active : EtatWsh::Desactive;
}

EtatWsh EtatWshDesVues(std::span<const std::string> enabled) {
    if (enabled.empty()) return EtatWsh::Active;
    for (const std::string& e : enabled)
        if (EtatWshDepuisTexte(e) == EtatWsh::Active) return EtatWsh::Active;
    return EtatWsh::Desactive;
}

const AffichageWsh& AffichageEtatWsh(EtatWsh etat) {
    for (const auto& a : AffichagesWsh)
        if (a.etat == etat) return a;
    return AffichagesWsh[0];
}

const AffichageWsh& ClicWsh(std::string_view texteLabel) {
    const auto& active = AffichageEtatWsh(EtatWsh::Active);
    return texteLabel == active.texte ? AffichageEtatWsh(EtatWsh::Desactive) : active;
}

std::vector<std::string> CommandesWsh(std::string_view commande, bool wow64) {
    if (!wow64) return {std::string(commande)};
    return {std::string(commande) + " /reg:64", std::string(commande) + " /reg:32"};
}

}  // namespace veldorin
