// Starting this program again with administrator rights, and telling whose
// account the process runs under.
#pragma once

#include <windows.h>

#include <optional>

#include "system/compte_bureau.h"

namespace veldorin {

// Starts this program again, without argument, through the elevation prompt
// ("runas"). ERROR_SUCCESS once the new process has started; else the error:
// ERROR_CANCELLED when the user refused the prompt. The prompt belongs to
// `fenetre`.
DWORD RelancerEnAdministrateur(HWND fenetre);

// Whether the two processes run under the same account (the user of their
// tokens). Nothing when either token cannot be read.
std::optional<bool> MemeUtilisateur(HANDLE processus, HANDLE autre);

// What the system says of this process's account and of the desktop's: the
// shell's process's user from the session service (its token does not open
// for another account), and the session's logged-on user.
ComptesVus ComptesDuBureau();
// Whether this process runs under the desktop's account, or another one (an
// elevation with an administrator's password), or that cannot be told.
CompteBureau CompteFaceAuBureau();

}  // namespace veldorin
