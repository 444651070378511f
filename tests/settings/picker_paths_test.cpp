#include "settings/picker_paths.h"

#include <gtest/gtest.h>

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
}

}  // namespace
}  // namespace veldorin
