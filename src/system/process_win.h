// Starting other programs.
#pragma once

#include <windows.h>

#include <string>

namespace veldorin {

// Starts `application` (a full path) with the given command line and window
// style, without waiting. False when it could not be started.
bool Executer(const std::string& application, const std::string& ligne, int style);
// The same, then waits for the process to end, at most `ms` milliseconds.
bool ExecuterEtAttendre(const std::string& application, const std::string& ligne, int style,
                        DWORD ms);

}  // namespace veldorin
