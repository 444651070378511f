#include "system/hook_command.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

// The kept verb is read back from a key: anything but a plain verb name gives
// the Open of an older version's removal.
TEST(VerbeOrigine, SeulUnNomDeVerbeEstRemis) {
    struct Cas {
        std::optional<std::string> garde;
        const char* remis;
    } const cas[] = {
        {std::nullopt, "Open"},
        {"Edit", "Edit"},
        {"edit", "edit"},
        {"Open", "Open"},
        {"print_2-x", "print_2-x"},
        {"", "Open"},  // there was no default verb: the shell took Open
        {std::string(kLongueurMaxVerbe, 'e'), nullptr},
        {std::string(kLongueurMaxVerbe + 1, 'e'), "Open"},
        {"Warn", "Open"},
        {"WARN", "Open"},
        {"..\\Edit", "Open"},
        {"Edit\\Command", "Open"},
        {"C:\\x.exe", "Open"},
        {"Edit /f", "Open"},
        {"\"Edit\"", "Open"},
        {"%SystemRoot%", "Open"},
        {std::string("Ed\0it", 5), "Open"},
        {"\xc3\xa9"
         "dition",
         "Open"},
    };
    for (const Cas& c : cas) {
        const std::string attendu = c.remis != nullptr ? c.remis : *c.garde;
        EXPECT_EQ(VerbeARemettre(c.garde), attendu) << c.garde.value_or("(rien)");
        if (c.garde) {
            EXPECT_EQ(VerbeGardable(*c.garde), attendu == *c.garde) << *c.garde;
        }
    }
}

}  // namespace
}  // namespace veldorin
