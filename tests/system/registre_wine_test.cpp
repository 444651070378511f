// The registry helpers against Wine's real registry.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/harness.h"
#include "system/registre_win.h"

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
    HKEY cle_ = nullptr;
};

std::string Dword(DWORD v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// The bytes written; a text comes back through the ANSI calls with a final
// zero whether it was written with one or not.
bool Memes(const ValeurRegistre& lue, DWORD type, const std::string& octets) {
    const bool texte = type == REG_SZ || type == REG_EXPAND_SZ;
    return lue.octets == octets ||
           (texte && !octets.ends_with('\0') && lue.octets == octets + '\0');
}

// Every value comes back as it was written, whatever its type, its size or
// its final zero: what it means is the reader's to say.
TEST_F(Registre, ValeursTellesQuEcrites) {
    struct Cas {
        const char* nom;
        DWORD type;
        std::string octets;
    } const cas[] = {
        {"VBAWarnings", REG_DWORD, Dword(4)},
        {"Zero", REG_DWORD, Dword(0)},
        {"Version", REG_SZ, std::string("Excel.Application.12") + '\0'},
        {"", REG_EXPAND_SZ, std::string("%SystemRoot%\\x.exe \"%1\"") + '\0'},
        {"SansZero", REG_SZ, "abcdef"},
        {"Binaire", REG_BINARY, std::string("a\0c", 3)},
        {"Vide", REG_SZ, ""},
        {"Gros", REG_SZ, std::string(65536, 'g')},
        {"Inconnu", 0x1234, "xyz"},
    };
    for (const Cas& c : cas) Poser(c.nom, c.type, c.octets);

    for (const Cle& cle :
         {OuvrirCle(HKEY_CURRENT_USER, kBase), OuvrirCleTousDroits(HKEY_CURRENT_USER, kBase)}) {
        ASSERT_TRUE(cle);
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            const auto lue = LireValeur(cle.get(), c.nom);
            ASSERT_TRUE(lue.has_value());
            EXPECT_EQ(static_cast<DWORD>(lue->type), c.type);
            EXPECT_TRUE(Memes(*lue, c.type, c.octets)) << lue->octets.size();
            EXPECT_TRUE(ValeurExiste(cle.get(), c.nom));
            const auto ouverte = LireValeurRegistre(HKEY_CURRENT_USER, kBase, c.nom);
            ASSERT_TRUE(ouverte.has_value());
            EXPECT_TRUE(Memes(*ouverte, c.type, c.octets)) << ouverte->octets.size();
        }
    }
}

