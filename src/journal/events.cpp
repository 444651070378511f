/*
 * Finds a table row by ID and tells blocks from other events.
 */
#include "journal/events.h"

namespace veldorin {

const DescriptionEvenement* EvenementDIdentifiant(std::uint32_t id) {
    // Rows follow Evenement, not IDs: 1101 comes after 3000, hence the scan.
    for (const auto& d : Evenements)
        if (d.id == id) return &d;
    return nullptr;
}

bool EstBlocage(Evenement evenement) {
    return evenement == Evenement::BloqueNonListe || evenement == Evenement::BloqueListeIllisible ||
           evenement == Evenement::AuditNonListe ||

           evenement == Evenement::BloqueContenuModifie;
}

}  // namespace veldorin
