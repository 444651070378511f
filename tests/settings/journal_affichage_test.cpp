#include "settings/journal_affichage.h"

#include <gtest/gtest.h>

#include "texts/texts.h"

namespace veldorin {
namespace {

TEST(JournalAffiche, ColonnesDeChaqueGenre) {
    struct Cas {
        Evenement genre;
        std::optional<std::uint32_t> entrees;
        const char* detail;
        const char* evenement;
    } const cas[] = {
        {Evenement::BloqueNonListe, {}, "", "Bloqué : non listé"},
        {Evenement::BloqueListeIllisible, {}, "", "Bloqué : liste illisible"},
        {Evenement::Lance, {}, "", "Lancé"},
        {Evenement::CrochetsInstalles, {}, "", "Protection installée"},
        {Evenement::CrochetsRetires, {}, "", "Protection retirée"},
        {Evenement::ListeEnregistree, 3u, "", "Liste blanche enregistrée : 3 entrée(s)"},
        {Evenement::ListeEnregistree, 0u, "", "Liste blanche enregistrée : 0 entrée(s)"},
        {Evenement::ListeEnregistree, {}, "", "Liste blanche enregistrée"},
        {Evenement::WshActive, {}, "", "WSH activé"},
        {Evenement::WshDesactive, {}, "", "WSH désactivé"},
        {Evenement::NiveauOffice, {}, "Word - moyen !", "Niveau Office changé : Word - moyen !"},
    };
    for (const Cas& c : cas) {
        Enregistrement e;
        e.evenement = c.genre;
        e.dateUtc = "2025-01-31T14:05:09Z";
        e.dateLocale = "2025-01-31T15:05:09+01:00";
        e.script = "C:\\Mes scripts\\é.vbs";
        e.ouvertPar = "C:\\Program Files\\Courrier\\courrier.exe";
        e.entrees = c.entrees;
        e.detail = TexteUtf8(c.detail);
        const LigneAffichee l = Afficher(e);
        EXPECT_EQ(l.date, "31/01/2025 15:05:09") << "local time, not UTC";
        EXPECT_EQ(l.evenement, c.evenement);
        EXPECT_EQ(l.script, e.script);
        EXPECT_EQ(l.ouvertPar, e.ouvertPar);
    }
    Enregistrement abime;
    abime.dateLocale = "hier";
    EXPECT_EQ(Afficher(abime).date, "hier") << "a date that does not read shows as it is";
}

TEST(JournalAffiche, AvisSousLaListe) {
    EXPECT_EQ(AvisJournal(0, false), kAvisJournalVide);
    EXPECT_EQ(AvisJournal(0, true), kAvisJournalIllisible);
    EXPECT_EQ(AvisJournal(5, true), kAvisJournalIncomplet);
    EXPECT_EQ(AvisJournal(5, false), nullptr);
}

TEST(JournalAffiche, CeQueLaSelectionPermet) {
    using C = ComparaisonEmpreinte;
    struct Cas {
        const char* nom;
        FaitsSelection faits;
        bool autoriser, dossier;
        const wchar_t* empreinte;
        const wchar_t* liste;
    } const cas[] = {
        {"bloqué, inchangé",
         {true, true, true, false, false, C::Identique},
         true,
         true,
         kAvisScriptIdentique,
         nullptr},
        {"bloqué, changé : permis mais averti",
         {true, true, true, false, false, C::Changee},
         true,
         true,
         kAvisScriptChange,
         nullptr},
        {"bloqué, empreinte inconnue",
         {true, true, true, false, false, C::Inconnue},
         true,
         true,
         kAvisEmpreinteInconnue,
         nullptr},
        {"bloqué, disparu",
         {true, false, true, false, false, C::Inconnue},
         false,
         false,
         kAvisScriptAbsent,
         nullptr},
        {"bloqué, déjà listé",
         {true, true, true, true, false, C::Identique},
         false,
         true,
         kAvisScriptIdentique,
         kAvisDejaListe},
        {"bloqué, ajouté par la fenêtre",
         {true, true, true, true, true, C::Changee},
         false,
         true,
         kAvisScriptChange,
         kAvisAjoute},
        {"bloqué, chemin hors du code ANSI",
         {true, true, false, false, false, C::Identique},
         false,
         true,
         kAvisScriptIdentique,
         kAvisCheminNonEcrivable},
        {"lancé, sur le disque",
         {false, true, true, false, false, C::Changee},
         false,
         true,
         nullptr,
         nullptr},
        {"sans script",
         {false, false, true, false, false, C::Inconnue},
         false,
         false,
         nullptr,
         nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const EtatSelection e = DeciderSelection(c.faits);
        EXPECT_EQ(e.autoriser, c.autoriser);
        EXPECT_EQ(e.ouvrirDossier, c.dossier);
        EXPECT_EQ(e.avisEmpreinte, c.empreinte);
        EXPECT_EQ(e.avisListe, c.liste);
    }
}

}  // namespace
}  // namespace veldorin
