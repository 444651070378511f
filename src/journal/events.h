// The kinds of event the program records, each with its stable event ID, its
// event log type and its French texts. The IDs are what administrators filter
// on: never renumber one, only add.
//   1000-1099 a script blocked, 1100-1199 a script allowed,
//   2000-2999 a change of protection, 3000-3999 the record itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace veldorin {

enum class Evenement {
    BloqueNonListe,
    BloqueListeIllisible,
    Lance,
    CrochetsInstalles,
    CrochetsRetires,
    ListeEnregistree,
    WshActive,
    WshDesactive,
    NiveauOffice,
    EchecJournal,
    SansCommande,
    ProtectionReparee,
    EntreeAjoutee,
    EntreeRetiree,
    AuditNonListe,
    BloqueContenuModifie,  // a pinned entry names the script, whose content is another
};

// The values of the event log's EVENTLOG_ERROR_TYPE, EVENTLOG_WARNING_TYPE and
// EVENTLOG_INFORMATION_TYPE, so the Windows side passes them on as they are.
enum class Gravite : std::uint16_t {
    Erreur = 0x0001,
    Avertissement = 0x0002,
    Information = 0x0004,
};

// What a record carries: the journal's columns and the message inserts.
enum class Champ {
    DateUtc,
    DateLocale,
    Identifiant,
    Libelle,
    Utilisateur,
    Script,
    CheminLong,
    Taille,
    Empreinte,
    OuvertPar,
    LigneCommande,
    Entrees,
    Detail,
};

struct DescriptionEvenement {
    Evenement evenement;
    std::uint16_t id;  // also the message's ID in the message table
    Gravite gravite;
    std::string_view libelle;  // the Journal window's "événement" column
    // Message table text: %1..%n are the inserts below, %n alone a line break.
    std::string_view message;
    std::span<const Champ> insertions;
    bool journal;  // written to journal.txt as well as to the event log
};

namespace detail {
inline constexpr Champ kInsertionsScript[] = {Champ::Script,    Champ::CheminLong,
                                              Champ::Taille,    Champ::Empreinte,
                                              Champ::OuvertPar, Champ::Utilisateur};
inline constexpr Champ kInsertionsLancement[] = {
    Champ::Script,    Champ::CheminLong,    Champ::Taille,     Champ::Empreinte,
    Champ::OuvertPar, Champ::LigneCommande, Champ::Utilisateur};
// The detail last: a refused folder rule's reason, empty for an entry-less script.
inline constexpr Champ kInsertionsBlocage[] = {
    Champ::Script,    Champ::CheminLong,  Champ::Taille, Champ::Empreinte,
    Champ::OuvertPar, Champ::Utilisateur, Champ::Detail};
// A block's inserts, then why it would have been one.
inline constexpr Champ kInsertionsAudit[] = {
    Champ::Script,    Champ::CheminLong,  Champ::Taille, Champ::Empreinte,
    Champ::OuvertPar, Champ::Utilisateur, Champ::Detail};
inline constexpr Champ kInsertionsUtilisateur[] = {Champ::Utilisateur};
inline constexpr Champ kInsertionsEntrees[] = {Champ::Entrees, Champ::Utilisateur};
inline constexpr Champ kInsertionsDetail[] = {Champ::Detail, Champ::Utilisateur};
inline constexpr Champ kInsertionsSansCommande[] = {
    Champ::Script,    Champ::Detail,    Champ::CheminLong, Champ::Taille,
    Champ::Empreinte, Champ::OuvertPar, Champ::Utilisateur};
}  // namespace detail

