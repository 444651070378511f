/*
 * Checks a tab-separated event journal held in strings: escaping, writing and reading lines,
 * picking the newest events out of two files, rotation, the strings inserted in messages, and
 * digest comparison. Records come from Blocage or UnDeChaque, become text through LigneJournal,
 * lose their line end in SansFinDeLigne and must come back equal from LireLigne. LigneBrute
 * bypasses the writer to build lines the reader has to refuse or tolerate. Journal and Scripts sit
 * on either side of DerniersEvenements, so that a window of events compares as a list of short
 * names. The tests share constants and helpers but no mutable state, so their order does not
 * matter.
 */
#include "journal/record.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "journal/utf8.h"

namespace veldorin {
namespace {

// Spelled out rather than taken from EnteteJournal, so a change of column name or order fails a
// test. The byte order mark has its own literal because \xBF followed by "da" would be read as one
// longer hex escape.
constexpr char kEntete[] =
    "\xEF\xBB\xBF"
    "date UTC\tdate locale\tID\tévénement\tutilisateur\tscript\tchemin long\ttaille\tSHA-256\t"
    "ouvert par\tligne de commande\tentrées\tdétail\r\n";

// 64 lower-case hex digits. Empreinte.Comparaison derives its upper-case, altered, shortened and
// lengthened digests from this one.
constexpr char kSha[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Leaves ligneCommande, entrees and detail unset, which gives a written line three empty columns
// at its end. Tests that need many distinct records pass a number or a letter as the script and
// recognise the record by it later.
Enregistrement Blocage(std::string script) {
    Enregistrement e;
    e.evenement = Evenement::BloqueNonListe;
    e.dateUtc = "2025-01-31T14:05:09Z";
    e.dateLocale = "2025-01-31T15:05:09+01:00";
    e.utilisateur = "BUREAU\\rené";
    e.cheminLong = "C:\\Users\\rené\\Downloads\\facture.vbs";
    // A std::string does not convert implicitly to this field's type, so the type has to be named
    // here; the literals around it convert on their own.
    e.script = TexteUtf8(std::move(script));
    e.taille = 1234;
    e.empreinte = kSha;
    e.ouvertPar = "C:\\Program Files\\Courrier\\courrier.exe";
    return e;
}

// One of every kind, each with what that kind carries.
std::vector<Enregistrement> UnDeChaque() {
    // Keeps the order of the Evenements table. Insertions.DansLOrdreDuMessage picks records by
    // position, such as tous[5], so a row added in the middle of that table shifts what those
    // indexes mean.
    std::vector<Enregistrement> tous;
    for (const auto& d : Evenements) {
        Enregistrement e;
        e.evenement = d.evenement;
        e.dateUtc = "2025-02-01T08:00:00Z";
        e.dateLocale = "2025-02-01T09:00:00+01:00";
        e.utilisateur = "MACHINE\\Administrateur";
        switch (d.evenement) {
            case Evenement::BloqueNonListe:
            case Evenement::BloqueListeIllisible:
                // Replaces the whole record, including the dates and user set above and the kind,
                // which Blocage sets to BloqueNonListe. The kind must therefore be assigned again
                // afterwards, or BloqueListeIllisible would never be covered.
                e = Blocage("C:\\Users\\RENE~1\\DOWNLO~1\\FACTURE.VBS");
                e.evenement = d.evenement;
                break;
            case Evenement::Lance:
                e.script = "C:\\Outils\\sauve.vbs";
                e.cheminLong = e.script;
                // Zero is a known size, distinct from an absent one: Insertions gives "0" for it,
                // where an unset size gives "?".
                e.taille = 0;
                e.empreinte = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
                e.ouvertPar = "C:\\windows\\explorer.exe";
                e.ligneCommande =
                    "\"C:\\windows\\System32\\WScript.exe\" \"C:\\Outils\\sauve.vbs\"";
                break;
            case Evenement::ListeEnregistree:
                e.entrees = 3;
                break;
            case Evenement::NiveauOffice:
                e.detail = "Word - élevé !";
                break;
            case Evenement::EchecJournal:
                e.detail = "C:\\ProgramData\\VELDORIN\\journal.txt : erreur 5";
                break;
            default:
                break;
        }
        tous.push_back(e);
    }
    return tous;
}

// LireLigne is given lines without their terminator. One CRLF at most is removed, and text ending
// otherwise comes back unchanged.
std::string SansFinDeLigne(std::string ligne) {
    // The size test has to come first: on a shorter string, size() - 2 would wrap round and substr
    // would throw.
    if (ligne.size() >= 2 && ligne.substr(ligne.size() - 2) == "\r\n")
        ligne.resize(ligne.size() - 2);
    return ligne;
}

TEST(Echappement, Table) {
    struct Cas {
        std::string brut, echappe;
    };
    // Each pair is checked in both directions. Backslash, tab, CR and LF are escaped; quotes,
    // percent signs, accented letters and NUL pass through. The NUL case gives its length of 3
    // explicitly, since a plain literal would stop at the NUL.
    const Cas cas[] = {
        {"", ""},
        {"C:\\a\\b.vbs", "C:\\\\a\\\\b.vbs"},
        {"\\\\serveur\\partage", "\\\\\\\\serveur\\\\partage"},
        {"a\tb", "a\\tb"},
        {"a\r\nb", "a\\r\\nb"},
        {"\\t", "\\\\t"},  // a backslash then t, not a tab
        {"fin\\", "fin\\\\"},
        {"é « » %1 \"", "é « » %1 \""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Echappe(c.brut), c.echappe) << c.brut;
        EXPECT_EQ(Desechappe(c.echappe), c.brut) << c.echappe;
    }
}

TEST(Echappement, LectureTolerante) {
    // What no writer produced: a backslash that escapes nothing stays.
    EXPECT_EQ(Desechappe("C:\\a.vbs"), "C:\\a.vbs");
    EXPECT_EQ(Desechappe("fin\\"), "fin\\");
    EXPECT_EQ(Desechappe("\\x\\"), "\\x\\");
    // The unknown \q is kept as two characters, and decoding then resumes, so the \t after it
    // still becomes a tab.
    EXPECT_EQ(Desechappe("\\q\\t"), "\\q\t");
}

TEST(Echappement, OctetsAuHasard) {
    // The fixed seed makes a failure reproducible. Taking the remainder of the raw generator
    // output, rather than using a standard distribution, keeps the sequence the same across
    // standard libraries.
    std::mt19937 gen(7);
    // Mixes the characters that need escaping with the letters used in escapes, so that a real
    // backslash before t, r or n comes up often and must not be read back as a control character.
    const char alphabet[] = {'\\', '\t', '\r', '\n', 't', 'r', 'n', 'a', '\0', '\xE9'};
    for (int tour = 0; tour < 20000; ++tour) {
        std::string s(gen() % 24, '\0');
        for (char& c : s) c = alphabet[gen() % sizeof alphabet];
        const std::string e = Echappe(s);
        // Tabs separate columns and line ends separate records, so one raw survivor here would
        // shift or split a journal line.
        ASSERT_EQ(e.find_first_of("\t\r\n"), std::string::npos);
        ASSERT_EQ(Desechappe(e), s);
    }
}

TEST(Ligne, Entete) {
    EXPECT_EQ(EnteteJournal(), kEntete);
    // The header has thirteen columns, as an event does, so counting columns would not be enough
    // to keep it from being read as one.
    EXPECT_FALSE(LireLigne(SansFinDeLigne(EnteteJournal())));
}

TEST(Ligne, UnBlocage) {
    Enregistrement e = Blocage("C:\\Users\\RENE~1\\DOWNLO~1\\FACTURE.VBS");
    // Backslashes are doubled twice in the expected text: four in the source are two in the
    // journal and one in the value. The three tabs before the line end delimit the empty command
    // line, entries and detail columns.
    EXPECT_EQ(LigneJournal(e),
              "2025-01-31T14:05:09Z\t2025-01-31T15:05:09+01:00\t1000\tBloqué : non listé\t"
              "BUREAU\\\\rené\tC:\\\\Users\\\\RENE~1\\\\DOWNLO~1\\\\FACTURE.VBS\t"
              "C:\\\\Users\\\\rené\\\\Downloads\\\\facture.vbs\t1234\t" +
                  std::string(kSha) +
                  "\tC:\\\\Program Files\\\\Courrier\\\\courrier.exe\t\t\t\r\n");
}

TEST(Ligne, ChaqueSorteSeRelit) {
    for (const auto& e : UnDeChaque()) {
        const std::string ligne = LigneJournal(e);
        // The first LF must also be the last byte, so one record takes exactly one physical line.
        EXPECT_EQ(ligne.find('\n'), ligne.size() - 1);
        const auto lu = LireLigne(SansFinDeLigne(ligne));
        ASSERT_TRUE(lu) << ligne;
        // Compares whole records, so a field that is written but not read back, or put in the
        // wrong column, shows up for the kinds that fill it.
        EXPECT_EQ(*lu, e) << ligne;
    }
}

TEST(Ligne, CeQuiCasseraitUneLigneSeRelit) {
    Enregistrement e = Blocage("C:\\a\tb\\c\r\nd.vbs");
    // Puts a real tab, a backslash followed by the letter n, and a backslash followed by a real CR
    // side by side. Decoding in separate replacement passes instead of one scan could confuse
    // them.
    e.ligneCommande = "\"x\"\t\\n\\\r";
    e.detail = "\n";
    const std::string ligne = LigneJournal(e);
    // The first CR or LF found is the terminator itself, two bytes from the end, so those inside
    // the values were escaped.
    EXPECT_EQ(ligne.find_first_of("\r\n"), ligne.size() - 2);
    const auto lu = LireLigne(SansFinDeLigne(ligne));
    ASSERT_TRUE(lu);
    EXPECT_EQ(*lu, e);
}

TEST(Ligne, Utf8MalFormeRemplaceALEcriture) {
    Enregistrement e = Blocage("C:\\\xE9t\xE9.vbs");  // ANSI bytes that slipped through
    const std::string ligne = LigneJournal(e);
    // A repair that changes nothing shows that the line was already well-formed UTF-8 when
    // written.
    EXPECT_EQ(Utf8Repare(ligne), ligne);
    const auto lu = LireLigne(SansFinDeLigne(ligne));
    ASSERT_TRUE(lu);
    // Each stray byte became one U+FFFD. The original bytes are lost, which is why this test
    // compares the script with the repaired text and not the record with e.
    EXPECT_EQ(lu->script, "C:\\\xEF\xBF\xBDt\xEF\xBF\xBD.vbs");
}

// A line of the given ID and script, with `nombre` columns.
std::string LigneBrute(std::string id, std::size_t nombre, std::string script = "C:\\\\a.vbs") {
    // Values go in as given, without escaping, so a caller passes the script already escaped. The
    // "x" stands where the event label goes; lines carrying it are still accepted, so the kind
    // comes from the ID and not from the label.
    std::vector<std::string> champs = {"2025-01-31T14:05:09Z", "", id, "x", "", script};
    // Grows to at least six columns so the fixed ones exist, fills the rest with their own index,
    // then cuts to the requested number. With 13 columns the last one is "c12"; with 7, only "c6"
    // follows the script.
    champs.resize(std::max<std::size_t>(nombre, 6));
    for (std::size_t i = 6; i < champs.size(); ++i) champs[i] = "c" + std::to_string(i);
    champs.resize(nombre);
    std::string ligne;
    for (std::size_t i = 0; i < champs.size(); ++i) ligne += (i ? "\t" : "") + champs[i];
    return ligne;
}

TEST(Lecture, LignesRejetees) {
    struct Cas {
        const char* nom;
        std::string ligne;
    };
    // The id_ cases have the full thirteen columns, so only the ID can cause the refusal. Signs,
    // blanks and trailing characters are refused although common C conversions let several of them
    // through. 4294968296 would become the valid 1000 if cut to 32 bits, and 0x3E8 is 1000 in
    // hexadecimal. Adding 3 to kEntete skips the byte order mark.
    const Cas cas[] = {
        {"vide", ""},
        {"entete_sans_bom", SansFinDeLigne(kEntete + 3)},
        {"douze_colonnes", LigneBrute("1000", 12)},
        {"une_colonne", "1000"},
        {"id_inconnu", LigneBrute("999", 13)},
        {"id_vide", LigneBrute("", 13)},
        {"id_signe", LigneBrute("+1000", 13)},
        {"id_blanc_avant", LigneBrute(" 1000", 13)},
        {"id_blanc_apres", LigneBrute("1000 ", 13)},
        {"id_suivi", LigneBrute("1000x", 13)},
        {"id_hexa", LigneBrute("0x3E8", 13)},
        {"id_debordant", LigneBrute("4294968296", 13)},  // 2^32 + 1000
        {"id_libelle", LigneBrute("Bloqué : non listé", 13)},
        {"ordures", "\x01\xFF\t\t\t\t\t\t\t\t\t\t\t\t\xFE"},
    };
    for (const auto& c : cas) EXPECT_FALSE(LireLigne(c.ligne)) << c.nom;
}

TEST(Lecture, LignesAcceptees) {
    // Columns c7 and c11 fall where the size and the number of entries go. Neither is a number,
    // yet the line is accepted.
    const auto treize = LireLigne(LigneBrute("1001", 13));
    ASSERT_TRUE(treize);
    EXPECT_EQ(treize->evenement, Evenement::BloqueListeIllisible);
    EXPECT_EQ(treize->script, "C:\\a.vbs");
    EXPECT_EQ(treize->detail, "c12");

    // Columns of a later version are left out.
    const auto plus = LireLigne(LigneBrute("1001", 16));
    ASSERT_TRUE(plus);
    // Equality with the thirteen-column record shows that c13 to c15 were dropped and not appended
    // to the detail.
    EXPECT_EQ(*plus, *treize);

    // Leading zeros are accepted and the number stays decimal: 01100 is 1100, not the octal value
    // 576.
    const auto zeros = LireLigne(LigneBrute("01100", 13));
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->evenement, Evenement::Lance);
}

TEST(Lecture, NombresIllisiblesInconnus) {
    struct Cas {
        std::string texte;
        std::optional<std::uint64_t> taille;
        std::optional<std::uint32_t> entrees;
    };
    // The same text goes into a 64-bit and a 32-bit field. 4294967296 is 2^32, one too many for
    // entrees but fine for taille; 18446744073709551615 is the largest 64-bit value, and one more
    // must give unknown rather than wrap to 0. An empty column is unknown too, not zero.
    const Cas cas[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {" 4", std::nullopt, std::nullopt},
        {"4 ", std::nullopt, std::nullopt},
        {"4294967296", 4294967296ull, std::nullopt},
        {"18446744073709551615", 18446744073709551615ull, std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
    };
    for (const auto& c : cas) {
        Enregistrement e = Blocage("a");
        std::string ligne = SansFinDeLigne(LigneJournal(e));
        // taille is the 8th column, entrées the 12th.
        std::vector<std::string> champs;
        std::size_t debut = 0;
        // Splitting on raw tabs is reliable because those inside values are escaped. The last
        // column has no tab after it, so it is added once the loop ends.
        for (std::size_t tab; (tab = ligne.find('\t', debut)) != std::string::npos; debut = tab + 1)
            champs.push_back(ligne.substr(debut, tab - debut));
        champs.push_back(ligne.substr(debut));
        ASSERT_EQ(champs.size(), 13u);
        champs[7] = c.texte;
        champs[11] = c.texte;
        ligne.clear();
        for (std::size_t i = 0; i < champs.size(); ++i) ligne += (i ? "\t" : "") + champs[i];
        const auto lu = LireLigne(ligne);
        ASSERT_TRUE(lu) << c.texte;  // the rest of the line is still worth showing
        EXPECT_EQ(lu->taille, c.taille) << c.texte;
        EXPECT_EQ(lu->entrees, c.entrees) << c.texte;
        EXPECT_EQ(lu->script, "a");
    }
}

// Scripts are listed oldest first, in the order a writer would append them, while
// DerniersEvenements returns them the other way round.
std::string Journal(std::initializer_list<std::string> scripts, bool entete = true) {
    std::string texte = entete ? EnteteJournal() : "";
    for (const auto& s : scripts) texte += LigneJournal(Blocage(s));
    return texte;
}

std::vector<std::string> Scripts(const std::vector<Enregistrement>& lus) {
    std::vector<std::string> scripts;
    for (const auto& e : lus) scripts.push_back(e.script);
    return scripts;
}

using Noms = std::vector<std::string>;

TEST(Derniers, PlusRecentsDAbordPuisLAncienFichier) {
    // The current journal is the first argument and the older file the second. The parentheses
    // around Noms{...} keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Scripts(DerniersEvenements(Journal({"3", "4"}), Journal({"1", "2"}))),
              (Noms{"4", "3", "2", "1"}));
    EXPECT_EQ(Scripts(DerniersEvenements(Journal({"3", "4"}), "")), (Noms{"4", "3"}));
    EXPECT_EQ(Scripts(DerniersEvenements("", Journal({"1", "2"}))), (Noms{"2", "1"}));
    EXPECT_TRUE(DerniersEvenements("", "").empty());
    EXPECT_TRUE(DerniersEvenements(EnteteJournal(), EnteteJournal()).empty());
}

TEST(Derniers, AuPlusLeNombreDemande) {
    std::string journal = EnteteJournal(), ancien = EnteteJournal();
    // The older file gets 0 to 149 and the current one 150 to 299. A window of 200 must therefore
    // take all 150 current events, then only 149 down to 100 from the older file.
    for (int i = 0; i < 150; ++i) ancien += LigneJournal(Blocage(std::to_string(i)));
    for (int i = 150; i < 300; ++i) journal += LigneJournal(Blocage(std::to_string(i)));
    const auto lus = DerniersEvenements(journal, ancien);
    ASSERT_EQ(lus.size(), kEvenementsAffiches);
    EXPECT_EQ(kEvenementsAffiches, 200u);
    for (std::size_t i = 0; i < lus.size(); ++i) ASSERT_EQ(lus[i].script, std::to_string(299 - i));

    // The optional third argument replaces the default limit; two events come from the current
    // file alone, and zero gives an empty result.
    EXPECT_EQ(Scripts(DerniersEvenements(journal, ancien, 2)), (Noms{"299", "298"}));
    EXPECT_TRUE(DerniersEvenements(journal, ancien, 0).empty());
}

TEST(Derniers, CeQuiNeSeLitPasEstSaute) {
    const std::string blocage = LigneJournal(Blocage("bon"));
    struct Cas {
        const char* nom;
        std::string journal;
        Noms attendu;
    };
    // Unreadable lines are skipped without hiding the good ones around them. LF alone ends a line
    // but CR alone does not, so a record cut between the two is still unfinished. The garbage
    // literal needs its length of 14 because it starts with a NUL. Ill-formed UTF-8 does not cause
    // a refusal: it is repaired on reading, as it is on writing.
    const Cas cas[] = {
        {"sans_entete", Journal({"a", "b"}, false), {"b", "a"}},
        {"deux_entetes", Journal({"a"}) + EnteteJournal() + LigneJournal(Blocage("b")), {"b", "a"}},
        {"lignes_vides",
         "\r\n\n" + Journal({"a"}) + "\r\n\r\n" + LigneJournal(Blocage("b")) + "\n",
         {"b", "a"}},
        {"fins_lf_seules",
         SansFinDeLigne(LigneJournal(Blocage("a"))) + "\n" +
             SansFinDeLigne(LigneJournal(Blocage("b"))) + "\n",
         {"b", "a"}},
        {"ordures",
         std::string("\x00\x01\xFF\xFE garbage\r\n", 14) + blocage + "\t\t\t\t\r\n\xC3\r\n",
         {"bon"}},
        {"colonnes_en_moins", blocage + LigneBrute("1000", 7) + "\r\n", {"bon"}},
        {"ligne_d_un_mio", blocage + std::string(1 << 20, 'x') + "\r\n", {"bon"}},
        {"tabulations_d_un_mio", blocage + std::string(1 << 20, '\t') + "\r\n", {"bon"}},
        {"utf8_mal_forme",
         blocage + LigneBrute("1000", 13, "C:\\\\\xE9t\xE9.vbs") + "\r\n",
         {"C:\\\xEF\xBF\xBDt\xEF\xBF\xBD.vbs", "bon"}},
        // A writer may be halfway through its line: what has no line end yet is left out.
        {"derniere_ligne_inachevee",
         blocage + SansFinDeLigne(LigneJournal(Blocage("coupe"))),
         {"bon"}},
        {"seule_ligne_inachevee", SansFinDeLigne(blocage), {}},
        {"cr_final_seul", blocage + SansFinDeLigne(LigneJournal(Blocage("coupe"))) + "\r", {"bon"}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Scripts(DerniersEvenements(c.journal, "")), c.attendu) << c.nom;
        // Runs the same text as the older file, which must get the same tolerance, unfinished last
        // line included.
        EXPECT_EQ(Scripts(DerniersEvenements("", c.journal)), c.attendu) << c.nom;
    }
}

TEST(Derniers, UnEvenementDUnMio) {
    Enregistrement e = Blocage("long");
    // This detail alone is as large as kTailleMaxJournal, so the line is longer than a file's
    // limit. It must still come back whole: the reader neither skips nor shortens it.
    e.detail = TexteUtf8(std::string(1 << 20, 'd'));
    const auto lus = DerniersEvenements(Journal({"a"}) + LigneJournal(e), "");
    ASSERT_EQ(lus.size(), 2u);
    EXPECT_EQ(lus[0], e);
}

// Two full files of lines that nearly read: every line is looked at, none kept.
TEST(Derniers, DeuxMioDOrdures) {
    // One column short with a valid ID, so the column count alone must refuse these lines.
    std::string presque;
    while (presque.size() < kTailleMaxJournal) presque += LigneBrute("1000", 12) + "\r\n";
    EXPECT_TRUE(DerniersEvenements(presque, presque).empty());

    // The right number of columns with an unknown ID, so here the refusal has to come from the ID.
    std::string inconnus;
    while (inconnus.size() < kTailleMaxJournal) inconnus += LigneBrute("1234", 13) + "\r\n";
    EXPECT_TRUE(DerniersEvenements(inconnus, inconnus).empty());
}

TEST(Rotation, Decision) {
    const std::uint64_t entete = EnteteJournal().size();
    const std::uint64_t max = kTailleMaxJournal;
    const std::uint64_t tout = std::numeric_limits<std::uint64_t>::max();
    struct Cas {
        std::uint64_t actuelle, ligne;
        bool pivoter, entete;
    };
    // A file pivots when the new line would take it past the limit, unless it is empty or holds
    // just the header, since a fresh file would have no more room. From max - 200, 200 bytes land
    // exactly on 1048576 and fit; 201 do not. A header is due on an empty file and after each
    // pivot. In the last case a plain 64-bit sum would wrap to max - 2 and seem to fit, so the
    // decision must not rest on one.
    const Cas cas[] = {
        {0, 200, false, true},                                            // no journal yet
        {entete, 200, false, false},     {max - 200, 200, false, false},  // up to the limit exactly
        {max - 200, 201, true, true},    {max, 1, true, true},
        {5 * max, 200, true, true},       // another writer went past it
        {entete, 2 * max, false, false},  // a line too long for any file
        {0, 2 * max, false, true},       {entete + 1, 2 * max, true, true},
        {tout, tout, true, true},        {max - 1, tout, true, true},
    };
    for (const auto& c : cas) {
        const Ajout a = DecideAjout(c.actuelle, c.ligne);
        EXPECT_EQ(a.pivoter, c.pivoter) << c.actuelle << " + " << c.ligne;
        EXPECT_EQ(a.entete, c.entete) << c.actuelle << " + " << c.ligne;
    }
    EXPECT_EQ(max, 1024u * 1024u);
}

// Writing through the decision keeps every file within the limit, and the
// window still finds the newest lines in the two files kept.
TEST(Rotation, EcrituresSuccessives) {
    const std::string entete = EnteteJournal();
    std::string journal, ancien;
    int pivotements = 0;
    for (int i = 0; i < 12000; ++i) {
        Enregistrement e = Blocage(std::to_string(i));
        // Details of 0 to 299 bytes vary the line length, so pivots happen with different amounts
        // of room left.
        e.detail = TexteUtf8(std::string(i % 300, 'z'));
        const std::string ligne = LigneJournal(e);
        const Ajout a = DecideAjout(journal.size(), ligne.size());
        if (a.pivoter) {
            // Replaces the previous older file, so at most two files exist at a time. A moved-from
            // string has an unspecified value, hence the explicit clear before appending.
            ancien = std::move(journal);
            journal.clear();
            ++pivotements;
        }
        // Has to come after the pivot, so that the header opens the new file instead of ending the
        // old one.
        if (a.entete) journal += entete;
        journal += ligne;
        // Holds because each line here is far below the limit; a single line longer than that
        // would be written past it.
        ASSERT_LE(journal.size(), kTailleMaxJournal);
        ASSERT_TRUE(journal.starts_with(entete));
    }
    // With two pivots, an older file has been discarded at least once, so the window below is read
    // after real loss of data.
    EXPECT_GE(pivotements, 2);
    const auto lus = DerniersEvenements(journal, ancien);
    ASSERT_EQ(lus.size(), kEvenementsAffiches);
    for (std::size_t i = 0; i < lus.size(); ++i)
        ASSERT_EQ(lus[i].script, std::to_string(11999 - i));
}

TEST(Insertions, DansLOrdreDuMessage) {
    const auto tous = UnDeChaque();
    using Chaines = std::vector<std::string>;
    // The order is the message's, not the journal's: the user, fifth column of a line, comes after
    // the opening program here. Values are not escaped, and the empty detail gives "?" so that
    // later strings keep their position.
    EXPECT_EQ(Insertions(tous[0]),
              (Chaines{"C:\\Users\\RENE~1\\DOWNLO~1\\FACTURE.VBS",
                       "C:\\Users\\rené\\Downloads\\facture.vbs", "1234", kSha,
                       "C:\\Program Files\\Courrier\\courrier.exe", "BUREAU\\rené", "?"}));
    // A refused folder rule's reason comes last, where older messages had none.
    Enregistrement refus = tous[0];
    refus.detail = "règle de dossier refusée : C:\\Outils modifiable par Tout le monde";
    EXPECT_EQ(Insertions(refus).back(), refus.detail);
    EXPECT_EQ(Insertions(refus).size(), 7u);
    EXPECT_EQ(Insertions(tous[2]),
              (Chaines{"C:\\Outils\\sauve.vbs", "C:\\Outils\\sauve.vbs", "0",
                       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
                       "C:\\windows\\explorer.exe",
                       "\"C:\\windows\\System32\\WScript.exe\" \"C:\\Outils\\sauve.vbs\"",
                       "MACHINE\\Administrateur"}));
    EXPECT_EQ(Insertions(tous[3]), (Chaines{"MACHINE\\Administrateur"}));
    EXPECT_EQ(Insertions(tous[5]), (Chaines{"3", "MACHINE\\Administrateur"}));
    EXPECT_EQ(Insertions(tous[8]), (Chaines{"Word - élevé !", "MACHINE\\Administrateur"}));
    EXPECT_EQ(Insertions(tous[9]), (Chaines{"C:\\ProgramData\\VELDORIN\\journal.txt : erreur 5",
                                            "MACHINE\\Administrateur"}));
    // Ties the strings produced for a record to the list declared for its kind; a mismatch would
    // leave a message with a missing or surplus insertion.
    for (const auto& e : tous)
        EXPECT_EQ(Insertions(e).size(), Decrire(e.evenement).insertions.size());
}

TEST(Insertions, InconnuEtTropLong) {
    Enregistrement e;
    e.evenement = Evenement::BloqueListeIllisible;
    // One byte over the limit, with the two-byte é across the boundary. Cutting at the limit would
    // leave half a character, so all of it goes and the result is one byte under. The next field,
    // exactly at the limit, must stay whole.
    e.script = TexteUtf8(std::string(kTailleMaxInsertion - 1, 'a') + "é");
    e.cheminLong = TexteUtf8(std::string(kTailleMaxInsertion, 'b'));
    e.ouvertPar = "\xE9";
    const auto chaines = Insertions(e);
    // Stops the test here if the count is wrong, before the indexing below reads past the end.
    // This kind has no detail string, unlike BloqueNonListe with its seven.
    ASSERT_EQ(chaines.size(), 6u);
    EXPECT_EQ(chaines[0], std::string(kTailleMaxInsertion - 1, 'a'));
    EXPECT_EQ(chaines[1], e.cheminLong);
    EXPECT_EQ(chaines[2], "?");
    EXPECT_EQ(chaines[3], "?");
    EXPECT_EQ(chaines[4], "\xEF\xBF\xBD");
    EXPECT_EQ(chaines[5], "?");
}

TEST(Empreinte, Comparaison) {
    const std::string a = kSha;
    std::string b = a;
    // Swaps one digit for another hex digit, so that b is well formed but certain to differ from
    // a.
    b[10] = b[10] == '0' ? '1' : '0';
    std::string majuscules = a;
    for (char& c : majuscules) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Cas {
        std::string enregistree, actuelle;
        ComparaisonEmpreinte attendu;
    };
    // Both digests must be 64 hex digits before they are compared, so equal but malformed values,
    // such as two empty ones or two starting with g, give Inconnue and not Identique. The U+FFFD
    // case is 3 + 61 = 64 bytes long, so a length check alone would let it through. Letter case
    // does not count as a change.
    const Cas cas[] = {
        {a, a, ComparaisonEmpreinte::Identique},
        {majuscules, a, ComparaisonEmpreinte::Identique},
        {a, b, ComparaisonEmpreinte::Changee},
        {"", a, ComparaisonEmpreinte::Inconnue},  // over 64 MiB or unreadable then
        {a, "", ComparaisonEmpreinte::Inconnue},  // unreadable now
        {"", "", ComparaisonEmpreinte::Inconnue},
        {a.substr(1), a, ComparaisonEmpreinte::Inconnue},
        {a + "0", a + "0", ComparaisonEmpreinte::Inconnue},
        {"g" + a.substr(1), "g" + a.substr(1), ComparaisonEmpreinte::Inconnue},
        {"\xEF\xBF\xBD" + a.substr(3), a, ComparaisonEmpreinte::Inconnue},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CompareEmpreinte(c.enregistree, c.actuelle), c.attendu) << c.enregistree;
}

}  // namespace
}  // namespace veldorin
