#include "office/office_policy.h"

#include <algorithm>
#include <array>

#include "system/value_text.h"

namespace veldorin {
namespace {

struct Place {
    const std::optional<ValeurRegistre>& valeur;
    SourceOffice source;
    std::string cle;
};

// A machine policy over the user's policy over the user's own value, as
// Windows ranks policies.
std::array<Place, 3> Places(std::string_view numVersion, std::string_view application,
                            const ValeursOffice& valeurs) {
    const std::string strategie = CleStrategieSecurite(numVersion, application);
    return {{
        {valeurs.strategieMachine, SourceOffice::StrategieMachine, "HKLM\\" + strategie},
        {valeurs.strategieUtilisateur, SourceOffice::StrategieUtilisateur, "HKCU\\" + strategie},
        {valeurs.utilisateur, SourceOffice::Utilisateur,
         "HKCU\\" + CleSecurite(numVersion, application)},
    }};
}

}  // namespace

std::string TexteNiveau(const ValeurRegistre& valeur, std::string_view nomValeur) {
    if (valeur.type != TypeValeur::Sz && valeur.type != TypeValeur::Dword) return {};
    const auto* octets = reinterpret_cast<const unsigned char*>(valeur.octets.data());
    if (nomValeur == "Level" && !valeur.octets.empty() && octets[0] == 0) return "0";
    return TexteValeur(octets, valeur.octets.size());
}

std::string CleStrategieSecurite(std::string_view numVersion, std::string_view application) {
    return CleSecuriteSous("Software\\Policies\\Microsoft\\Office\\", numVersion, application);
}

NiveauApplique NiveauOfficeApplique(std::string_view numVersion, std::string_view application,
                                    std::string_view nomValeur, const ValeursOffice& valeurs) {
    for (const Place& p : Places(numVersion, application, valeurs)) {
        if (!p.valeur || p.valeur->octets.empty()) continue;
        if (p.valeur->type != TypeValeur::Sz && p.valeur->type != TypeValeur::Dword) continue;
        return {p.source, CodeNiveau(TexteNiveau(*p.valeur, nomValeur)), p.cle};
    }
    return {};
}

std::optional<AffichageNiveau> AffichageNiveauApplique(std::string_view application,
                                                       std::string_view nomValeur,
                                                       const NiveauApplique& niveau) {
    auto a = niveau.source == SourceOffice::Absente
                 ? OfficeLevelAbsent(application, nomValeur)
                 : OfficeLevel(application, nomValeur, niveau.code);
    if (a && EstStrategie(niveau.source)) {
        if (!a->texte.ends_with(' ')) a->texte += ' ';
        a->texte += kMarqueStrategie;
    }
    return a;
}

std::optional<AffichageNiveau> LibelleNiveauApplique(std::string_view application,
                                                     std::string_view nomValeur,
                                                     const NiveauApplique& niveau) {
    auto a = AffichageNiveauApplique(application, nomValeur, niveau);
    if (a && EstStrategie(niveau.source)) {
        a->texte = std::string(application) + ' ';
        a->texte += kMarqueStrategie;
    }
    return a;
}

bool BlocageInternetConnu(std::string_view numVersion) {
    const auto n = LireNombre(numVersion);
    return n && *n >= 16;
}

BlocageApplique BlocageInternetApplique(std::string_view numVersion, std::string_view application,
                                        const ValeursOffice& valeurs) {
    for (const Place& p : Places(numVersion, application, valeurs)) {
        // Office writes and reads it as a DWORD only.
        if (!p.valeur || p.valeur->type != TypeValeur::Dword) continue;
        const auto n = NombreDe(*p.valeur);
        if (!n) continue;
        return {*n == 1 ? EtatBlocage::Actif : EtatBlocage::Inactif, p.source, p.cle};
    }
    return {};
}

BlocageEnsemble BlocageDesApplications(std::span<const BlocageApplique> blocages) {
    BlocageEnsemble e;
    e.tousActifs = !blocages.empty() &&
                   std::all_of(blocages.begin(), blocages.end(), [](const BlocageApplique& b) {
                       return b.etat == EtatBlocage::Actif;
                   });
    e.unInactif = std::any_of(blocages.begin(), blocages.end(), [](const BlocageApplique& b) {
        return b.etat == EtatBlocage::Inactif;
    });
    e.unImpose = std::any_of(blocages.begin(), blocages.end(),
                             [](const BlocageApplique& b) { return EstStrategie(b.source); });
    return e;
}

AffichageBlocage AffichageBlocageInternet(const BlocageEnsemble& e) {
    AffichageBlocage a;
    if (e.tousActifs) {
        a = {"Macros d'Internet : bloquées", CouleurRgb(0, 128, 0), false};
    } else if (e.unInactif) {
        a = {"Macros d'Internet : autorisées", CouleurRgb(224, 34, 0), true};
    } else {
        a = {"Macros d'Internet : ?", CouleurRgb(64, 128, 128), true};
    }
    if (e.unImpose) {
        a.texte += ' ';
        a.texte += kMarqueStrategie;
        a.clic.reset();
    }
    return a;
}

std::string CommandeBlocageInternet(std::string_view numVersion, std::string_view application,
                                    bool actif) {
    std::string suite = " /v ";
    suite += kValeurBlocageInternet;
    suite += actif ? " /t REG_DWORD /d 1 /f" : " /t REG_DWORD /d 0 /f";
    return CommandeChangement(numVersion, application, suite);
}

}  // namespace veldorin