inline constexpr std::array<DescriptionEvenement, 16> Evenements{{
    {Evenement::BloqueNonListe, 1000, Gravite::Avertissement, "Bloqué : non listé",
     "Script bloqué : %1 ne figure pas dans la liste blanche.%n%n"
     "Chemin long : %2%nTaille (octets) : %3%nSHA-256 : %4%nOuvert par : %5%nUtilisateur : %6%n"
     "Détail : %7",
     detail::kInsertionsBlocage, true},
    {Evenement::BloqueListeIllisible, 1001, Gravite::Erreur, "Bloqué : liste illisible",
     "Script bloqué : la liste blanche est illisible, %1 n'a pas pu y être cherché.%n%n"
     "Chemin long : %2%nTaille (octets) : %3%nSHA-256 : %4%nOuvert par : %5%nUtilisateur : %6",
     detail::kInsertionsScript, true},
    {Evenement::Lance, 1100, Gravite::Information, "Lancé",
     "Script de la liste blanche lancé : %1%n%n"
     "Chemin long : %2%nTaille (octets) : %3%nSHA-256 : %4%nOuvert par : %5%n"
     "Ligne de commande : %6%nUtilisateur : %7",
     detail::kInsertionsLancement, true},
    {Evenement::CrochetsInstalles, 2000, Gravite::Information, "Protection installée",
     "Protection installée : les huit types de scripts s'ouvrent désormais par VELDORIN.%n%n"
     "Utilisateur : %1",
     detail::kInsertionsUtilisateur, true},
    {Evenement::CrochetsRetires, 2001, Gravite::Avertissement, "Protection retirée",
     "Protection retirée : les types de scripts ont retrouvé leur ouverture d'origine.%n%n"
     "Utilisateur : %1",
     detail::kInsertionsUtilisateur, true},
    {Evenement::ListeEnregistree, 2100, Gravite::Information, "Liste blanche enregistrée",
     "Liste blanche enregistrée : %1 entrée(s).%n%nUtilisateur : %2", detail::kInsertionsEntrees,
     true},
    {Evenement::WshActive, 2200, Gravite::Information, "WSH activé",
     "Windows Script Host activé pour toute la machine.%n%nUtilisateur : %1",
     detail::kInsertionsUtilisateur, true},
    {Evenement::WshDesactive, 2201, Gravite::Information, "WSH désactivé",
     "Windows Script Host désactivé pour toute la machine.%n%nUtilisateur : %1",
     detail::kInsertionsUtilisateur, true},
    {Evenement::NiveauOffice, 2300, Gravite::Information, "Niveau Office changé",
     "Niveau de sécurité des macros Office changé : %1%n%nUtilisateur : %2",
     detail::kInsertionsDetail, true},
    {Evenement::EchecJournal, 3000, Gravite::Erreur, "Journal non écrit",
     "Le journal n'a pas pu être écrit : %1%n%nUtilisateur : %2", detail::kInsertionsDetail, false},
    {Evenement::SansCommande, 1101, Gravite::Erreur, "Non lancé : pas de commande d'ouverture",
     "Script de la liste blanche non lancé : aucune commande d'ouverture n'a été trouvée pour "
     "%1.%n%n"
     "Détail : %2%nChemin long : %3%nTaille (octets) : %4%nSHA-256 : %5%nOuvert par : %6%n"
     "Utilisateur : %7",
     detail::kInsertionsSansCommande, true},
    {Evenement::ProtectionReparee, 2002, Gravite::Information, "Protection réparée",
     "Réparer (fenêtre État) : %1%n%nUtilisateur : %2", detail::kInsertionsDetail, true},
    {Evenement::EntreeAjoutee, 2101, Gravite::Information, "Entrée ajoutée",
     "Entrée ajoutée à la liste blanche : %1%n%nUtilisateur : %2", detail::kInsertionsDetail, true},
    {Evenement::EntreeRetiree, 2102, Gravite::Information, "Entrée retirée",
     "Entrée retirée de la liste blanche : %1%n%nUtilisateur : %2", detail::kInsertionsDetail,
     true},
    {Evenement::AuditNonListe, 1002, Gravite::Avertissement, "Aurait été bloqué (audit)",
     "Mode audit : %1 aurait été bloqué (%7) ; il a été ouvert comme un script de la liste "
     "blanche.%n%n"
     "Chemin long : %2%nTaille (octets) : %3%nSHA-256 : %4%nOuvert par : %5%nUtilisateur : %6",
     detail::kInsertionsAudit, true},
    {Evenement::BloqueContenuModifie, 1003, Gravite::Avertissement, "Bloqué : contenu modifié",
     "Script bloqué : %1 n'a plus le contenu épinglé dans la liste blanche.%n%n"
     "Détail : %2%nChemin long : %3%nTaille (octets) : %4%nSHA-256 : %5%nOuvert par : %6%n"
     "Utilisateur : %7",
     detail::kInsertionsSansCommande, true},
}};

// Rows in the order of Evenement, so that a kind finds its row by its value.
constexpr bool RangsDansLOrdre() {
    for (std::size_t i = 0; i < Evenements.size(); ++i)
        if (static_cast<std::size_t>(Evenements[i].evenement) != i) return false;
    return true;
}
static_assert(RangsDansLOrdre());

inline const DescriptionEvenement& Decrire(Evenement evenement) {
    return Evenements[static_cast<std::size_t>(evenement)];
}
// Nothing for an ID no kind has.
const DescriptionEvenement* EvenementDIdentifiant(std::uint32_t id);

// A blocked script, or one audit mode let through: the Journal window offers
// to allow it.
bool EstBlocage(Evenement evenement);

}  // namespace veldorin
