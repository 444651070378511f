#include "interception/command_text.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

TEST(TexteCommande, CeQuiSuitLeNomDuProgramme) {
    struct Cas {
        const char* ligne;
        const char* texte;
    } const cas[] = {
        {"veldorin.exe", ""},
        {"veldorin.exe   ", ""},
        {"C:\\V\\veldorin.exe C:\\a b\\c.vbs", "C:\\a b\\c.vbs"},
        {"\"C:\\Program Files\\V\\veldorin.exe\" C:\\Mes Scripts\\a.vbs", "C:\\Mes Scripts\\a.vbs"},
        {"\"C:\\Program Files\\V\\veldorin.exe\"C:\\a.vbs", "C:\\a.vbs"},
        {"veldorin.exe \t \"C:\\a.vbs\"", "\"C:\\a.vbs\""},
        {"veldorin.exe C:/d/a.vbs  ", "C:/d/a.vbs  "},
        {"\"C:\\V\\veldorin.exe", ""},
        {"", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(TexteCommande(c.ligne), c.texte) << c.ligne;
}

}  // namespace
}  // namespace veldorin
