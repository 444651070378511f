#include "ui/controles_win.h"

#include <windows.h>
#include <commctrl.h>

#include "system/dll_win.h"

namespace veldorin {

bool ChargerControlesCommuns(DWORD classes) {
    static DWORD chargees = 0;
    if ((chargees & classes) == classes) return true;
    using Fn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const auto init = FonctionSysteme<Fn>(L"comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), classes};
    if (init == nullptr || !init(&icc)) return false;
    chargees |= classes;
    return true;
}

}  // namespace veldorin
