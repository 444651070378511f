#include "settings/journal_affichage.h"

#include "journal/dates.h"
#include "texts/texts.h"

namespace veldorin {

LigneAffichee Afficher(const Enregistrement& e) {
    std::string evenement(Decrire(e.evenement).libelle);
    if (e.evenement == Evenement::ListeEnregistree && e.entrees)
        evenement += " : " + std::to_string(*e.entrees) + " entrée(s)";
    else if (!e.detail.empty())
        evenement += " : " + e.detail;
    return {DateAffichee(e.dateLocale), evenement, e.script, e.ouvertPar};
}

const wchar_t* AvisJournal(std::size_t evenements, bool illisible) {
    if (illisible) return evenements == 0 ? kAvisJournalIllisible : kAvisJournalIncomplet;
    return evenements == 0 ? kAvisJournalVide : nullptr;
}

EtatSelection DeciderSelection(const FaitsSelection& f) {
    EtatSelection etat;
    etat.ouvrirDossier = f.surDisque;
    if (!f.blocage) return etat;
    if (!f.surDisque) {
        etat.avisEmpreinte = kAvisScriptAbsent;
        return etat;
    }
    switch (f.empreinte) {
        case ComparaisonEmpreinte::Changee:
            etat.avisEmpreinte = kAvisScriptChange;
            break;
        case ComparaisonEmpreinte::Identique:
            etat.avisEmpreinte = kAvisScriptIdentique;
            break;
        case ComparaisonEmpreinte::Inconnue:
            etat.avisEmpreinte = kAvisEmpreinteInconnue;
            break;
    }
    if (f.ajoute)
        etat.avisListe = kAvisAjoute;
    else if (f.dejaListe)
        etat.avisListe = kAvisDejaListe;
    else if (!f.cheminEcrivable)
        etat.avisListe = kAvisCheminNonEcrivable;
    else
        etat.autoriser = true;
    return etat;
}

}  // namespace veldorin