// Nothing, and why, for what is not there.
TEST_F(Registre, AbsentOuIllisible) {
    const Cle cle = OuvrirCle(HKEY_CURRENT_USER, kBase);
    LONG erreur = ERROR_SUCCESS;
    EXPECT_FALSE(LireValeur(cle.get(), "Absente", &erreur));
    EXPECT_EQ(erreur, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(ValeurExiste(cle.get(), "Absente"));
    erreur = ERROR_SUCCESS;
    EXPECT_FALSE(LireValeur(nullptr, "x", &erreur));
    EXPECT_NE(erreur, ERROR_SUCCESS);
    EXPECT_NE(erreur, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(ValeurExiste(nullptr, "x"));
    EXPECT_FALSE(OuvrirCle(HKEY_CURRENT_USER, std::string(kBase) + "\\Absente"));
    EXPECT_FALSE(LireValeurRegistre(HKEY_CURRENT_USER, std::string(kBase) + "\\Absente", ""));
    EXPECT_TRUE(SousCles(HKEY_CURRENT_USER, std::string(kBase) + "\\Absente").empty());
}

TEST_F(Registre, SousClesDansLOrdreDuSysteme) {
    const std::string longue(255, 'n');  // the longest a key's name may be
    for (const std::string& nom : {std::string("b"), std::string("a"), longue}) {
        HKEY sous = nullptr;
        ASSERT_EQ(RegCreateKeyExA(cle_, nom.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sous,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(sous);
    }
    EXPECT_EQ(SousCles(HKEY_CURRENT_USER, kBase), (std::vector<std::string>{"a", "b", longue}));
}

// Another program deletes the key while it is open here: every read then finds
// nothing, as for a missing value.
TEST_F(Registre, CleEffaceeEntreLOuvertureEtLaLecture) {
    Poser("Version", REG_SZ, std::string("Excel.Application.12") + '\0');
    const Cle c = OuvrirCle(HKEY_CURRENT_USER, kBase);
    ASSERT_TRUE(LireValeur(c.get(), "Version"));
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kBase), ERROR_SUCCESS);
    RegDeleteKeyA(HKEY_CURRENT_USER, kBase);
    EXPECT_FALSE(LireValeur(c.get(), "Version"));
    EXPECT_FALSE(ValeurExiste(c.get(), "Version"));
}

// Another program rewrites the value, short then long, while it is read here:
// each read gives one of the two whole, never one cut to the size asked first.
TEST_F(Registre, ValeurQuiGranditPendantLaLecture) {
    const std::string court = std::string(8, 'c') + '\0';
    const std::string longue = std::string(20000, 'l') + '\0';
    Poser("Version", REG_SZ, court);
    std::atomic<bool> fini{false};
    std::thread ecrivain([&] {
        HKEY cle = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, kBase, 0, KEY_SET_VALUE, &cle);
        for (bool grand = true; !fini; grand = !grand) {
            const std::string& v = grand ? longue : court;
            RegSetValueExA(cle, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(v.data()),
                           static_cast<DWORD>(v.size()));
        }
        RegCloseKey(cle);
    });
    const Cle c = OuvrirCle(HKEY_CURRENT_USER, kBase);
    int lues = 0, courtes = 0, longues = 0;
    for (int i = 0; i < 3000; ++i) {
        const auto v = LireValeur(c.get(), "Version");
        if (!v) continue;
        ++lues;
        courtes += v->octets == court;
        longues += v->octets == longue;
    }
    fini = true;
    ecrivain.join();
    EXPECT_EQ(courtes + longues, lues) << "a value cut to an earlier size";
    EXPECT_GT(courtes, 0);
    EXPECT_GT(longues, 0);
    // Asked again once it grew: hardly ever given up.
    EXPECT_GT(lues, 2990);
}

// Reads open for reading only: a user granted only that reads the key; the
// open with every right is refused to him, and to one granted nothing.
TEST_F(Registre, OuverturesSelonLesDroits) {
    const std::string lecture = std::string(kBase) + "\\Lecture";
    const std::string fermee = std::string(kBase) + "\\Fermee";
    {
        HKEY sous = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, lecture.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &sous, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(sous, "Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\0\0\0\0"), 4);
        HKEY enfant = nullptr;
        RegCreateKeyExA(sous, "Enfant", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &enfant, nullptr);
        RegCloseKey(enfant);
        RegCloseKey(sous);
    }
    const CleVerrouillee lectureSeule(HKEY_CURRENT_USER, lecture, KEY_READ);
    const CleVerrouillee rien(HKEY_CURRENT_USER, fermee);

    EXPECT_TRUE(OuvrirCle(HKEY_CURRENT_USER, lecture));
    EXPECT_FALSE(OuvrirCleTousDroits(HKEY_CURRENT_USER, lecture));
    const auto enabled = LireValeurRegistre(HKEY_CURRENT_USER, lecture, "Enabled");
    ASSERT_TRUE(enabled);
    EXPECT_EQ(enabled->octets, Dword(0));
    EXPECT_EQ(SousCles(HKEY_CURRENT_USER, lecture), std::vector<std::string>{"Enfant"});

    EXPECT_FALSE(OuvrirCle(HKEY_CURRENT_USER, fermee));
    EXPECT_FALSE(OuvrirCleTousDroits(HKEY_CURRENT_USER, fermee));
    EXPECT_FALSE(LireValeurRegistre(HKEY_CURRENT_USER, fermee, ""));

    EXPECT_TRUE(OuvrirCleTousDroits(HKEY_CURRENT_USER, kBase));
}

}  // namespace
}  // namespace veldorin::test
