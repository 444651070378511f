// Where the system and the program are.
#pragma once

#include <windows.h>

#include <string>

namespace veldorin {

// True for this 32-bit program on a 64-bit Windows: the system's own programs
// are then the ones under Sysnative, and HKLM\Software has two views.
bool Wow64();

// The Windows directory: the SystemRoot variable, or the system's own answer
// when the variable is missing.
std::string SystemRoot();

// SystemRoot + "\System32\" + name.
std::string CheminSysteme(const std::string& nom);

// Full path of the running executable, "" when the system cannot say.
std::string CheminProgramme();
// The same in full, for the W functions: not limited to the ANSI code page.
std::wstring CheminProgrammeLarge();
// Its directory, without a trailing separator.
std::string RepertoireProgramme();
// The full path of another process's image (a handle with
// PROCESS_QUERY_LIMITED_INFORMATION); "" when it cannot be asked.
std::wstring ImageDuProcessus(HANDLE processus);

}  // namespace veldorin
