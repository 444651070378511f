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

// A tool's process with no console of its own and its input and output on
// NUL: nothing it says reaches the console of whoever started this program
// (msiexec's, a deployment's). The NUL handle is the only one it inherits.
Noyau DemarrerMuet(const std::string& application, const std::string& ligne) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    Fichier nul(CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &sa, OPEN_EXISTING, 0, nullptr));
    if (!nul) return Noyau();
    HANDLE herites[] = {nul.get()};
    SIZE_T taille = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &taille);
    std::vector<char> octets(taille);
    auto* liste = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(octets.data());
    if (!InitializeProcThreadAttributeList(liste, 1, 0, &taille)) return Noyau();
    const ListeAttributs attributs(liste);
    STARTUPINFOEXA si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.StartupInfo.wShowWindow = SW_HIDE;
    si.StartupInfo.hStdInput = si.StartupInfo.hStdOutput = si.StartupInfo.hStdError = nul.get();
    DWORD options = CREATE_NO_WINDOW;
    if (UpdateProcThreadAttribute(attributs.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, herites,
                                  sizeof herites, nullptr, nullptr)) {
        si.lpAttributeList = attributs.get();
        options |= EXTENDED_STARTUPINFO_PRESENT;
    }
    PROCESS_INFORMATION pi{};
    std::vector<char> mutable_ligne(ligne.begin(), ligne.end());
    mutable_ligne.push_back('\0');
    const BOOL cree = CreateProcessA(application.c_str(), mutable_ligne.data(), nullptr, nullptr,
                                     TRUE, options, nullptr, nullptr, &si.StartupInfo, &pi);
    if (!cree) return Noyau();
    Noyau fil(pi.hThread);
    return Noyau(pi.hProcess);
}

}  // namespace

bool Executer(const std::string& application, const std::string& ligne, int style) {
    return static_cast<bool>(Demarrer(application, ligne, style));
}

bool ExecuterEtAttendre(const std::string& application, const std::string& ligne, int, DWORD ms) {
    const Noyau processus = DemarrerMuet(application, ligne);
    if (!processus) return false;
    WaitForSingleObject(processus.get(), ms);
    return true;
}

}  // namespace veldorin
