#include "interception/startup.h"

#include <algorithm>

#include "system/script_types.h"
#include "whitelist/est_liste.h"

namespace veldorin {
namespace {

Action Faire(Geste geste) {
    return Action{geste, {}, {}, {}};
}

Action SansCommande(TexteUtf8 pourquoi) {
    return Action{Geste::SansCommande, {}, {}, std::move(pourquoi)};
}

// The type named by the path's last three characters, which are ASCII for
// every type.
const TypeScript* TypeDe(std::wstring_view chemin) {
    if (chemin.size() < 3) return nullptr;
    std::string fin;
    for (const wchar_t c : chemin.substr(chemin.size() - 3)) {
        if (c > 0x7F) return nullptr;
        fin += static_cast<char>(c);
    }
    return TypePourChemin(fin);
}

// The type's command key (the type's name is the table's, ASCII) and what is
// wrong with it.
TexteUtf8 CleCommande(std::string_view nomRegistre, std::string_view etat) {
    return TexteUtf8("HKEY_CLASSES_ROOT\\" + std::string(nomRegistre) + "\\Shell\\Open\\Command " +
                     std::string(etat));
}

// A listed script, started through its type's open command, or why no launch
// can be built from what the registry holds.
Action LancementDe(const std::wstring& script, const FaitsDemarrage& faits) {
    const TypeScript* type = TypeDe(script);
    if (type == nullptr) return SansCommande("pas un des huit types de scripts");
    const auto commande = faits.commandeOuverte(type->nomRegistre);
    if (!commande) return SansCommande(CleCommande(type->nomRegistre, "introuvable"));
    const std::optional<std::wstring> ligneHote =
        commande->extensible ? LigneDepuisCommande(commande->texte, faits.systemRoot)
                             : LigneHoteFixe(faits.systemRoot);
    if (!ligneHote) return SansCommande(CleCommande(type->nomRegistre, "inutilisable"));
    Lancement l = CommandeHote(*ligneHote, script);
    if (faits.wow64) {
        Lancement natif = VersSysnative(l, faits.systemRoot);
        if (faits.existe(natif.application)) l = std::move(natif);
    }
    return Action{Geste::Lancer, std::move(l), {}, {}};
}

// Every character of a switch word is ASCII: the rest only has to stay
// unlike any word of the list.
std::string EnAscii(std::wstring_view texte) {
    std::string s;
    for (const wchar_t c : texte) s += c > 0x7F ? '?' : static_cast<char>(c);
    return s;
}

// A script no plain rule allows: a pinned entry naming it allows it only
// with the very content pinned.
Action SelonEmpreinte(const std::wstring& script, const FaitsDemarrage& faits) {
    const auto epinglees = faits.epinglees();
    if (epinglees.empty()) return Faire(Geste::Bloquer);
    const auto empreintes = EmpreintesDuScript(epinglees, script, faits.outils);
    if (empreintes.empty()) return Faire(Geste::Bloquer);
    const std::string trouvee = faits.empreinteTenue(script);
    if (!trouvee.empty() &&
        std::find(empreintes.begin(), empreintes.end(), trouvee) != empreintes.end()) {
        // Under the script's name, so of its type and run by its command.
        const auto copie = faits.copieVerifiee(script);
        if (!copie) return SansCommande("la copie vérifiée du script n'a pas pu être écrite");
        return LancementDe(*copie, faits);
    }
    return Action{Geste::Bloquer, {}, {}, TexteContenuModifie(empreintes.front(), trouvee)};
}

}  // namespace

TexteUtf8 TexteContenuModifie(std::string_view attendue, std::string_view trouvee) {
    return TexteUtf8("SHA-256 épinglé " + std::string(attendue) + ", trouvé " +
                     (trouvee.empty() ? std::string("aucun (illisible ou plus de 64 Mio)")
                                      : std::string(trouvee)));
}

Action DeciderDemarrage(std::wstring_view texteCommande, const FaitsDemarrage& faits) {
    // A switch first: a deployment's /installer on a fresh machine must not
    // make the first run and wait on its window. Nothing else is looked at.
    if (!texteCommande.empty() && texteCommande[0] == L'/') {
        const std::optional<std::string> texte = faits.versPageListe(texteCommande);
        if (auto c = LireInterrupteur(texte ? *texte : EnAscii(texteCommande))) {
            // A path the list cannot hold as it is is never stored as another one.
            if (!texte) {
                c->quoi = Interrupteur::Invalide;
                c->chemin.clear();
            }
            return Action{Geste::Interrupteur, {}, std::move(*c), {}};
        }
    }
    // The command text is not looked at on a first run. A directory in the
    // whitelist's place is none: the list could never be created there, so
    // it reads as unreadable and blocks everything.
    if (faits.liste == EtatListe::Absente) return Faire(Geste::PremierLancement);
    if (texteCommande.empty()) return Faire(Geste::Reglages);
    // One character cannot name a script, and nothing would be shown.
    if (texteCommande.size() <= 1) return Faire(Geste::Fin);

    // An empty script is never run.
    const std::wstring script(texteCommande);
    const auto taille = faits.tailleScript(script);
    if (!taille || *taille == 0) return Faire(Geste::Fin);

    // An unreadable whitelist allows nothing.
    const auto entrees = faits.entrees();
    if (!entrees) return Faire(Geste::Bloquer);
    if (!EstListe(*entrees, script, faits.outils)) return SelonEmpreinte(script, faits);
    return LancementDe(script, faits);
}

}  // namespace veldorin
