/*
 * Checks the pure decisions behind the journal window, with no window opened and no file read by
 * the tests themselves. Records built by hand go through Afficher for their column texts,
 * EncreLigne for their ink and RefusDeLigne for a verdict on their paths. A separate set of facts
 * goes through DeciderSelection, which turns them into enabled actions and notices. The refusal
 * that RefusDeLigne can return is also one of those facts, so the two are tested apart but share
 * the Refus values. Cases sit mostly in tables, and no test depends on another.
 */
#include "settings/journal_affichage.h"

#include <gtest/gtest.h>

#include <utility>

#include "settings/elements_fenetres.h"
#include "texts/texts.h"

namespace veldorin {
namespace {

TEST(JournalAffiche, ColonnesDeChaqueGenre) {
    struct Cas {
        Evenement genre;
        // An absent count and a count of zero are different: 0u must still print "0 entrée(s)",
        // while an empty optional drops the count and its colon altogether.
        std::optional<std::uint32_t> entrees;
        const char* detail;
        const char* evenement;
    } const cas[] = {
        {Evenement::BloqueNonListe, {}, "", "Bloqué : non listé"},
        {Evenement::BloqueListeIllisible, {}, "", "Bloqué : liste illisible"},
        {Evenement::AuditNonListe, {}, "", "Aurait été bloqué (audit)"},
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
        // The two stamps name the same instant one hour apart, so a column built from the wrong
        // field would read 14:05:09 and fail.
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
    // Only the local date is set, to text that cannot be parsed. The raw text must come through
    // rather than an empty column or an error.
    Enregistrement abime;
    abime.dateLocale = "hier";
    EXPECT_EQ(Afficher(abime).date, "hier") << "a date that does not read shows as it is";
}

TEST(JournalAffiche, SeulAuraitEteBloqueASonEncre) {
    // Walks the Evenements table itself, so a kind added there is covered at once and is expected
    // to have no ink of its own.
    for (const auto& d : Evenements) {
        Enregistrement e;
        e.evenement = d.evenement;
        // The explicit optional gives both branches of the conditional a common type; a bare
        // integer and nullopt would have none.
        EXPECT_EQ(EncreLigne(e), d.evenement == Evenement::AuditNonListe
                                     ? std::optional<std::uint32_t>(ids::kEncreAudit)
                                     : std::nullopt)
            << d.id;
    }
}

TEST(JournalAffiche, AvisSousLaListe) {
    // An empty journal and an unreadable one both show zero rows, and the flag alone tells them
    // apart. With 5 rows the same flag means incomplete instead, and without it there is no
    // notice. These compare pointers, so the named constant itself must come back.
    EXPECT_EQ(AvisJournal(0, false), kAvisJournalVide);
    EXPECT_EQ(AvisJournal(0, true), kAvisJournalIllisible);
    EXPECT_EQ(AvisJournal(5, true), kAvisJournalIncomplet);
    EXPECT_EQ(AvisJournal(5, false), nullptr);
}

TEST(JournalAffiche, CeQueLaSelectionPermet) {
    using C = ComparaisonEmpreinte;
    struct Cas {
        const char* nom;
        // Filled by position. The rows show the order: blocked, still present, path writable in
        // the ANSI code page, already listed, added from the window, then the fingerprint
        // comparison. Swapping two of the booleans in the struct would still compile and silently
        // change what each row means.
        FaitsSelection faits;
        bool autoriser, dossier;
        // A null pointer means that no notice is expected. A launched script gets none here even
        // when its fingerprint has changed.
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
    // A refused path enables nothing, even a script unchanged and unlisted.
    const std::pair<Refus, const wchar_t*> refus[] = {
        {Refus::EnCours, kAvisVerificationEnCours}, {Refus::Reseau, kAvisCheminReseau},
        {Refus::PasUnFichier, kAvisPasUnFichier},   {Refus::Incomplet, kAvisCheminIncomplet},
        {Refus::Irregulier, kAvisCheminIrregulier}, {Refus::DisqueNonFixe, kAvisDisqueNonFixe},
        {Refus::Lien, kAvisLienSurLeChemin},        {Refus::Incoherente, kAvisLigneIncoherente},
    };
    for (const auto& [r, avis] : refus) {
        // The other facts are those of the first row above, which enables both actions when
        // blocked, so the refusal alone must account for the false results. With blocage false
        // there would otherwise be no fingerprint notice, yet the refusal must still be explained.
        for (const bool blocage : {true, false}) {
            const EtatSelection e =
                DeciderSelection({blocage, true, true, false, false, C::Identique, r});
            EXPECT_FALSE(e.autoriser);
            EXPECT_FALSE(e.ouvrirDossier);
            EXPECT_EQ(e.avisEmpreinte, avis);
            EXPECT_EQ(e.avisListe, nullptr);
        }
    }
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const EtatSelection e = DeciderSelection(c.faits);
        EXPECT_EQ(e.autoriser, c.autoriser);
        EXPECT_EQ(e.ouvrirDossier, c.dossier);
        // Both notice checks compare addresses, not text: a copy with the same wording would fail.
        EXPECT_EQ(e.avisEmpreinte, c.empreinte);
        EXPECT_EQ(e.avisListe, c.liste);
    }
}

TEST(JournalAffiche, CeQueLaLigneSeuleInterdit) {
    struct Cas {
        const char* script;
        // The long form may be empty, which contradicts nothing, but a long form beside an empty
        // script does. A short folder name such as PROGRA~1 may differ from its long form, whereas
        // a matching file name is not enough: rapport.vbs on C: against rapport.vbs on a share is
        // incoherent.
        const char* longue;
        Refus refus;
    } const cas[] = {
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\Public\\rapport.vbs", Refus::Aucun},
        {"C:\\Users\\Public\\rapport.vbs", "", Refus::Aucun},
        {"C:\\PROGRA~1\\x.vbs", "C:\\Program Files\\x.vbs", Refus::Aucun},
        {"", "", Refus::Aucun},
        // The row shows one script and names another.
        {"C:\\Users\\Public\\rapport.vbs", "C:\\Users\\Public\\outil.vbs", Refus::Incoherente},
        {"", "C:\\Users\\Public\\outil.vbs", Refus::Incoherente},
        {"C:\\Users\\Public\\rapport.vbs", "\\\\hote\\p\\rapport.vbs", Refus::Incoherente},
        {"\\\\h\xC3\xB4te\\partage\\x.vbs", "\\\\h\xC3\xB4te\\partage\\x.vbs", Refus::Reseau},
        {"\\\\?\\UNC\\hote\\partage\\x.vbs", "", Refus::Reseau},
        {"CON", "CON", Refus::PasUnFichier},
        {"\\\\.\\CON", "\\\\.\\CON", Refus::PasUnFichier},
        {"NUL", "", Refus::PasUnFichier},
        {"\\\\.\\PhysicalDrive0", "", Refus::PasUnFichier},
        {"\\\\?\\C:\\x.vbs", "C:\\x.vbs", Refus::PasUnFichier},
        {"x.vbs", "", Refus::Incomplet},
        {"C:x.vbs", "", Refus::Incomplet},
        {"C:\\a\\..\\x.vbs", "", Refus::Irregulier},
    };
    for (const Cas& c : cas) {
        Enregistrement e;
        e.script = TexteUtf8(c.script);
        e.cheminLong = TexteUtf8(c.longue);
        // Both paths are printed on failure because several rows share the same script and differ
        // only in the long form.
        EXPECT_EQ(RefusDeLigne(e), c.refus) << c.script << " / " << c.longue;
    }
}

// "Autoriser ce contenu" pins only the content the row recorded, still the
// file's, and only while the list does not allow it already.
TEST(SelectionJournal, AutoriserCeContenu) {
    using C = ComparaisonEmpreinte;
    struct Cas {
        const char* nom;
        // Rows that stop at the comparison leave the last two facts at their defaults, which act
        // as no refusal and content not yet allowed. Refus::Aucun has to be spelled out in one row
        // just to reach the final flag.
        FaitsSelection faits;
        // Stricter than the path permission tested earlier: a changed or unknown fingerprint still
        // lets the path be allowed with a warning, but never its content. The "disparu" row keeps
        // Identique so that the missing file alone causes the false.
        bool contenu;
    } const cas[] = {
        {"bloqué, inchangé", {true, true, true, false, false, C::Identique}, true},
        {"contenu modifié, chemin épinglé", {true, true, true, false, false, C::Identique}, true},
        {"changé depuis", {true, true, true, false, false, C::Changee}, false},
        {"empreinte inconnue", {true, true, true, false, false, C::Inconnue}, false},
        {"disparu", {true, false, true, false, false, C::Identique}, false},
        {"hors du code ANSI", {true, true, false, false, false, C::Identique}, false},
        {"contenu déjà permis",
         {true, true, true, false, false, C::Identique, Refus::Aucun, true},
         false},
        {"lancé", {false, true, true, false, false, C::Identique}, false},
        {"chemin refusé", {true, true, true, false, false, C::Identique, Refus::Lien}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(DeciderSelection(c.faits).autoriserContenu, c.contenu);
    }
}

}  // namespace
}  // namespace veldorin
