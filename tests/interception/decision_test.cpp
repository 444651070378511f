#include "interception/decision.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "interception/decision_naive.h"

namespace veldorin {
namespace {

std::string Maj(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Code page 932: lead bytes 81-9F and E0-FC.
OctetsDeTete Tetes932() {
    OctetsDeTete t;
    for (int b = 0x81; b <= 0x9F; ++b) t.set(b);
    for (int b = 0xE0; b <= 0xFC; ++b) t.set(b);
    return t;
}

// Upper case as the system gives it in code page 932: a double-byte character
// is changed as a whole (Cyrillic ы 84 8D becomes Ы 84 5C), never through its
// second byte alone (ャ 83 61 stays).
std::string Maj932(std::string_view s) {
    const OctetsDeTete tetes = Tetes932();
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (tetes[c] && i + 1 < s.size()) {
            if (c == 0x84 && static_cast<unsigned char>(s[i + 1]) == 0x8D)
                r += "\x84\x5C";
            else
                r += s.substr(i, 2);
            ++i;
        } else {
            r += static_cast<char>(std::toupper(c));
        }
    }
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
    std::function<std::string(std::string_view)> maj = Maj;
    OctetsDeTete tetes;
    mutable int demandes = 0;

    std::string Normal(std::string_view p) const {
        std::string s(p);
        for (char& c : s)
            if (c == '/') c = '\\';  // never the second byte of a character in 932
        while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
        return maj(s);
    }
    const Fichier* Trouver(std::string_view p) const {
        const std::string n = Normal(p);
        for (const auto& f : fichiers)
            if (maj(f.long_) == n || maj(f.court) == n) return &f;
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
                maj, tetes};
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

// Code page 932, where '\\' and '|' may be the second byte of a character:
// ポ is 83 7C, ソ 83 5C, and Ы (84 5C) is the capital of ы (84 8D).
TEST(EstListe, PageDeCodeADoubleOctet) {
    FauxSysteme fs;
    fs.maj = Maj932;
    fs.tetes = Tetes932();
    fs.fichiers = {
        {"C:\\Outils\\\x83\x7C.vbs", "C:\\OUTILS\\_IWF~1.VBS"},
        {"C:\\Outils\\\x84\x5C"
         "a.vbs",
         "C:\\OUTILS\\_A5MO~1.VBS"},
        {"C:\\Outils\\\x83\x5C"
         "a.vbs",
         "C:\\OUTILS\\_A7QX~1.VBS"},
        {"C:\\\x83\x5C\x83\x74\x83\x67\\\x83\x7C\x83\x5C.vbs", "C:\\_DRI~1\\_X2B~1.VBS"},
    };
    const std::string po = "C:\\Outils\\\x83\x7C.vbs";
    const std::string yeru =
        "C:\\Outils\\\x84\x5C"
        "a.vbs";
    const std::string soa =
        "C:\\Outils\\\x83\x5C"
        "a.vbs";
    const std::string profond = "C:\\\x83\x5C\x83\x74\x83\x67\\\x83\x7C\x83\x5C.vbs";
    struct Cas {
        std::string script, entree;
        bool liste;
        bool demandee;  // the reference asks for the entry's short form
    } const cas[] = {
        {po, po, true, true},
        {po, "c:\\OUTILS\\\x83\x7C.VBS", true, true},
        {po, "C:\\OUTILS\\_IWF~1.VBS", true, true},
        {"C:\\OUTILS\\_IWF~1.VBS", po + ". ", true, true},
        {yeru, yeru, true, true},
        {yeru,
         "C:\\Outils\\\x84\x8D"
         "a.vbs",
         true, true},  // the small letter
        {"C:\\OUTILS\\_A5MO~1.VBS",
         "c:\\outils\\\x84\x8D"
         "A.VBS",
         true, true},
        {"C:\\Outils\\\x84\x8D"
         "a.vbs",
         yeru, true, true},
        {yeru, soa, false, true},  // another file, whose name ends in the same bytes
        {soa, yeru, false, true},
        {profond, profond, true, true},
        {"C:\\_DRI~1\\_X2B~1.VBS", profond + " ", true, true},
        // A '|' or a control byte of its own names no file.
        {po, "C:\\Outils\\\x83\x7C|.vbs", false, false},
        {po, "C:\\Outils|\\\x83\x7C.vbs", false, false},
        {po, "C:\\Outils\\\x83\x7C.vbs\x01", false, false},
        // Nor a control byte standing after a lead byte.
        {po, "C:\\Outils\\\x83\x01\x83\x7C.vbs", false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.script) + " / " + testing::PrintToString(c.entree));
        const std::vector<std::string> une{c.entree};
        EXPECT_EQ(EstListe(une, c.script, fs.Outils()), c.liste);
        fs.demandes = 0;
        EXPECT_EQ(EstListeNaif(une, c.script, fs.Outils()), c.liste);
        EXPECT_EQ(fs.demandes, c.demandee ? 2 : 1);
    }
}

TEST(EstListe, ScriptDonneEnFormeLongueOuCourte) {
    FauxSysteme fs;
    const std::vector<std::string> liste{"C:\\TRAVAIL\\RAPPOR~1.JS"};
    EXPECT_TRUE(EstListe(liste, "c:\\travail\\rapport annuel.js", fs.Outils()));
    EXPECT_TRUE(
        EstListe({"C:\\Travail\\Rapport annuel.js"}, "C:\\TRAVAIL\\RAPPOR~1.JS", fs.Outils()));
    EXPECT_FALSE(EstListe(liste, "C:\\Autre\\sauve.vbs", fs.Outils()));
    EXPECT_FALSE(EstListe({}, "C:\\Autre\\sauve.vbs", fs.Outils()));
    // A script the system cannot find matches nothing, not even a missing entry.
    EXPECT_FALSE(EstListe({"C:\\Disparu\\x.vbs"}, "C:\\Disparu\\x.vbs", fs.Outils()));
}

TEST(EstListe, NeDemandeQueLesEntreesQuiPeuventNommerLeScript) {
    FauxSysteme fs;
    std::vector<std::string> liste;
    for (int i = 0; i < 1000; ++i)
        liste.push_back("C:\\Absent\\script" + std::to_string(i) + ".vbs");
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

TEST(NomFinal, CaracteresADoubleOctet) {
    const OctetsDeTete tetes = Tetes932();
    struct Cas {
        std::string chemin, nom;
    } const cas[] = {
        {"C:\\a\\\x83\x5C"
         "b.vbs",
         "\x83\x5C"
         "b.vbs"},  // ソb.vbs
        {"C:\\a\\\x83\x5C", "\x83\x5C"},
        {"C:\\\x83\x5C\\b.vbs", "b.vbs"},
        {"C:\\\x83\x5C/b.vbs", "b.vbs"},
        {"\x83\x5C\x83\x5C", "\x83\x5C\x83\x5C"},
        {"C:\\a\\b\x83\x5C. ", "b\x83\x5C"},
        {"C:\\a\\b\x83.", "b\x83."},  // the dot is the second byte
        {"C:\\a\\b.vbs\x83", "b.vbs\x83"},
        {"C:\\a\\\x83\x5C\\", ""},
        {"C:\\a\\\x83\x5C\\..", ".."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomFinal(c.chemin, tetes), c.nom) << testing::PrintToString(c.chemin);
    // The same bytes in a single-byte code page.
    EXPECT_EQ(NomFinal("C:\\a\\\x83\x5C"
                       "b.vbs"),
              "b.vbs");
}

}  // namespace
}  // namespace veldorin
