#include "system/redirection.h"

#include <windows.h>

#include "system/dll_win.h"
#include "system/systeme_win.h"

namespace veldorin {
namespace {

// Absent from the oldest 32-bit systems, which need neither.
template <typename Fn>
Fn DeKernel32(const char* nom) {
    return Fonction<Fn>(GetModuleHandleW(L"kernel32.dll"), nom);
}

}  // namespace

VueNative::VueNative() {
    if (!Wow64()) return;
    static const auto couper = DeKernel32<BOOL(WINAPI*)(PVOID*)>("Wow64DisableWow64FsRedirection");
    coupee_ = couper != nullptr && couper(&ancien_);
}

VueNative::~VueNative() {
    if (!coupee_) return;
    static const auto retablir = DeKernel32<BOOL(WINAPI*)(PVOID)>("Wow64RevertWow64FsRedirection");
    if (retablir != nullptr) retablir(ancien_);
}

}  // namespace veldorin
