// Starting this program again with administrator rights, and telling whose
// account the process runs under.
#pragma once

#include <windows.h>

#include <optional>

namespace veldorin {

// Starts this program again, without argument, through the elevation prompt
// ("runas"). ERROR_SUCCESS once the new process has started; else the error:
// ERROR_CANCELLED when the user refused the prompt. The prompt belongs to
// `fenetre`.
DWORD RelancerEnAdministrateur(HWND fenetre);

// Whether the two processes run under the same account (the user of their
// tokens). Nothing when either token cannot be read.
std::optional<bool> MemeUtilisateur(HANDLE processus, HANDLE autre);

// Whether this process runs under another account than the desktop's shell:
// an elevation with an administrator's password. Nothing when there is no
// shell window, or its process cannot be asked.
std::optional<bool> AutreCompteQueLeBureau();

}  // namespace veldorin
