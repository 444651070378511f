#include "interception/decision.h"

#include <gtest/gtest.h>

#include <cctype>

namespace veldorin {
namespace {

std::string Maj(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// A small file system: each file has a long and a short spelling, and the
// system ignores trailing dots and blanks and takes either slash.
struct FauxSysteme {
    struct Fichier {
        std::string long_, court;
    };
    std::vector<Fichier> fichiers{
        {"C:\\Program Files\\Outils\\sauve.vbs", "C:\\PROGRA~1\\OUTILS\\SAUVE.VBS"},
        {"C:\\Travail\\Rapport annuel.js", "C:\\TRAVAIL\\RAPPOR~1.JS"},
        {"C:\\Autre\\sauve.vbs", "C:\\AUTRE\\SAUVE.VBS"},
    };
    mutable int demandes = 0;

    static std::string Normal(std::string_view p) {
        std::string s(p);
        for (char& c : s)
            if (c == '/') c = '\\';
        while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
        return Maj(s);
    }
    const Fichier* Trouver(std::string_view p) const {
        const std::string n = Normal(p);
        for (const auto& f : fichiers)
            if (Maj(f.long_) == n || Maj(f.court) == n) return &f;
        return nullptr;
    }
    OutilsChemin Outils() const {
        return {[this](std::string_view p) {
                    ++demandes;
                    const Fichier* f = Trouver(p);
                    return f ? f->court : std::string();
                },
                [this](std::string_view p) {
                    const Fichier* f = Trouver(p);
                    return f ? f->long_ : std::string();
                },
                Maj};
    }
};

TEST(EstListe, MemeDecisionQueLaReference) {
    FauxSysteme fs;
    const std::string script = "C:\\PROGRA~1\\OUTILS\\SAUVE.VBS";
    struct Cas {
        std::string entree;
        bool liste;
    } const cas[] = {
        {"C:\\Program Files\\Outils\\sauve.vbs", true},
        {"c:\\program files\\outils\\SAUVE.vbs", true},
        {"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS", true},
        {"C:\\Program Files\\OUTILS\\sauve~1.vbs", false},  // no such short name
        {"C:\\PROGRA~1\\Outils\\sauve.vbs...", true},
        {"C:/Program Files/Outils/sauve.vbs  ", true},
        {"C:\\Autre\\sauve.vbs", false},
        {"C:\\Disparu\\sauve.vbs", false},
        {"", false},
        {std::string("C:\\Program Files\\Outils\\sauve.vbs\0x", 36), false},
        // Characters no file name may hold: never a file, even where the
        // rest spells the script.
        {"C:\\Program Files\\Outils\\sauve.vbs\t", false},
        {"C:\\Program Files\\Outils\x01\\sauve.vbs", false},
        {"C:\\Program Files|\\Outils\\sauve.vbs", false},
        {"sauve.vbs", false},
    };
    for (const auto& c : cas) {
        const std::vector<std::string> une{c.entree};
        EXPECT_EQ(EstListe(une, script, fs.Outils()), c.liste) << c.entree;
        EXPECT_EQ(EstListeNaif(une, script, fs.Outils()), c.liste) << c.entree;
    }
}

TEST(EstListe, ScriptDonneEnFormeLongueOuCourte) {
    FauxSysteme fs;
    const std::vector<std::string> liste{"C:\\TRAVAIL\\RAPPOR~1.JS"};
    EXPECT_TRUE(EstListe(liste, "c:\\travail\\rapport annuel.js", fs.Outils()));
    EXPECT_TRUE(EstListe({"C:\\Travail\\Rapport annuel.js"}, "C:\\TRAVAIL\\RAPPOR~1.JS", fs.Outils()));
    EXPECT_FALSE(EstListe(liste, "C:\\Autre\\sauve.vbs", fs.Outils()));
    EXPECT_FALSE(EstListe({}, "C:\\Autre\\sauve.vbs", fs.Outils()));
    // A script the system cannot find matches nothing, not even a missing entry.
    EXPECT_FALSE(EstListe({"C:\\Disparu\\x.vbs"}, "C:\\Disparu\\x.vbs", fs.Outils()));
}

TEST(EstListe, NeDemandeQueLesEntreesQuiPeuventNommerLeScript) {
    FauxSysteme fs;
    std::vector<std::string> liste;
    for (int i = 0; i < 1000; ++i) liste.push_back("C:\\Absent\\script" + std::to_string(i) + ".vbs");
    // Damaged lines: control characters and wildcards, which alone would have
    // each entry asked for.
    for (int i = 0; i < 1000; ++i) liste.push_back("C:\\Absent\x07\\*" + std::to_string(i) + ":?");
    liste.push_back("C:\\Autre\\sauve.vbs");
    liste.push_back("C:\\Program Files\\Outils\\sauve.vbs");
    ASSERT_TRUE(EstListe(liste, "C:\\PROGRA~1\\OUTILS\\SAUVE.VBS", fs.Outils()));
    EXPECT_LE(fs.demandes, 3);  // the script, then the two entries named sauve.vbs
}

TEST(NomFinal, IgnoreLesPointsEtBlancsFinaux) {
    EXPECT_EQ(NomFinal("C:\\a\\b.vbs"), "b.vbs");
    EXPECT_EQ(NomFinal("C:/a/b.vbs. . "), "b.vbs");
    EXPECT_EQ(NomFinal("b.vbs"), "b.vbs");
    EXPECT_EQ(NomFinal("C:\\a\\"), "");
    EXPECT_EQ(NomFinal("C:\\a\\.."), "..");
}

}  // namespace
}  // namespace veldorin
