#include "interception/startup.h"

#include "interception/decision.h"
#include "system/script_types.h"

namespace veldorin {
namespace {

Action Faire(Geste geste) {
    return Action{geste, {}, {}};
}

// A listed script, started through its type's open command, or nothing when
// no launch can be built from what the registry holds.
std::optional<Lancement> LancementDe(const std::string& script, const FaitsDemarrage& faits) {
    const TypeScript* type = TypePourChemin(script);
    if (type == nullptr) return std::nullopt;
    const auto commande = faits.commandeOuverte(type->nomRegistre);
    if (!commande) return std::nullopt;
    const std::optional<std::string> ligneHote =
        commande->extensible ? LigneDepuisCommande(commande->texte, faits.systemRoot)
                             : LigneHoteFixe(faits.systemRoot);
    if (!ligneHote) return std::nullopt;
    Lancement l = CommandeHote(*ligneHote, script);
    if (faits.wow64) {
        Lancement natif = VersSysnative(l, faits.systemRoot);
        if (faits.existe(natif.application)) l = std::move(natif);
    }
    return l;
}

}  // namespace

Action DeciderDemarrage(std::string_view texteCommande, const FaitsDemarrage& faits) {
    // A switch first: a deployment's /installer on a fresh machine must not
    // make the first run and wait on its window. Nothing else is looked at.
    if (auto c = LireInterrupteur(texteCommande))
        return Action{Geste::Interrupteur, {}, std::move(*c)};
    // The command text is not looked at on a first run. A directory in the
    // whitelist's place is none: the list could never be created there, so
    // it reads as unreadable and blocks everything.
    if (faits.liste == EtatListe::Absente) return Faire(Geste::PremierLancement);
    if (texteCommande.empty()) return Faire(Geste::Reglages);
    // One character cannot name a script, and nothing would be shown.
    if (texteCommande.size() <= 1) return Faire(Geste::Fin);

    // An empty script is never run.
    const std::string script(texteCommande);
    const auto taille = faits.tailleScript(script);
    if (!taille || *taille == 0) return Faire(Geste::Fin);

    // An unreadable whitelist allows nothing.
    const auto entrees = faits.entrees();
    if (!entrees || !EstListe(*entrees, script, faits.outils)) return Faire(Geste::Bloquer);
    if (auto l = LancementDe(script, faits)) return Action{Geste::Lancer, std::move(*l), {}};
    return Faire(Geste::Fin);
}

}  // namespace veldorin
