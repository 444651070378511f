// A function's static under the program's own guard (system/statiques_win.cpp,
// linked into these tests too): made once however many threads ask at once,
// and made again after a first making that stopped half way.
#include <windows.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <stdexcept>

#include "system/win_handles_win.h"

namespace veldorin {
namespace {

std::atomic<int> lentesFaites{0};

// Long to make: the other threads come while it is being made.
struct Lente {
    Lente() {
        ++lentesFaites;
        Sleep(100);
        valeur = 42;
    }
    int valeur = 0;
};

Lente& LenteUnique() {
    static Lente l;
    return l;
}

DWORD WINAPI Demander(void* vu) {
    *static_cast<int*>(vu) = LenteUnique().valeur;
    return 0;
}

TEST(Statiques, FaiteUneFoisPourTousLesFils) {
    constexpr int kFils = 8;
    std::array<int, kFils> vus{};
    std::array<Noyau, kFils> fils;
    std::array<HANDLE, kFils> attentes{};
    for (int i = 0; i < kFils; ++i) {
        fils[i].reset(CreateThread(nullptr, 0, Demander, &vus[i], 0, nullptr));
        ASSERT_TRUE(fils[i]);
        attentes[i] = fils[i].get();
    }
    ASSERT_EQ(WaitForMultipleObjects(kFils, attentes.data(), TRUE, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(lentesFaites, 1);
    for (int i = 0; i < kFils; ++i) EXPECT_EQ(vus[i], 42) << "fil " << i;
}

int essais = 0;

struct Capricieuse {
    Capricieuse() {
        if (++essais == 1) throw std::runtime_error("premier essai");
    }
};

Capricieuse& CapricieuseUnique() {
    static Capricieuse c;
    return c;
}

TEST(Statiques, RefaiteApresUnEchec) {
    EXPECT_THROW(CapricieuseUnique(), std::runtime_error);
    Capricieuse& premiere = CapricieuseUnique();
    EXPECT_EQ(&CapricieuseUnique(), &premiere);
    EXPECT_EQ(essais, 2);
}

}  // namespace
}  // namespace veldorin
