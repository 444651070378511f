#include "wsh/etat_wsh.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace veldorin {
namespace {

// Absent, unreadable or any other number: the host's own default, on.
bool LitZero(const std::optional<ValeurRegistre>& v) {
    if (!v) return false;
    const auto n = NombreDe(*v);
    return n && *n == 0;
}

}  // namespace

const AffichageWsh& AffichageEtatWsh(EtatWsh etat) {
    for (const auto& a : AffichagesWsh)
        if (a.etat == etat) return a;
    return AffichagesWsh[0];
}

std::vector<std::string> CommandesWsh(std::string_view commande, bool wow64) {
    if (!wow64) return {std::string(commande)};
    return {std::string(commande) + " /reg:64", std::string(commande) + " /reg:32"};
}

EtatWshApplique EtatWshPourVue(const VueWsh& vue,
                               const std::optional<ValeurRegistre>& enabledUtilisateur) {
    EtatWshApplique e;
    e.machineDesactive = LitZero(vue.enabled);
    // Absent reads as 0: the user is heard.
    const std::optional<std::uint64_t> ignorer = vue.ignorerUtilisateur
                                                     ? NombreDe(*vue.ignorerUtilisateur)
                                                     : std::optional<std::uint64_t>(0);
    e.utilisateurIgnore = ignorer && *ignorer == 1;

    const EtatWsh machine = e.machineDesactive ? EtatWsh::Desactive : EtatWsh::Active;
    const SourceWsh sourceMachine = vue.enabled ? SourceWsh::Machine : SourceWsh::Defaut;
    if (e.utilisateurIgnore || !enabledUtilisateur) {
        e.etat = machine;
        e.source = sourceMachine;
        return e;
    }
    const EtatWsh utilisateur = LitZero(enabledUtilisateur) ? EtatWsh::Desactive : EtatWsh::Active;
    const bool incertain = !ignorer || *ignorer > 1;
    // A value other than 0 or 1 may or may not silence the user: the host is
    // taken as on if either reading has it on.
    if (incertain && utilisateur == EtatWsh::Desactive) {
        e.etat = machine;
        e.source = sourceMachine;
        return e;
    }
    e.etat = utilisateur;
    e.source = SourceWsh::Utilisateur;
    return e;
}

EtatWshUtilisateur EtatWshPourUtilisateur(std::span<const VueWsh> vues,
                                          const std::optional<ValeurRegistre>& enabledUtilisateur) {
    EtatWshUtilisateur u;
    for (const VueWsh& v : vues) u.vues.push_back(EtatWshPourVue(v, enabledUtilisateur));
    const bool toutesDesactivees =
        !u.vues.empty() && std::all_of(u.vues.begin(), u.vues.end(), [](const EtatWshApplique& e) {
            return e.etat == EtatWsh::Desactive;
        });
    u.etat = toutesDesactivees ? EtatWsh::Desactive : EtatWsh::Active;
    return u;
}

EtatWsh BasculeWsh(const EtatWshUtilisateur& e) {
    const bool machineDesactivee =
        !e.vues.empty() && std::all_of(e.vues.begin(), e.vues.end(),
                                       [](const EtatWshApplique& v) { return v.machineDesactive; });
    return e.etat == EtatWsh::Desactive && machineDesactivee ? EtatWsh::Active : EtatWsh::Desactive;
}

std::vector<std::string> CommandesBasculeWsh(EtatWsh voulu, bool wow64) {
    const bool activer = voulu == EtatWsh::Active;
    std::vector<std::string> lignes = CommandesWsh(AffichageEtatWsh(voulu).commande, wow64);
    for (std::string& l :
         CommandesWsh(activer ? kCommandeEcouterUtilisateur : kCommandeIgnorerUtilisateur, wow64))
        lignes.push_back(std::move(l));
    return lignes;
}

bool MachineTient(const EtatWshUtilisateur& e, EtatWsh voulu) {
    const bool activer = voulu == EtatWsh::Active;
    return !e.vues.empty() &&
           std::all_of(e.vues.begin(), e.vues.end(), [activer](const EtatWshApplique& v) {
               return activer ? !v.machineDesactive : v.machineDesactive && v.utilisateurIgnore;
           });
}

}  // namespace veldorin
