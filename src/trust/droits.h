// Whether only trusted accounts can change what a folder rule lets run: the
// owner and the DACL of each folder from the rule's down to the script's, and
// of the script, read by the system and judged here as plain values.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace veldorin {

// The access rights as the system numbers them.
namespace droit {
constexpr std::uint32_t kAjouterFichier = 0x2;          // FILE_ADD_FILE, FILE_WRITE_DATA
constexpr std::uint32_t kAjouterDossier = 0x4;          // FILE_ADD_SUBDIRECTORY, FILE_APPEND_DATA
constexpr std::uint32_t kSupprimerEnfant = 0x40;        // FILE_DELETE_CHILD
constexpr std::uint32_t kSupprimer = 0x10000;           // DELETE
constexpr std::uint32_t kEcrireDacl = 0x40000;          // WRITE_DAC
constexpr std::uint32_t kEcrireProprietaire = 0x80000;  // WRITE_OWNER
constexpr std::uint32_t kMaximum = 0x02000000;          // MAXIMUM_ALLOWED
constexpr std::uint32_t kGeneriqueTout = 0x10000000;    // GENERIC_ALL
constexpr std::uint32_t kGeneriqueEcrire = 0x40000000;  // GENERIC_WRITE
}  // namespace droit
constexpr std::uint8_t kAceHeriteeSeulement = 0x08;  // INHERIT_ONLY_ACE

// Rights that let an account change what runs. On a folder: add a file or a
// folder, delete or replace one (FILE_DELETE_CHILD deletes any name in it, a
// replacement can then take its place), or change the folder's own rights or
// owner. On the script: change its bytes, delete it, or change its rights or
// owner. MAXIMUM_ALLOWED means nothing in an ACE and is taken as all rights.
constexpr std::uint32_t kEcritureDossier =
    droit::kAjouterFichier | droit::kAjouterDossier | droit::kSupprimerEnfant | droit::kSupprimer |
    droit::kEcrireDacl | droit::kEcrireProprietaire | droit::kMaximum | droit::kGeneriqueTout |
    droit::kGeneriqueEcrire;
constexpr std::uint32_t kEcritureFichier =
    droit::kAjouterFichier | droit::kAjouterDossier | droit::kSupprimer | droit::kEcrireDacl |
    droit::kEcrireProprietaire | droit::kMaximum | droit::kGeneriqueTout | droit::kGeneriqueEcrire;

// Every kind that grants (plain, compound, object, callback) is a grant; a
// deny never makes a grant safe, and the rest grant nothing.
enum class TypeAce { Autorisation, Refus, Autre };

struct Ace {
    TypeAce type = TypeAce::Autre;
    std::uint8_t drapeaux = 0;  // AceFlags
    std::uint32_t masque = 0;
    std::wstring sid;  // "S-1-5-32-545"; "" when it could not be read
};

// One object of the chain as the system describes it.
struct DescriptionObjet {
    std::wstring chemin;
    bool dossier = true;        // false for the script
    bool lisible = false;       // owner and DACL were read
    bool pointAnalyse = false;  // FILE_ATTRIBUTE_REPARSE_POINT: a junction or a link
    std::wstring proprietaire;
    bool daclPresente = false;  // false: a NULL DACL, everyone has every right
    std::vector<Ace> aces;
};

// The accounts trusted besides the built-in ones: the local Administrators
// group's members, and the account running the check when its own token is a
// member of Administrators (a standard user's filtered token is not).
struct ComptesSurs {
    std::set<std::wstring> administrateurs;
    std::wstring courant;
    bool courantAdministrateur = false;
};

enum class MotifRefus {
    Aucun,         // trusted
    Absent,        // the rule's folder is not there (or not a path the rule can be sure of)
    Illisible,     // owner or DACL could not be read
    PointAnalyse,  // a junction or symbolic link on the way
    Proprietaire,  // owned by an untrusted account
    DaclAbsente,   // NULL DACL
    Ecriture,      // an untrusted account holds a right that changes what runs
};

struct Verdict {
    MotifRefus motif = MotifRefus::Aucun;
    std::wstring objet;   // the folder or file refused
    std::wstring compte;  // the account's SID, when one is to blame
    bool Sur() const { return motif == MotifRefus::Aucun; }
};

// SYSTEM, LOCAL SERVICE, NETWORK SERVICE, Administrators, Server, Print and
// Backup Operators, the service SIDs (S-1-5-80-...) and OWNER RIGHTS (the owner
// has been checked first), then the accounts of `comptes`.
bool CompteSur(std::wstring_view sid, const ComptesSurs& comptes);

// The first reason the chain is not safe, object by object from the rule's
// folder down to the script; trusted when there is none. An empty chain is
// not trusted.
Verdict JugerChaine(const std::vector<DescriptionObjet>& chaine, const ComptesSurs& comptes);

// An account's name as the system shows it; "" when it has none.
using NomDeCompte = std::function<std::wstring(std::wstring_view sid)>;
// The French names of the well-known accounts a refusal most often names,
// else the SID itself.
std::wstring NomCompteConnu(std::wstring_view sid);

// The record's reason: "règle de dossier refusée : C:\Outils\Scripts modifiable
// par Utilisateurs". "" for a trusted verdict.
std::wstring TexteRefus(const Verdict& verdict, const NomDeCompte& nom);
// The short verdict shown beside a rule: "sûr", or "refusé : modifiable par
// Utilisateurs".
std::wstring TexteVerdict(const Verdict& verdict, const NomDeCompte& nom);

}  // namespace veldorin
