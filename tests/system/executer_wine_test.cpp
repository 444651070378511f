// Programs started by the program, against Wine's own.
#include <gtest/gtest.h>

#include "system/process_win.h"
#include "system/systeme_win.h"

namespace veldorin::test {
namespace {

TEST(Executer, ProgrammeIntrouvable) {
    EXPECT_FALSE(veldorin::Executer("C:\\nulle\\part.exe", "part.exe", 0));
    EXPECT_TRUE(veldorin::Executer(CheminSysteme("reg.exe"), "REG QUERY HKCU", 0));
    EXPECT_EQ(CheminSysteme("reg.exe"), SystemRoot() + "\\System32\\reg.exe");
}

}  // namespace
}  // namespace veldorin::test
