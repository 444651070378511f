// Starting other programs.
#pragma once

#include <windows.h>

#include <string>

namespace veldorin {

// Starts `application` (a full path) with the given command line and window
// style, without waiting. False when it could not be started.
bool Executer(const std::string& application, const std::string& ligne, int style);
// A command-line tool (reg): started with no console and its output on NUL,
// so that none of it reaches a console this program was started from; then
// waits for it to end, at most `ms` milliseconds. It never shows a window,
// whatever `style` says.
bool ExecuterEtAttendre(const std::string& application, const std::string& ligne, int style,
                        DWORD ms);

}  // namespace veldorin
