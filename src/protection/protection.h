// What a double-click on each script type runs for this user, resolved from
// the registry as Windows merges it, and what would put it right.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/script_types.h"
#include "system/valeur_registre.h"

namespace veldorin {

enum class Racine { Utilisateur, Machine };  // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE

// "HKCU\..." or "HKLM\...", as the state window shows keys.
std::string CheminAffiche(Racine racine, std::string_view cle);

// The registry as the resolver reads it, one root at a time (the resolver
// merges them). Keys are paths under the root ("Software\\Classes\\VBSFile\\Shell"),
// matched case-blind as the registry does; "" names a key's default value;
// subkeys come by their stored names, in any order. A missing function reads
// as empty.
struct LecteurRegistre {
    std::function<std::optional<ValeurRegistre>(Racine, const std::string& cle,
                                                const std::string& nom)>
        lire;
    std::function<bool(Racine, const std::string& cle)> existe;
    std::function<std::vector<std::string>(Racine, const std::string& cle)> sousCles;
    // An environment variable, for REG_EXPAND_SZ commands; nothing when unset.
    std::function<std::optional<std::string>(const std::string& nom)> variable;
};

// This program as the registry names it when it is installed.
struct IdentiteProgramme {
    std::string chemin;    // the running executable, full path: "C:\\Outils\\veldorin.exe"
    std::string commande;  // the hook command it writes (CommandeIntercepteur)
};

// Under HKEY_CURRENT_USER; the classes under either root. Under an
// extension's FileExts key, Windows 11's choice (UserChoiceLatest\ProgId)
// decides before the older one (UserChoice), both in their value ProgId.
inline constexpr std::string_view kCleFileExts =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
inline constexpr std::string_view kChoixRecent = "UserChoiceLatest";
inline constexpr std::string_view kChoix = "UserChoice";
inline constexpr std::string_view kCleClasses = "Software\\Classes\\";
inline constexpr std::string_view kVerbeCrochet = "Warn";

enum class Protection {
    Protege,              // the command runs this program from its current path
    OuvertSansExecution,  // nothing runs it: an opener such as Notepad, or no verb at all
    OuvertPar,            // another program, which does not run scripts: an editor
    Contourne,            // a key of the user's own sends it to a program that runs it
    NonInstalle,          // the machine's keys run it: hooks missing, or pointing to another path
};

// A type counts as protected when a double-click cannot run the script.
constexpr bool EstProtege(Protection p) {
    return p == Protection::Protege || p == Protection::OuvertSansExecution ||
           p == Protection::OuvertPar;
}

enum class Motif {
    Programme,              // this program
    Ouvreur,                // a program that opens without running, from the system's folders
    SansAssociation,        // no class with a verb: the system asks what to open it with
    HoteScript,             // wscript, cscript, mshta, wherever they are
    Interpreteur,           // cmd, powershell, rundll32: they run what their arguments say
    AutreProgramme,         // anything else: it is handed the script, it does not run it
    CommandeIllisible,      // a verb without a usable command: what runs cannot be told
    CrochetDeplace,         // this program's name or verb at another path
    CrochetSansGuillemets,  // this program's path with blanks, unquoted: C:\Program.exe first
};

// One deletion under HKEY_CURRENT_USER: the value `valeur` of `cle`, or the
// whole key when no value is named.
struct Suppression {
    std::string cle;
    std::optional<std::string> valeur;
    friend bool operator==(const Suppression&, const Suppression&) = default;
};

struct Reparation {
    std::vector<Suppression> suppressions;  // the user's own overrides, in this order
    bool reinstallerCrochets = false;  // afterwards the machine's hooks are needed (administrator)
    Protection apres = Protection::NonInstalle;  // the state once both are done
};

struct EtatType {
    std::string extension;  // ".vbs"
    Protection protection = Protection::NonInstalle;
    Motif motif = Motif::SansAssociation;
    std::string cleDecisive;      // shown: "HKCU\\Software\\Classes\\VBSFile\\Shell\\Open\\Command"
    std::string commande;         // the command text as stored
    std::string programme;        // its program part, expanded
    std::string nomProgramme;     // its file name alone: "editeur.exe"
    std::string classe;           // the class the extension resolved to
    std::string verbe;            // the verb a double-click uses
    bool commandeExacte = false;  // exactly this program's hook command
    Reparation reparation;
};

// ".js", ".jse", ... from the type's file pattern.
std::string_view ExtensionDuType(const TypeScript& type);

EtatType ResoudreType(const LecteurRegistre& registre, const IdentiteProgramme& programme,
                      std::string_view extension);
// In TypesScript order.
std::array<EtatType, 8> ResoudreTypes(const LecteurRegistre& registre,
                                      const IdentiteProgramme& programme);

// Under the policy's ProtegerOuvrir, a type whose Open or Open2 verb still
// runs the script unchecked (`ouvrirSansControle[i]`, TypesScript order) is
// not protected, however its default verb stands: a program asking for
// "open" by name runs it. Its repair then needs the machine's hooks, which
// point those verbs at the program. Without the policy nothing changes.
void CompterVerbesOuvrir(std::span<EtatType> etats, const std::vector<bool>& ouvrirSansControle,
                         bool protegerOuvrir);

// Bit i set when type i (TypesScript order) is not protected.
std::uint32_t MasqueNonProteges(std::span<const EtatType> etats);

}  // namespace veldorin
