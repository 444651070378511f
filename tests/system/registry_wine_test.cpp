// The registry helpers against Wine's real registry.
#include <windows.h>
#include <aclapi.h>
#include <gtest/gtest.h>

#include "support/harness.h"
#include "system/process_win.h"
#include "system/registry_win.h"
#include "system/systeme_win.h"

namespace veldorin::test {
namespace {

constexpr char kBase[] = "Software\\VeldorinTests\\Registre";

class Registre : public testing::Test {
  protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kBase, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &cle_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(cle_);
        RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
    }
    void Poser(const char* nom, DWORD type, const std::string& octets) {
        ASSERT_EQ(RegSetValueExA(cle_, nom, 0, type, reinterpret_cast<const BYTE*>(octets.data()),
                                 static_cast<DWORD>(octets.size())),
                  ERROR_SUCCESS);
    }
    std::string Lire(const Cle& c, const char* nom) {
        return LireValeur(c.get(), nom, TailleValeur(c.get(), nom));
    }
    HKEY cle_ = nullptr;
};

std::string Dword(DWORD v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

TEST_F(Registre, TaillesEtTextesSelonLeType) {
    Poser("VBAWarnings", REG_DWORD, Dword(4));
    Poser("Level", REG_DWORD, Dword(0));
    Poser("Zero", REG_DWORD, Dword(0));
    Poser("Version", REG_SZ, std::string("Excel.Application.12") + '\0');
    Poser("", REG_EXPAND_SZ, std::string("%SystemRoot%\\x.exe \"%1\"") + '\0');
    Poser("Binaire", REG_BINARY, "abc");

    const Cle c = OuvrirCle(HKEY_CURRENT_USER, kBase);
    ASSERT_TRUE(c);
    EXPECT_EQ(TailleValeur(c.get(), "VBAWarnings"), 4u);
    EXPECT_EQ(Lire(c, "VBAWarnings"), std::string(1, '\x04'));
    // Office's reading of a Level 0 is Office's own.
    EXPECT_EQ(Lire(c, "Level"), "");
    EXPECT_EQ(Lire(c, "Zero"), "");
    EXPECT_EQ(TailleValeur(c.get(), "Version"), 21u);
    EXPECT_EQ(Lire(c, "Version"), "Excel.Application.12");
    EXPECT_EQ(TailleValeur(c.get(), ""), 0u);
    EXPECT_EQ(TailleCommande(c.get(), ""), 24u);
    EXPECT_EQ(LireValeur(c.get(), "", TailleCommande(c.get(), "")), "%SystemRoot%\\x.exe \"%1\"");
    EXPECT_EQ(TailleCommande(c.get(), "Version"), 0u);
    EXPECT_EQ(TailleValeur(c.get(), "Binaire"), 0u);
    EXPECT_EQ(TailleValeur(c.get(), "Absente"), 0u);
    EXPECT_EQ(LireValeur(c.get(), "Absente", 10), "");
}

TEST_F(Registre, CleNulleEtValeursSansZero) {
    EXPECT_EQ(TailleValeur(nullptr, "x"), 0u);
    EXPECT_EQ(TailleCommande(nullptr, ""), 0u);
    EXPECT_EQ(LireValeur(nullptr, "x", 4), "");
    EXPECT_FALSE(OuvrirCle(HKEY_CURRENT_USER, std::string(kBase) + "\\Absente"));

    Poser("SansZero", REG_SZ, "abcdef");
    Poser("Plein", REG_DWORD, Dword(0x04030201));
    Poser("Gros", REG_SZ, std::string(65536, 'g'));
    const Cle c = OuvrirCle(HKEY_CURRENT_USER, kBase);
    EXPECT_EQ(Lire(c, "SansZero"), "abcdef");
    EXPECT_EQ(Lire(c, "Plein"), "\x01\x02\x03\x04");
    EXPECT_EQ(Lire(c, "Gros"), std::string(65536, 'g'));
    // A count smaller than the value: the read fails rather than cut it.
    EXPECT_EQ(LireValeur(c.get(), "SansZero", 3), "");
}

// Another program deletes the key while it is open here: every read then finds
// nothing, as for a missing value.
TEST_F(Registre, CleEffaceeEntreLOuvertureEtLaLecture) {
    Poser("Version", REG_SZ, std::string("Excel.Application.12") + '\0');
    Poser("", REG_EXPAND_SZ, std::string("%SystemRoot%\\x.exe \"%1\"") + '\0');
    const Cle c = OuvrirCle(HKEY_CURRENT_USER, kBase);
    ASSERT_TRUE(c);
    const DWORD taille = TailleValeur(c.get(), "Version");
    const DWORD commande = TailleCommande(c.get(), "");
    ASSERT_EQ(taille, 21u);
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kBase), ERROR_SUCCESS);
    RegDeleteKeyA(HKEY_CURRENT_USER, kBase);
    EXPECT_EQ(LireValeur(c.get(), "Version", taille), "");
    EXPECT_EQ(LireValeur(c.get(), "", commande), "");
    EXPECT_EQ(TailleValeur(c.get(), "Version"), 0u);
    EXPECT_EQ(TailleCommande(c.get(), ""), 0u);
    EXPECT_FALSE(ValeurExiste(c.get(), "Version"));
    // Grown between the size and the read: not cut to the old size.
    RegCloseKey(cle_);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kBase, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &cle_, nullptr),
              ERROR_SUCCESS);
    Poser("Version", REG_SZ, std::string("Excel.Application.12") + '\0');
    const Cle d = OuvrirCle(HKEY_CURRENT_USER, kBase);
    const DWORD avant = TailleValeur(d.get(), "Version");
    Poser("Version", REG_SZ, std::string(65536, 'v') + '\0');
    EXPECT_EQ(LireValeur(d.get(), "Version", avant), "");
}

TEST_F(Registre, OuvertureRefuseeSansDroitDEcriture) {
    HKEY fermee = nullptr;
    // Unique: a key without a DACL may not be deletable afterwards.
    const std::string chemin = "Software\\VeldorinTests\\Fermee" + std::to_string(GetTickCount());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, chemin.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &fermee, nullptr),
              ERROR_SUCCESS);
    SECURITY_DESCRIPTOR sd;
    ACL acl;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE));
    ASSERT_EQ(RegSetKeySecurity(fermee, DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
    RegCloseKey(fermee);
    EXPECT_FALSE(OuvrirCle(HKEY_CURRENT_USER, chemin));
    EXPECT_TRUE(OuvrirCle(HKEY_CURRENT_USER, kBase));
}

TEST(Executer, ProgrammeIntrouvable) {
    EXPECT_FALSE(veldorin::Executer("C:\\nulle\\part.exe", "part.exe", 0));
    EXPECT_TRUE(veldorin::Executer(CheminSysteme("reg.exe"), "REG QUERY HKCU", 0));
    EXPECT_EQ(CheminSysteme("reg.exe"), SystemRoot() + "\\System32\\reg.exe");
}

}  // namespace
}  // namespace veldorin::test
