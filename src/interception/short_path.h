#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace veldorin {

using ApiChemin = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);

// Calls GetShortPathNameA or GetLongPathNameA, asking again with the size the
// system wants until the answer fits: a buffer the call did not fill is never
// used. "" when the system has no answer.
std::string DemanderChemin(ApiChemin api, std::string_view chemin);

}  // namespace veldorin
