// Office macro settings as Office applies them: a policy value, the
// machine's first, over the user's own value that the labels step.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "office/office_levels.h"
#include "system/valeur_registre.h"

namespace veldorin {

// Under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER alike.
std::string CleStrategieSecurite(std::string_view numVersion, std::string_view application);

enum class SourceOffice { StrategieMachine, StrategieUtilisateur, Utilisateur, Absente };

constexpr bool EstStrategie(SourceOffice s) {
    return s == SourceOffice::StrategieMachine || s == SourceOffice::StrategieUtilisateur;
}

// One value of one application, as read at each place.
struct ValeursOffice {
    std::optional<ValeurRegistre> strategieMachine;      // HKLM\CleStrategieSecurite
    std::optional<ValeurRegistre> strategieUtilisateur;  // HKCU\CleStrategieSecurite
    std::optional<ValeurRegistre> utilisateur;           // HKCU\CleSecurite
};

struct NiveauApplique {
    SourceOffice source = SourceOffice::Absente;
    int code = 0;     // as CodeNiveau gives it from the value's text
    std::string cle;  // shown: "HKLM\\Software\\Policies\\..."; empty when absent
};

// The text a level value reads as: a REG_SZ or a REG_DWORD, up to its first
// zero byte, but "0" for a Level whose first byte is zero (Level 0 is "très
// élevé"); empty for any other type.
std::string TexteNiveau(const ValeurRegistre& valeur, std::string_view nomValeur);

// The level value (NomValeurSecurite) that Office obeys: a REG_SZ or REG_DWORD,
// as the labels read them; a value of any other type is passed over.
NiveauApplique NiveauOfficeApplique(std::string_view numVersion, std::string_view application,
                                    std::string_view nomValeur, const ValeursOffice& valeurs);

// After the level of a label that a policy imposes; the step table knows no
// such text, so a click on it runs no command.
inline constexpr std::string_view kMarqueStrategie = "(stratégie)";

// OfficeLevel's label for that level (OfficeLevelAbsent's when nothing is
// set), with "(stratégie)" after an imposed one: "Word - élevé ! (stratégie)".
std::optional<AffichageNiveau> AffichageNiveauApplique(std::string_view application,
                                                       std::string_view nomValeur,
                                                       const NiveauApplique& niveau);

// The settings window's label, 1815 twips wide, has no room for the whole
// imposed text ("PowerPoint - très élevé ! (stratégie)"): it shows the
// application and the mark on the level's colour, "PowerPoint (stratégie)",
// and the whole text in its tip. Any other level as AffichageNiveauApplique.
std::optional<AffichageNiveau> LibelleNiveauApplique(std::string_view application,
                                                     std::string_view nomValeur,
                                                     const NiveauApplique& niveau);

// "Block macros from running in Office files from the Internet", Office 2016
// and later: a REG_DWORD in the same Security keys, 1 for on.
inline constexpr std::string_view kValeurBlocageInternet = "blockcontentexecutionfrominternet";

bool BlocageInternetConnu(std::string_view numVersion);

enum class EtatBlocage { Actif, Inactif, NonDefini };  // NonDefini: Office's own default

struct BlocageApplique {
    EtatBlocage etat = EtatBlocage::NonDefini;
    SourceOffice source = SourceOffice::Absente;
    std::string cle;
};

BlocageApplique BlocageInternetApplique(std::string_view numVersion, std::string_view application,
                                        const ValeursOffice& valeurs);

// The five applications together, for one label.
struct BlocageEnsemble {
    bool tousActifs = false;
    bool unInactif = false;  // set to 0 for at least one: its macros run
    bool unImpose = false;   // a policy decides for at least one: a click cannot change it there
};
BlocageEnsemble BlocageDesApplications(std::span<const BlocageApplique> blocages);

// The internet label of the settings window: "Macros d'Internet : bloquées"
// when all five block, "autorisées" when one is set to let them run, "?" when
// Office's own default decides, with "(stratégie)" when a policy has a say;
// `clic` is what a click sets for the five, nothing when a policy imposes.
struct AffichageBlocage {
    std::string texte;
    std::uint32_t fond;
    std::optional<bool> clic;
};
AffichageBlocage AffichageBlocageInternet(const BlocageEnsemble& e);

// Sets the user's own value for one application.
std::string CommandeBlocageInternet(std::string_view numVersion, std::string_view application,
                                    bool actif);

}  // namespace veldorin
