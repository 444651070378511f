#include "settings/picker_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldorin {
namespace {

TEST(FiltreScripts, LesHuitTypesDansLOrdre) {
    EXPECT_EQ(FiltreScripts(), "*.js;*.jse;*.vbs;*.vbe;*.wsh;*.wsf;*.shs;*.shb");
}

TEST(CorrespondAuFiltre, SeulementLesHuitExtensionsSansCasse) {
    const std::string f = FiltreScripts();
    struct Cas {
        const char* nom;
        bool garde;
    } const cas[] = {
        {"a.js", true},      {"A.JS", true},  {"rapport annuel.vbs", true},
        {"x.shs", true},     {"x.SHB", true}, {"a.jsx", false},
        {"a.js.txt", false}, {"js", false},   {".js", true},
        {"a.vbs.vbe", true}, {"avbs", false}, {"", false},
        {"a.wsf ", false},
    };
    for (const auto& c : cas) EXPECT_EQ(CorrespondAuFiltre(c.nom, f), c.garde) << c.nom;
    EXPECT_TRUE(CorrespondAuFiltre("abc", "a?c"));
    EXPECT_FALSE(CorrespondAuFiltre("abc", ";;"));
    EXPECT_TRUE(CorrespondAuFiltre(std::string(5000, 'a') + ".vbs", "*a*a*a*.vbs"));
}

TEST(Chemins, DossierLecteurEtJonction) {
    EXPECT_EQ(DossierDe("C:\\Travail\\a.vbs"), "C:\\Travail\\");
    EXPECT_EQ(DossierDe("C:\\a.vbs"), "C:\\");
    EXPECT_EQ(DossierDe("a.vbs"), "");
    EXPECT_EQ(DossierDe(""), "");
    EXPECT_EQ(LecteurDe("C:\\Travail\\a.vbs"), "C:");
    EXPECT_EQ(LecteurDe(""), "");
    EXPECT_EQ(Joindre("C:\\", "a.vbs"), "C:\\a.vbs");
    EXPECT_EQ(Joindre("C:", "a.vbs"), "C:\\a.vbs");
    EXPECT_EQ(Joindre("C:\\Travail", "a.vbs"), "C:\\Travail\\a.vbs");
    EXPECT_EQ(Joindre("C:\\Travail\\", "a.vbs"), "C:\\Travail\\a.vbs");
    EXPECT_EQ(ChaineDeDossiers("C:\\a\\b\\"),
              (std::vector<std::string>{"C:\\", "C:\\a\\", "C:\\a\\b\\"}));
    EXPECT_EQ(ChaineDeDossiers("C:"), std::vector<std::string>{});
}

// In code page 932, 0x5C is also the second byte of some characters (\x83\x5C
// is ソ): only a backslash that begins a character separates folders.
TEST(Chemins, PageDeCodeADoubleOctet) {
    OctetsDeTete tetes;
    for (int c = 0x81; c <= 0x9F; ++c) tetes.set(c);
    for (int c = 0xE0; c <= 0xFC; ++c) tetes.set(c);
    const std::string so = "\x83\x5C";  // ends in a byte that reads as a backslash
    struct Cas {
        std::string chemin, dossier;
    };
    const Cas cas[] = {
        {"C:\\" + so + "\\a.vbs", "C:\\" + so + "\\"},
        {"C:\\Outils\\" + so + "a.vbs", "C:\\Outils\\"},
        {"C:\\Outils\\" + so, "C:\\Outils\\"},
        {so + ".vbs", ""},
    };
    for (const Cas& c : cas) EXPECT_EQ(DossierDe(c.chemin, tetes), c.dossier) << c.chemin;
    EXPECT_EQ(Joindre("C:\\" + so, "a.vbs", tetes), "C:\\" + so + "\\a.vbs");
    EXPECT_EQ(Joindre("C:\\" + so, "a.vbs"), "C:\\" + so + "a.vbs")
        << "in a single-byte code page the last byte is a backslash";
    EXPECT_EQ(ChaineDeDossiers("C:\\" + so + "\\b\\", tetes),
              (std::vector<std::string>{"C:\\", "C:\\" + so + "\\", "C:\\" + so + "\\b\\"}));
    // A lead byte at the very end has no second byte: nothing read past the end.
    EXPECT_EQ(DossierDe("C:\\a\\\x83", tetes), "C:\\a\\");
}

}  // namespace
}  // namespace veldorin
