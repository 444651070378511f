#include "system/process_win.h"

#include <vector>

#include "system/win_handles_win.h"

namespace veldorin {
namespace {

Noyau Demarrer(const std::string& application, const std::string& ligne, int style) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(style);
    PROCESS_INFORMATION pi{};
    std::vector<char> mutable_ligne(ligne.begin(), ligne.end());
    mutable_ligne.push_back('\0');
    if (!CreateProcessA(application.c_str(), mutable_ligne.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &si, &pi))
        return Noyau();
    Noyau fil(pi.hThread);
    return Noyau(pi.hProcess);
}

}  // namespace

bool Executer(const std::string& application, const std::string& ligne, int style) {
    return static_cast<bool>(Demarrer(application, ligne, style));
}

bool ExecuterEtAttendre(const std::string& application, const std::string& ligne, int style,
                        DWORD ms) {
    const Noyau processus = Demarrer(application, ligne, style);
    if (!processus) return false;
    WaitForSingleObject(processus.get(), ms);
    return true;
}

}  // namespace veldorin
