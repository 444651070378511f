#include "settings/journal_affichage.h"

#include "journal/dates.h"
#include "settings/elements_fenetres.h"
#include "system/chemin_local.h"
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

std::optional<std::uint32_t> EncreLigne(const Enregistrement& e) {
    if (e.evenement == Evenement::AuditNonListe) return ids::kEncreAudit;
    return std::nullopt;
}

const wchar_t* AvisJournal(std::size_t evenements, bool illisible) {
    if (illisible) return evenements == 0 ? kAvisJournalIllisible : kAvisJournalIncomplet;
    return evenements == 0 ? kAvisJournalVide : nullptr;
}

Refus RefusDeLigne(const Enregistrement& e) {
    // A long path with nothing shown would be acted on unseen.
    if (e.script.empty()) return e.cheminLong.empty() ? Refus::Aucun : Refus::Incoherente;
    switch (ClasserChemin(e.script)) {
        case GenreChemin::Local:
            break;
        case GenreChemin::Reseau:
            return Refus::Reseau;
        case GenreChemin::Peripherique:
            return Refus::PasUnFichier;
        case GenreChemin::Incomplet:
            return Refus::Incomplet;
        case GenreChemin::Irregulier:
            return Refus::Irregulier;
    }
    if (!e.cheminLong.empty() && !PeutEtreFormeLongue(e.script, e.cheminLong))
        return Refus::Incoherente;
    return Refus::Aucun;
}

namespace {

const wchar_t* AvisRefus(Refus r) {
    switch (r) {
        case Refus::Aucun:
            return nullptr;
        case Refus::EnCours:
            return kAvisVerificationEnCours;
        case Refus::Reseau:
            return kAvisCheminReseau;
        case Refus::PasUnFichier:
            return kAvisPasUnFichier;
        case Refus::Incomplet:
            return kAvisCheminIncomplet;
        case Refus::Irregulier:
            return kAvisCheminIrregulier;
        case Refus::DisqueNonFixe:
            return kAvisDisqueNonFixe;
        case Refus::Lien:
            return kAvisLienSurLeChemin;
        case Refus::Incoherente:
            return kAvisLigneIncoherente;
    }
    return nullptr;
}

}  // namespace

EtatSelection DeciderSelection(const FaitsSelection& f) {
    EtatSelection etat;
    if (f.refus != Refus::Aucun) {
        etat.avisEmpreinte = AvisRefus(f.refus);
        return etat;
    }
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
    etat.autoriserContenu =
        f.empreinte == ComparaisonEmpreinte::Identique && f.cheminEcrivable && !f.contenuDejaListe;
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
