#include "journal/dossier.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

// A folder any user could have made before the installation: only one of the
// system's or the administrators', and no link, holds the journal.
TEST(DossierJournal, SeulUnDossierDesAdministrateursSansLienEstSur) {
    using P = Proprietaire;
    struct Cas {
        bool present, dossier, lien;
        P proprietaire;
        EtatDossier attendu;
    } const cas[] = {
        {false, false, false, P::Inconnu, EtatDossier::Absent},
        {true, true, false, P::Systeme, EtatDossier::Sur},
        {true, true, false, P::Administrateurs, EtatDossier::Sur},
        {true, true, false, P::AdministrateurCourant, EtatDossier::Sur},
        {true, true, false, P::Autre, EtatDossier::Etranger},
        {true, true, false, P::Inconnu, EtatDossier::Etranger},
        // A junction owned by the administrators still leads elsewhere.
        {true, true, true, P::Administrateurs, EtatDossier::Lien},
        {true, true, true, P::Autre, EtatDossier::Lien},
        {true, false, true, P::Systeme, EtatDossier::Lien},
        {true, false, false, P::Administrateurs, EtatDossier::PasDossier},
    };
    for (const Cas& c : cas) {
        const EtatDossier e = JugerDossier({c.present, c.dossier, c.lien, c.proprietaire});
        EXPECT_EQ(e, c.attendu) << c.present << c.dossier << c.lien
                                << static_cast<int>(c.proprietaire);
        // A folder not used says why, in the event and in the state window.
        const bool utilisable = e == EtatDossier::Absent || e == EtatDossier::Sur;
        EXPECT_EQ(RaisonDossier(e, "C:\\ProgramData\\VELDORIN").empty(), utilisable);
        EXPECT_EQ(TexteEtatDossier(e).empty(), utilisable);
    }
    EXPECT_EQ(RaisonDossier(EtatDossier::Etranger, "C:\\ProgramData\\VELDORIN"),
              "C:\\ProgramData\\VELDORIN n'appartient ni aux administrateurs ni au système : "
              "seuls les événements sont enregistrés");
}

}  // namespace
}  // namespace veldorin
