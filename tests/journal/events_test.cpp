/*
 * Pins the event table against three references: a hand-written list of IDs and properties, the
 * insertion fields each message declares, and the French and English texts of messages.mc. The
 * first tests look events up in both directions, by enumerator and by ID. The later ones parse the
 * message file line by line into maps from ID to text and compare these with the table. An event
 * added, renumbered or reworded in one place alone therefore fails here.
 */
#include "journal/events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace veldorin {
namespace {

// The IDs administrators filter on: a change here is a change of what the
// program tells them.
struct Attendu {
    Evenement evenement;
    std::uint16_t id;
    Gravite gravite;
    // False for EchecJournal alone, the event the Wine tests see when the journal cannot be
    // written.
    bool journal;
    // What EstBlocage must answer. It is true for AuditNonListe too, so it does not simply follow
    // the Bloque names.
    bool blocage;
};

// Each row is looked up by its enumerator, so the order of the rows is free.
constexpr Attendu kAttendus[] = {
    {Evenement::BloqueNonListe, 1000, Gravite::Avertissement, true, true},
    {Evenement::BloqueListeIllisible, 1001, Gravite::Erreur, true, true},
    {Evenement::Lance, 1100, Gravite::Information, true, false},
    {Evenement::CrochetsInstalles, 2000, Gravite::Information, true, false},
    {Evenement::CrochetsRetires, 2001, Gravite::Avertissement, true, false},
    {Evenement::ListeEnregistree, 2100, Gravite::Information, true, false},
    {Evenement::WshActive, 2200, Gravite::Information, true, false},
    {Evenement::WshDesactive, 2201, Gravite::Information, true, false},
    {Evenement::NiveauOffice, 2300, Gravite::Information, true, false},
    {Evenement::EchecJournal, 3000, Gravite::Erreur, false, false},
    {Evenement::SansCommande, 1101, Gravite::Erreur, true, false},
    {Evenement::ProtectionReparee, 2002, Gravite::Information, true, false},
    {Evenement::EntreeAjoutee, 2101, Gravite::Information, true, false},
    {Evenement::EntreeRetiree, 2102, Gravite::Information, true, false},
    {Evenement::AuditNonListe, 1002, Gravite::Avertissement, true, true},
    {Evenement::BloqueContenuModifie, 1003, Gravite::Avertissement, true, true},
};

TEST(Evenements, IdentifiantsStables) {
    // With equal sizes, an event added to the table without a row here fails at once instead of
    // going unchecked.
    ASSERT_EQ(std::size(kAttendus), Evenements.size());
    for (const auto& a : kAttendus) {
        const DescriptionEvenement& d = Decrire(a.evenement);
        EXPECT_EQ(d.evenement, a.evenement);
        EXPECT_EQ(d.id, a.id);
        EXPECT_EQ(d.gravite, a.gravite) << a.id;
        EXPECT_EQ(d.journal, a.journal) << a.id;
        EXPECT_EQ(EstBlocage(a.evenement), a.blocage) << a.id;
        // Addresses are compared: the lookup by ID must give the very element Decrire refers to,
        // not an equal copy.
        EXPECT_EQ(EvenementDIdentifiant(a.id), &d);
    }
}

TEST(Evenements, IdentifiantsInconnus) {
    // These are the neighbours of the runs of IDs in use, then 65536 + 1000, which a cut to 16
    // bits would turn into the valid 1000.
    for (const std::uint32_t id :
         {0u, 999u, 1004u, 1099u, 1102u, 2003u, 2103u, 3001u, 65536u + 1000u, 0xFFFFFFFFu})
        EXPECT_EQ(EvenementDIdentifiant(id), nullptr) << id;
}

TEST(Evenements, LibellesDistinctsEtNonVides) {
    std::set<std::string_view> vus;
    for (const auto& d : Evenements) {
        EXPECT_FALSE(d.libelle.empty()) << d.id;
        EXPECT_TRUE(vus.insert(d.libelle).second) << d.libelle;
    }
}

// The inserts %1..%k of each message, k being the number of insertion fields:
// each used, none beyond. %n, %t, %%, %r, %b, %. and %! are the message
// compiler's own escapes.
TEST(Evenements, InsertionsDuMessage) {
    for (const auto& d : Evenements) {
        std::set<int> utilisees;
        const std::string_view m = d.message;
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (m[i] != '%') continue;
            // A lone % at the end would make the read of m[i + 1] run past the text, so the test
            // stops here.
            ASSERT_LT(i + 1, m.size()) << d.id << ": % at the end";
            const char c = m[i + 1];
            if (c >= '1' && c <= '9') {
                // The whole number is read, so %10 counts as 10 and not as 1 followed by a 0. j
                // stops on the first character that is no digit, and i = j - 1 lets the loop's own
                // step land on it.
                int n = 0;
                std::size_t j = i + 1;
                while (j < m.size() && m[j] >= '0' && m[j] <= '9') n = n * 10 + (m[j++] - '0');
                utilisees.insert(n);
                i = j - 1;
            } else {
                ASSERT_NE(std::string_view("ntr%b.!").find(c), std::string_view::npos)
                    << d.id << ": %" << c;
                // Skipping the second character keeps the second % of %% from being taken for the
                // start of another escape.
                ++i;
            }
        }
        // With three insertion fields the set is {1, 2, 3}: a message that leaves out %2 or uses
        // %4 differs from it.
        std::set<int> attendues;
        for (int k = 1; k <= static_cast<int>(d.insertions.size()); ++k) attendues.insert(k);
        EXPECT_EQ(utilisees, attendues) << d.id;
        EXPECT_EQ(m.find('\n'), std::string_view::npos) << d.id << ": line breaks are %n";
    }
}

