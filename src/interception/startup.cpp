#include "interception/startup.h"

#include <algorithm>

#include "system/script_types.h"
#include "whitelist/est_liste.h"
#include "whitelist/lignes_texte.h"

namespace veldorin {
namespace {

Action Faire(Geste geste) {
    return Action{geste, {}, {}, {}};
}

Action Bloquer(MotifBlocage motif) {
    Action a = Faire(Geste::Bloquer);
    a.motif = motif;
    return a;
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
Action SelonEmpreinte(const std::wstring& script, const std::vector<EntreeEpinglee>& epinglees,
                      const FaitsDemarrage& faits) {
    if (epinglees.empty()) return Faire(Geste::Bloquer);
    const auto empreintes = EmpreintesDuScript(epinglees, script, faits.outils);
    if (empreintes.empty()) return Faire(Geste::Bloquer);
    const std::string trouvee = faits.empreinteTenue(script);
    if (!trouvee.empty() &&
        std::find(empreintes.begin(), empreintes.end(), trouvee) != empreintes.end()) {
        // Under the script's name, so of its type and run by its command.
        const auto copie = faits.copieVerifiee(script);
        if (!copie) return SansCommande("la copie vérifiée du script n'a pas pu être écrite");
        Action a = LancementDe(*copie, faits);
        a.empreinte = trouvee;
        a.taille = faits.tailleHachee();
        return a;
    }
    return Action{Geste::Bloquer, {}, {}, TexteContenuModifie(empreintes.front(), trouvee)};
}

// The script's own forms, as the policy's values are named by their data:
// as given and in its long form, each bare and quoted.
std::vector<std::wstring> NomsDuScript(const std::wstring& script, const OutilsFichier& outils) {
    std::vector<std::wstring> noms{script, L'"' + script + L'"'};
    if (outils.nomLong) {
        const std::wstring long_ = outils.nomLong(script);
        if (!long_.empty() && long_ != script) {
            noms.push_back(long_);
            noms.push_back(L'"' + long_ + L'"');
        }
    }
    return noms;
}

// The policy's values named as the script, asked before its whole list: one
// allows only when its data alone lets the script through, pins included.
// Nothing otherwise, and the whole list decides (a value may be numbered).
std::optional<Action> SelonEntreesNommees(const std::wstring& script, const Strategie& strategie,
                                          const FaitsDemarrage& faits) {
    if (!strategie.cle || !faits.entreesNommees) return std::nullopt;
    const std::vector<std::wstring> nommees =
        faits.entreesNommees(NomsDuScript(script, faits.outils));
    if (nommees.empty()) return std::nullopt;
    const ListeTextes l = ScinderTextes(nommees);
    if (!l.chemins.empty() && Correspondre(l.chemins, script, faits.outils).liste)
        return LancementDe(script, faits);
    if (l.epinglees.empty()) return std::nullopt;
    Action e = SelonEmpreinte(script, l.epinglees, faits);
    if (e.geste == Geste::Bloquer) return std::nullopt;
    return e;
}

}  // namespace

TexteUtf8 TexteContenuModifie(std::string_view attendue, std::string_view trouvee) {
    return TexteUtf8("SHA-256 épinglé " + std::string(attendue) + ", trouvé " +
                     (trouvee.empty() ? std::string("aucun (illisible ou plus de 64 Mio)")
                                      : std::string(trouvee)));
}

Action DeciderDemarrage(std::wstring_view texteCommande, const FaitsDemarrage& faits) {
    // Asked once, when first needed.
    const Strategie* lue = nullptr;
    const auto politique = [&]() -> const Strategie& {
        if (lue == nullptr) lue = &faits.strategie();
        return *lue;
    };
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
    // The command text is not looked at on a first run, unless the policy
    // decides from its own entries alone: a script is then decided as ever
    // (a first run would keep it from running even when the policy lists it),
    // and only a start without argument makes the list and the hooks.
    if (faits.liste == EtatListe::Absente &&
        (texteCommande.empty() || !IgnoreListeLocale(politique())))
        return Faire(Geste::PremierLancement);
    if (texteCommande.empty()) return Faire(Geste::Reglages);
    // One character cannot name a script, and nothing would be shown.
    if (texteCommande.size() <= 1) return Faire(Geste::Fin);

    // An empty script is never run.
    const std::wstring script(texteCommande);
    const auto taille = faits.tailleScript(script);
    if (!taille || *taille == 0) return Faire(Geste::Fin);

    // Every script's decision needs the policy: its entries add to the
    // file's, IgnorerListeLocale takes the file's away, audit mode runs the
    // rest. Without its key that costs one failed open, once per run.
    const Strategie& strategie = politique();
    MotifBlocage motif = MotifBlocage::NonListe;
    std::wstring raison, cheminLong;
    TexteUtf8 contenu;  // a pinned entry's hashes, when it is what failed
    std::vector<EntreeEpinglee> epinglees;
    // An allowed launch keeps the long form the decision read, for its record.
    const auto lancer = [&](Action a) {
        if (a.geste == Geste::Lancer && a.cheminLong.empty()) a.cheminLong = std::move(cheminLong);
        return a;
    };
    if (!IgnoreListeLocale(strategie)) {
        // The commonest allowed launch: the file lists the script as the
        // shell names it, and whichever entry allows, the script is allowed.
        // Not opened, the whole list decides as ever.
        if (TexteSuffit(script) && faits.nommeEnClair(script) &&
            (faits.ouvrable ? faits.ouvrable(script) : faits.outils.identite(script).has_value()))
            return LancementDe(script, faits);
        if (auto entrees = faits.entrees(); !entrees) {
            // An unreadable whitelist allows nothing of its own; the policy's
            // entries still allow theirs.
            motif = MotifBlocage::ListeIllisible;
        } else {
            Correspondance c = CorrespondreVues(entrees->chemins, script, faits.outils);
            cheminLong = std::move(c.cheminLong);
            if (c.liste) return lancer(LancementDe(script, faits));
            raison = c.raison;
            epinglees = faits.epinglees();
        }
    }
    // The policy's entries, as if they were the file's last lines.
    if (auto a = SelonEntreesNommees(script, strategie, faits)) return lancer(std::move(*a));
    const ListeTextes politiques =
        ScinderTextes(faits.listeStrategie ? faits.listeStrategie() : strategie.listeBlanche);
    if (!politiques.chemins.empty()) {
        Correspondance c = Correspondre(politiques.chemins, script, faits.outils);
        if (cheminLong.empty()) cheminLong = std::move(c.cheminLong);
        if (c.liste) return lancer(LancementDe(script, faits));
        if (raison.empty()) raison = c.raison;
    }
    // Not named as a path: a pinned entry may name it still, and then runs
    // it only with the content it pins. A refused folder rule says why first.
    if (raison.empty()) {
        epinglees.insert(epinglees.end(), politiques.epinglees.begin(), politiques.epinglees.end());
        Action e = SelonEmpreinte(script, epinglees, faits);
        if (e.geste != Geste::Bloquer) return lancer(std::move(e));
        if (!e.pourquoi.empty()) {
            motif = MotifBlocage::ContenuModifie;
            contenu = std::move(e.pourquoi);
        }
    }
    if (!EnAudit(strategie)) {
        Action a = Bloquer(motif);
        a.pourquoi = contenu.empty() ? Utf8DepuisLarge16(raison) : contenu;
        return a;
    }
    Action a = LancementDe(script, faits);
    a.audit = true;
    a.motif = motif;
    // A SansCommande keeps its own reason: what was missing.
    if (a.geste == Geste::Lancer)
        a.pourquoi = contenu.empty() ? Utf8DepuisLarge16(raison) : contenu;
    return a;
}

}  // namespace veldorin
