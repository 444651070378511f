// The prefix's desktop, brought up once before the suites start side by side:
// a window made now shows on it and takes the foreground.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace veldorin::test {
namespace {

TEST(Bureau, UneFenetreSAfficheEtPassePremierPlan) {
    HWND h =
        CreateWindowExW(0, L"STATIC", L"veldorin-bureau", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                        100, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(Attendre(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return IsWindowVisible(h) && AuPremierPlan(h);
        },
        60000))
        << "the desktop does not take windows";
    DestroyWindow(h);
}

}  // namespace
}  // namespace veldorin::test
