// The registry, read in one place. Keys open for reading only unless the
// caller asks for more; a value comes back as read, type and bytes
// (system/valeur_registre.h), or as nothing.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "system/valeur_registre.h"
#include "system/win_handles_win.h"

namespace veldorin {

// Opened for reading only: what a user may do under the machine's keys
// without administrator rights. `vue` picks a registry view
// (KEY_WOW64_64KEY, ...) on a 64-bit system. Empty when it does not open;
// `erreur` then says why (ERROR_FILE_NOT_FOUND: the key is missing).
Cle OuvrirCle(HKEY racine, const std::string& sousCle, REGSAM vue = 0, LONG* erreur = nullptr);

// Opened with every right on purpose: the open fails for a user who may not
// change the key, even when only reading follows, and callers take that
// failure as the user's lack of rights over it.
Cle OuvrirCleTousDroits(HKEY racine, const std::string& sousCle, REGSAM vue = 0);

// Opened to set or delete its values only; `erreur` as for OuvrirCle.
Cle OuvrirCleValeurs(HKEY racine, const std::string& sousCle, LONG* erreur = nullptr);

// One value of an open key, type and bytes. Nothing when the key is empty or
// the value absent or unreadable; `erreur` then says which
// (ERROR_FILE_NOT_FOUND: absent).
std::optional<ValeurRegistre> LireValeur(HKEY cle, const std::string& nom, LONG* erreur = nullptr);

// The same, from the key opened for reading only in that view.
std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue = 0);

// One value read by the wide functions, for a text the ANSI code page may not
// hold: its type and its bytes exactly (UTF-16LE texts), to be written back
// unchanged, read again when it grows meanwhile. Nothing when absent or
// unreadable; `erreur` then says which.
struct ValeurLarge {
    DWORD type = 0;
    std::string octets;
};
std::optional<ValeurLarge> LireValeurLarge(HKEY cle, const wchar_t* nom, LONG* erreur = nullptr);
// REG_SZ or REG_EXPAND_SZ of that value: its text up to the first zero.
std::optional<std::wstring> TexteLargeDe(const ValeurLarge& valeur);

// True when the value exists, whatever its type.
bool ValeurExiste(HKEY cle, const std::string& nom);

// The names of the key's subkeys, opened for reading only; none when it does
// not open.
std::vector<std::string> SousCles(HKEY racine, const std::string& cle, REGSAM vue = 0);

}  // namespace veldorin
