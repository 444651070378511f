// Another program's window dressed as the banner: the banner's class name,
// always on top, brought to the front. Leaves "<its own path>.ran" once the
// system gave it the foreground, then stays up for a minute at most.
#include <windows.h>

#include "interception/elements_splash.h"
#include "texts/texts.h"
#include "trace.h"

int main() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = VELDORIN_CLASSE_SPLASH;
    if (!RegisterClassW(&wc)) return 1;
    HWND h = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, VELDORIN_CLASSE_SPLASH,
                             veldorin::kTitreBandeau, WS_POPUP | WS_VISIBLE, 40, 40, 320, 160,
                             nullptr, nullptr, wc.hInstance, nullptr);
    if (h == nullptr) return 1;
    if (SetForegroundWindow(h)) LaisserTrace(nullptr);
    SetTimer(h, 1, 60000, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER) break;
        DispatchMessageW(&m);
    }
    return 0;
}
