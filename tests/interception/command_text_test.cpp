#include "interception/command_text.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

TEST(TexteCommande, CeQuiSuitLeNomDuProgramme) {
    struct Cas {
        const wchar_t* ligne;
        const wchar_t* texte;
    } const cas[] = {
        {L"veldorin.exe", L""},
        {L"veldorin.exe   ", L""},
        {L"C:\\V\\veldorin.exe C:\\a b\\c.vbs", L"C:\\a b\\c.vbs"},
        {L"\"C:\\Program Files\\V\\veldorin.exe\" C:\\Mes Scripts\\a.vbs",
         L"C:\\Mes Scripts\\a.vbs"},
        {L"\"C:\\Program Files\\V\\veldorin.exe\"C:\\a.vbs", L"C:\\a.vbs"},
        {L"veldorin.exe \t \"C:\\a.vbs\"", L"\"C:\\a.vbs\""},
        {L"veldorin.exe C:/d/a.vbs  ", L"C:/d/a.vbs  "},
        {L"\"C:\\V\\veldorin.exe", L""},
        {L"", L""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteCommande(c.ligne), c.texte) << testing::PrintToString(c.ligne);
    // Whatever the shell named, character for character: a fullwidth g and a
    // Cyrillic name stay what they are.
    EXPECT_EQ(TexteCommande(L"veldorin.exe C:\\s\\\uFF47ood.vbs"), L"C:\\s\\\uFF47ood.vbs");
    EXPECT_EQ(TexteCommande(L"veldorin.exe C:\\s\\\u0434\u043E\u043C.vbs"),
              L"C:\\s\\\u0434\u043E\u043C.vbs");
}

}  // namespace
}  // namespace veldorin
