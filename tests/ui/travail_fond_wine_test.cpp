// Work begun before its window exists: the window hears of its end exactly
// once, whether it gets its address before or after the end, and not at all
// when the result was taken straight away.
#include <windows.h>
#include <gtest/gtest.h>

#include "ui/travail_fond_win.h"

namespace veldorin::test {
namespace {

constexpr UINT kFini = WM_APP + 7;

// A message-only window of this thread that counts kFini.
struct Ecoute {
    Ecoute() {
        WNDCLASSW c{};
        c.lpfnWndProc = Proc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"VeldorinTestTravailFond";
        RegisterClassW(&c);
        hwnd = CreateWindowExW(0, c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               c.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&recus));
    }
    ~Ecoute() { DestroyWindow(hwnd); }
    // Every message of the thread for that long.
    void Pomper(DWORD ms) {
        const DWORD debut = GetTickCount();
        while (GetTickCount() - debut < ms) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(5);
        }
    }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == kFini) ++*reinterpret_cast<int*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        return DefWindowProcW(h, msg, wp, lp);
    }
    HWND hwnd = nullptr;
    int recus = 0;
};

TEST(TravailFond, UnSeulMessageQuelQueSoitLeMomentDeLAdresse) {
    enum class Moment { AvantLaFin, ApresLaFin, Jamais };
    for (const Moment moment : {Moment::AvantLaFin, Moment::ApresLaFin, Moment::Jamais}) {
        SCOPED_TRACE(static_cast<int>(moment));
        Ecoute ecoute;
        ASSERT_NE(ecoute.hwnd, nullptr);
        HANDLE feu = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        TravailDeFond<int> travail;
        ASSERT_TRUE(travail.Lancer(nullptr, kFini, [feu] {
            WaitForSingleObject(feu, 5000);
            return 42;
        }));
        EXPECT_FALSE(travail.Fini());
        if (moment == Moment::AvantLaFin) travail.Adresser(ecoute.hwnd);
        SetEvent(feu);
        for (int i = 0; i < 500 && !travail.Fini(); ++i) Sleep(2);
        ASSERT_TRUE(travail.Fini());
        if (moment == Moment::ApresLaFin) travail.Adresser(ecoute.hwnd);
        if (moment == Moment::Jamais) {
            // Taken at once, as the window does before it first shows.
            EXPECT_EQ(travail.Recevoir(), 42);
            EXPECT_FALSE(travail.Fini());
        }
        ecoute.Pomper(150);
        EXPECT_EQ(ecoute.recus, moment == Moment::Jamais ? 0 : 1);
        if (moment != Moment::Jamais) EXPECT_EQ(travail.Recevoir(), 42);
        CloseHandle(feu);
    }
}

}  // namespace
}  // namespace veldorin::test
