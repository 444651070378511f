// The switches as read from the command text, one row a case: what is a
// switch, what stays a script path, and what is refused with nothing changed.
#include "interception/interrupteurs.h"

#include <gtest/gtest.h>

#include "interception/startup.h"

namespace veldorin {
namespace {

struct Cas {
    const char* texte;
    std::optional<Interrupteur> quoi;  // nothing: no switch, a script path
    std::string chemin = "";
    bool garderListe = false;
    bool remplacerListe = false;
    bool empreinte = false;
};

const Cas kCas[] = {
    {"/installer", Interrupteur::Installer},
    {"/INSTALLER", Interrupteur::Installer},
    {"/installer  ", Interrupteur::Installer},
    {"/installer\t", Interrupteur::Installer},
    {"/installer x", Interrupteur::Invalide},
    {"/installer \"\"", Interrupteur::Invalide},
    // What the package passes from its LISTE and REMPLACERLISTE properties.
    {"/installer /liste \"C:\\Dépôt\\liste.dat\"", Interrupteur::Installer, "C:\\Dépôt\\liste.dat"},
    {"/installer /LISTE \"C:\\l.dat\" /Remplacer-Liste", Interrupteur::Installer, "C:\\l.dat",
     false, true},
    {"/installer /liste", Interrupteur::Invalide},
    {"/installer /liste \"\"", Interrupteur::Invalide},
    {"/installer /liste \"\" /remplacer-liste", Interrupteur::Invalide},
    {"/installer /remplacer-liste", Interrupteur::Invalide},
    {"/installer /liste \"C:\\l.dat\" /garder-liste", Interrupteur::Invalide},
    {"/installer /liste \"C:\\l.dat\" /remplacer-liste x", Interrupteur::Invalide},
    // A value with a quote cannot hand the program another argument.
    {"/installer /liste \"C:\\l.dat\" /desinstaller\"\"", Interrupteur::Invalide},
    {"/installer /liste \"C:\\l.dat\" \"/remplacer-liste x\"", Interrupteur::Invalide},
    {"/installer /liste \"C:\\a\"b.dat\"", Interrupteur::Invalide},
    {"/importer \"C:\\Dépôt\\liste commune.dat\"", Interrupteur::Importer,
     "C:\\Dépôt\\liste commune.dat"},
    {"/IMPORTER liste.dat", Interrupteur::Importer, "liste.dat"},
    {"/importer", Interrupteur::Invalide},
    {"/importer \"\"", Interrupteur::Invalide},
    {"/importer a.dat b.dat", Interrupteur::Invalide},
    {"/lister", Interrupteur::Lister},
    {"/Lister ", Interrupteur::Lister},
    {"/lister tout", Interrupteur::Invalide},
    {"/liste", Interrupteur::Inconnu},
    {"/desinstaller", Interrupteur::Desinstaller},
    {"/desinstaller /garder-liste", Interrupteur::Desinstaller, "", true},
    {"/Desinstaller   /Garder-Liste ", Interrupteur::Desinstaller, "", true},
    {"/desinstaller /garder", Interrupteur::Invalide},
    {"/desinstaller /garder-liste /garder-liste", Interrupteur::Invalide},
    {"/desinstaller garder-liste", Interrupteur::Invalide},
    {"/verifier", Interrupteur::Verifier},
    {"/verifier tout", Interrupteur::Invalide},
    {"/ajouter \"C:\\Mes Scripts\\sauve tout.vbs\"", Interrupteur::Ajouter,
     "C:\\Mes Scripts\\sauve tout.vbs"},
    {"/ajouter C:\\scripts\\a.vbs", Interrupteur::Ajouter, "C:\\scripts\\a.vbs"},
    {"/retirer \"C:\\scripts\\a.vbs\"", Interrupteur::Retirer, "C:\\scripts\\a.vbs"},
    {"/retirer  \"C:\\scripts\\a.vbs\"  ", Interrupteur::Retirer, "C:\\scripts\\a.vbs"},
    {"/ajouter", Interrupteur::Invalide},
    {"/ajouter \"\"", Interrupteur::Invalide},
    {"/ajouter C:\\Mes Scripts\\a.vbs", Interrupteur::Invalide},  // unquoted blanks: two arguments
    {"/ajouter \"C:\\a.vbs\" \"C:\\b.vbs\"", Interrupteur::Invalide},
    {"/ajouter \"C:\\a.vbs", Interrupteur::Invalide},  // a quote left open
    {"/ajouter \"C:\\a\".vbs", Interrupteur::Invalide},
    {"/ajouter C:\\a\"b.vbs", Interrupteur::Invalide},
    {"/ajouter \"C:\\a\r\n.vbs\"", Interrupteur::Invalide},  // would split a line of the list
    {"/retirer", Interrupteur::Invalide},
    {"/ajouter \"C:\\a.vbs\" /empreinte", Interrupteur::Ajouter, "C:\\a.vbs", false, false, true},
    {"/ajouter C:\\a.vbs /EMPREINTE ", Interrupteur::Ajouter, "C:\\a.vbs", false, false, true},
    {"/ajouter /empreinte \"C:\\a.vbs\"", Interrupteur::Invalide},
    {"/ajouter \"C:\\a.vbs\" /empreinte /empreinte", Interrupteur::Invalide},
    {"/ajouter \"C:\\a.vbs\" /empreintes", Interrupteur::Invalide},
    {"/retirer \"C:\\a.vbs\" /empreinte", Interrupteur::Invalide},
    {"/wsh activer", Interrupteur::WshActiver},
    {"/wsh DESACTIVER", Interrupteur::WshDesactiver},
    {"/wsh", Interrupteur::Invalide},
    {"/wsh basculer", Interrupteur::Invalide},
    {"/wsh activer desactiver", Interrupteur::Invalide},
    {"/wsh \"activer\"", Interrupteur::WshActiver},
    // A word that no script path can be: an unknown switch, never a first run.
    {"/installerx", Interrupteur::Inconnu},
    {"/install", Interrupteur::Inconnu},
    {"/instaler", Interrupteur::Inconnu},
    {"/INSTALER", Interrupteur::Inconnu},
    {"/aide", Interrupteur::Inconnu},
    {"/?", Interrupteur::Inconnu},
    {"/garder-liste", Interrupteur::Inconnu},
    {"/d\xe9sinstaller", Interrupteur::Inconnu},      // an accent, in the ANSI code page
    {"/d\xc3\xa9sinstaller", Interrupteur::Inconnu},  // and in UTF-8
    {"/instaler /garder-liste", Interrupteur::Inconnu},
    {"/ajoute \"C:\\a.vbs\"", Interrupteur::Inconnu},  // a quote: no path
    {"/ajoute C:\\a.vbs", Interrupteur::Inconnu},      // a ':' past the drive: no path
    {"/wsch activer", Interrupteur::Inconnu},          // no dot: no script
    // No switch word: the text stays what it was, a path.
    {"", std::nullopt},
    {"/", std::nullopt},
    {"/ installer", std::nullopt},
    {"/installer.vbs", std::nullopt},
    {"/aide\\x.vbs", std::nullopt},
    {"/chemin/x.vbs", std::nullopt},
    {"/Mes Scripts\\a.vbs", std::nullopt},  // unquoted blanks, as the shell gives a path
    {"/mes scripts.vbs", std::nullopt},
    {"/a1", std::nullopt},
    {"/installer\\script.vbs", std::nullopt},
    {"/scripts/a.vbs", std::nullopt},
    {"installer", std::nullopt},
    {" /installer", std::nullopt},
    {"\"/installer\"", std::nullopt},
    {"C:\\installer.vbs", std::nullopt},
    {"-installer", std::nullopt},
};

void PrintTo(const Cas& c, std::ostream* os) {
    *os << '[' << c.texte << ']';
}

class LectureInterrupteur : public testing::TestWithParam<Cas> {};

TEST_P(LectureInterrupteur, UneLigneParCas) {
    const Cas& c = GetParam();
    const auto lu = LireInterrupteur(c.texte);
    ASSERT_EQ(lu.has_value(), c.quoi.has_value());
    if (!lu) return;
    EXPECT_EQ(lu->quoi, *c.quoi);
    EXPECT_EQ(lu->chemin, c.chemin);
    EXPECT_EQ(lu->garderListe, c.garderListe);
    EXPECT_EQ(lu->remplacerListe, c.remplacerListe);
    EXPECT_EQ(lu->empreinte, c.empreinte);
}

INSTANTIATE_TEST_SUITE_P(Textes, LectureInterrupteur, testing::ValuesIn(kCas),
                         [](const testing::TestParamInfo<Cas>& i) {
                             return "Cas" + std::to_string(i.index);
                         });

// A switch is decided before anything else: a first run (no whitelist) with
// /installer must not open the settings window, and no fact is asked for.
TEST(DecisionInterrupteur, AvantLePremierLancementSansRienDemander) {
    for (const EtatListe liste : {EtatListe::Absente, EtatListe::Fichier, EtatListe::Occupee}) {
        FaitsDemarrage f;
        f.liste = liste;
        int demandes = 0;
        f.tailleScript = [&](const std::wstring&) {
            ++demandes;
            return std::optional<std::uint64_t>(10);
        };
        f.entrees = [&] {
            ++demandes;
            return std::optional<ListeLue>(ListeLue{});
        };
        f.commandeOuverte = [&](std::string_view) {
            ++demandes;
            return std::optional<CommandeOuverte>();
        };
        f.existe = [&](const std::wstring&) {
            ++demandes;
            return true;
        };
        f.outils.nomCourt = [](std::wstring_view) { return std::wstring(); };
        f.outils.nomLong = [](std::wstring_view) { return std::wstring(); };
        f.outils.majuscules = [](std::wstring_view p) { return std::wstring(p); };
        f.outils.identite = [](std::wstring_view) { return std::optional<IdentiteFichier>(); };
        for (const wchar_t* texte :
             {L"/installer", L"/desinstaller /garder-liste", L"/wsh pour voir", L"/instaler"}) {
            const Action a = DeciderDemarrage(texte, f);
            EXPECT_EQ(a.geste, Geste::Interrupteur) << testing::PrintToString(texte);
        }
        EXPECT_EQ(DeciderDemarrage(L"/installer", f).interrupteur.quoi, Interrupteur::Installer);
        EXPECT_EQ(DeciderDemarrage(L"/wsh", f).interrupteur.quoi, Interrupteur::Invalide);
        EXPECT_EQ(DeciderDemarrage(L"/instaler", f).interrupteur.quoi, Interrupteur::Inconnu);
        EXPECT_EQ(demandes, 0);
        // A path that only looks like one is decided as before.
        const Geste avant = liste == EtatListe::Absente ? Geste::PremierLancement : Geste::Bloquer;
        EXPECT_EQ(DeciderDemarrage(L"/installer.vbs", f).geste, avant);
    }
}

// What /ajouter refuses, one row a case: whatever could never match a script.
struct CasEntree {
    const char* entree;
    RefusEntree refus;
};

const CasEntree kEntrees[] = {
    {"C:\\scripts\\a.vbs", RefusEntree::Aucun},
    {"c:\\a.vbs", RefusEntree::Aucun},
    {"C:/scripts/a.vbs", RefusEntree::Aucun},
    {"\\\\serveur\\partage\\a.vbs", RefusEntree::Aucun},
    {"C:\\Mes Scripts\\sauve tout.vbs", RefusEntree::Aucun},
    {"a.vbs", RefusEntree::Relatif},
    {"scripts\\a.vbs", RefusEntree::Relatif},
    {"..\\a.vbs", RefusEntree::Relatif},
    {"\\scripts\\a.vbs", RefusEntree::Relatif},    // the current drive's
    {"C:a.vbs", RefusEntree::Relatif},             // the current folder of drive C
    {"\\\\serveur\\a.vbs", RefusEntree::Dossier},  // a share named a.vbs
    {"\\\\serveur", RefusEntree::Relatif},
    {"\\\\.\\C:\\a.vbs", RefusEntree::Relatif},
    {"C:\\", RefusEntree::Dossier},
    {"C:\\scripts\\", RefusEntree::Dossier},
    {"C:\\scripts/", RefusEntree::Dossier},
    {"C:\\scripts\\.", RefusEntree::Dossier},
    {"C:\\scripts\\..", RefusEntree::Dossier},
    {"\\\\serveur\\partage\\", RefusEntree::Dossier},
    {"\\\\serveur\\partage", RefusEntree::Dossier},
    {"C:\\s\\*.vbs", RefusEntree::Joker},
    {"C:\\s\\a?.vbs", RefusEntree::Joker},
    {"C:\\s\\evil>vbs", RefusEntree::Joker},
    {"C:\\s\\evil<vbs", RefusEntree::Joker},
    {"C:\\s\\a\"b.vbs", RefusEntree::Joker},
    {"C:\\s\\a|b.vbs", RefusEntree::Joker},
    {"\\\\?\\C:\\a.vbs", RefusEntree::Joker},
    {"C:\\s\\*\\*", RefusEntree::Joker},
    {"*", RefusEntree::Joker},
    // Folder rules: a full folder path, then "\\*".
    {"C:\\scripts\\*", RefusEntree::Aucun},
    {"C:\\*", RefusEntree::Aucun},
    {"C:\\scripts/*", RefusEntree::Aucun},
    {"\\\\serveur\\partage\\*", RefusEntree::Aucun},
    {"scripts\\*", RefusEntree::Relatif},
    {"\\scripts\\*", RefusEntree::Relatif},
    {"C:*", RefusEntree::Joker},
    {"\\\\.\\C:\\s\\*", RefusEntree::Relatif},
    {"\\\\?\\C:\\s\\*", RefusEntree::Joker},
    {"C:\\s\\?\\*", RefusEntree::Joker},
    {"C:\\s\\*|", RefusEntree::Joker},
};

TEST(RefusAjout, UneLigneParEntree) {
    for (const CasEntree& c : kEntrees) EXPECT_EQ(RefusAjout(c.entree), c.refus) << c.entree;
}

// In code page 932 the second byte of a character may be '\\' (ソ is 83 5C) or
// '|' (ポ is 83 7C): neither a separator nor a wildcard. Read as single bytes,
// the same texts are refused.
TEST(RefusAjout, SecondOctetDUnCaractereDoubleNEstNiSeparateurNiJoker) {
    OctetsDeTete cp932;
    for (int b = 0x81; b <= 0x9F; ++b) cp932.set(static_cast<size_t>(b));
    const std::string finSolo = "C:\\s\\\x83\x5C";
    const std::string barre = "C:\\s\\\x83\x7C.vbs";
    const std::string etoile = "C:\\s\\\x83\x5C*";
    EXPECT_EQ(RefusAjout(finSolo, cp932), RefusEntree::Aucun);
    EXPECT_EQ(RefusAjout(barre, cp932), RefusEntree::Aucun);
    EXPECT_EQ(RefusAjout(etoile, cp932), RefusEntree::Joker);
    EXPECT_EQ(RefusAjout(finSolo), RefusEntree::Dossier);
    EXPECT_EQ(RefusAjout(barre), RefusEntree::Joker);
    EXPECT_EQ(RefusAjout(etoile), RefusEntree::Aucun);  // read as a folder rule
}

}  // namespace
}  // namespace veldorin