// The message table the event log shows: the same IDs and texts, with no
// severity bits (the ID ReportEventW is given is the one compiled).
TEST(Evenements, TableDesMessages) {
    std::string chemin = __FILE__;
    // The last "tests" in the path is the one cut at, so a folder of that name higher up does not
    // matter.
    chemin = chemin.substr(0, chemin.rfind("tests")) + "src/resources/messages.mc";
#ifdef _WIN32
    if (chemin.front() == '/') chemin = "Z:" + chemin;  // Wine's view of the build machine
#endif
    std::ifstream fichier(chemin, std::ios::binary);
    ASSERT_TRUE(fichier) << chemin;
    std::stringstream contenu;
    contenu << fichier.rdbuf();

    std::map<int, std::string> messages;
    std::istringstream lignes(contenu.str());
    std::string ligne;
    int id = -1;
    bool texte = false;
    bool francais = false;
    while (std::getline(lignes, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (texte) {
            // A line holding only a dot closes the text. The ID goes back to -1, so a French text
            // without a MessageId of its own fails the check below. Text in another language never
            // sets texte and falls to the last branch.
            if (ligne == ".") {
                texte = false;
                id = -1;
            } else {
                ASSERT_FALSE(messages.count(id)) << id << ": one line a message";
                messages[id] = ligne;
            }
        } else if (ligne.rfind("MessageId=", 0) == 0) {
            // "MessageId=" has ten characters, and std::stoi reads the rest as decimal: an ID
            // written in hexadecimal would be read as 0.
            id = std::stoi(ligne.substr(10));
        } else if (ligne == "Language=French") {
            ASSERT_GE(id, 0);
            texte = true;
        } else if (ligne == "LanguageNames=(French=0x40C:MSG0040C)") {
            francais = true;
        } else {
            EXPECT_EQ(ligne.rfind("Severity", 0), std::string::npos) << ligne;
            EXPECT_EQ(ligne.rfind("Facility", 0), std::string::npos) << ligne;
        }
    }
    EXPECT_TRUE(francais);
    std::map<int, std::string> attendus;
    for (const auto& d : Evenements) attendus[d.id] = std::string(d.message);
    // Comparing whole maps catches a missing ID, an extra one and a changed text alike.
    EXPECT_EQ(messages, attendus);
}

// The texts of one language of messages.mc, by ID.
std::map<int, std::string> TextesDuFichier(const std::string& langue) {
    std::string chemin = __FILE__;
    chemin = chemin.substr(0, chemin.rfind("tests")) + "src/resources/messages.mc";
#ifdef _WIN32
    if (chemin.front() == '/') chemin = "Z:" + chemin;
#endif
    std::ifstream fichier(chemin, std::ios::binary);
    EXPECT_TRUE(fichier) << chemin;
    std::map<int, std::string> textes;
    std::string ligne;
    int id = -1;
    bool texte = false;
    while (std::getline(fichier, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        // The ID is kept after the dot, unlike in TableDesMessages: a second language under the
        // same MessageId still needs it.
        if (ligne == ".") {
            texte = false;
        } else if (texte) {
            EXPECT_FALSE(textes.count(id)) << id << ": one line a message";
            textes[id] = ligne;
        } else if (ligne.rfind("MessageId=", 0) == 0) {
            id = std::stoi(ligne.substr(10));
        } else if (ligne == "Language=" + langue) {
            texte = true;
        }
    }
    return textes;
}

// Collects the two-character escapes of a message as a set, so neither their order nor repeats
// count, since a translation may move them. Stepping by two keeps %% whole. One digit is read, so
// %10 would count as %1.
std::set<std::string> Insertions(const std::string& m) {
    std::set<std::string> r;
    for (std::size_t i = m.find('%'); i != std::string::npos && i + 1 < m.size();
         i = m.find('%', i + 2))
        r.insert(m.substr(i, 2));
    return r;
}

// The Event Viewer of an English-speaking reader: every event has its
// English text, with the same inserts and line breaks as the French one.
TEST(Evenements, TableDesMessagesEnAnglais) {
    const auto francais = TextesDuFichier("French");
    const auto anglais = TextesDuFichier("English");
    // The same count, and each ID found below, together mean that the English texts cover exactly
    // the events of the table.
    EXPECT_EQ(anglais.size(), Evenements.size());
    for (const auto& d : Evenements) {
        const auto en = anglais.find(d.id);
        ASSERT_NE(en, anglais.end()) << d.id;
        // A French text copied into the English slot fails here. at() throws when the French text
        // itself is missing.
        EXPECT_NE(en->second, francais.at(d.id)) << d.id;
        EXPECT_EQ(Insertions(en->second), Insertions(std::string(d.message))) << d.id;
    }
}

}  // namespace
}  // namespace veldorin
