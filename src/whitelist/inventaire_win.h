// The inventory key, HKLM\Software\VELDORIN in the 64-bit view: what a fleet's
// tools (a hardware inventory, a detection script) read of this installation
// without starting the program. It follows the whitelist file as the program
// saves it; a hand edit shows as a hash that no longer matches the file.
#pragma once

namespace veldorin {

inline constexpr wchar_t kCleInventaire[] = L"Software\\VELDORIN";
inline constexpr wchar_t kValeurVersion[] = L"Version";                // REG_SZ "1.0.0"
inline constexpr wchar_t kValeurDossier[] = L"DossierInstallation";    // REG_SZ, no final '\'
inline constexpr wchar_t kValeurEntreesLocales[] = L"EntreesLocales";  // REG_DWORD
inline constexpr wchar_t kValeurSha256Liste[] = L"Sha256Liste";        // REG_SZ, 64 hex digits

// The key made for this copy of the program, at its installation. The list's
// two values go when the list cannot be read. False when the key could not
// be written.
bool EcrireInventaire();
// After a save of the whitelist: the list's values again, only when the key
// is this copy's (a portable copy elsewhere leaves the installed one's alone).
void ActualiserInventaire();
// At the removal: the key goes when it is this copy's.
void RetirerInventaire();

}  // namespace veldorin
