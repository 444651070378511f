#include "ui/controles_win.h"

#include <windows.h>
#include <commctrl.h>

#include "resources/resource_ids.h"
#include "system/dll_win.h"
#include "system/unique_handle.h"

namespace veldorin {
namespace {

struct ContexteTraits {  // CreateActCtxW
    using Type = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ReleaseActCtx(h); }
};
using Contexte = UniqueHandle<ContexteTraits>;

}  // namespace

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

bool ActiverStylesVisuels(HINSTANCE instance) {
    static const bool active = [instance] {
        wchar_t module[MAX_PATH] = {};
        const DWORD n = GetModuleFileNameW(instance, module, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return false;
        ACTCTXW ac{};
        ac.cbSize = sizeof ac;
        ac.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        ac.lpSource = module;
        ac.hModule = instance;
        ac.lpResourceName = MAKEINTRESOURCEW(IDR_MANIFESTE_CONTROLES);
        const Contexte contexte(CreateActCtxW(&ac));
        ULONG_PTR jeton = 0;
        // Never taken back: the thread's stack holds the context from now on,
        // and ours may go.
        return contexte && ActivateActCtx(contexte.get(), &jeton) != FALSE;
    }();
    return active;
}

void ChargerMelangeDuTheme() {
    // The theme DLL draws the styled controls through this one, which it
    // loads by bare name on its first paint, from a search that begins with
    // the program's folder: loaded from the system folder first.
    static const Bibliotheque msimg32 = ChargerSysteme(L"msimg32.dll");
}

}  // namespace veldorin
