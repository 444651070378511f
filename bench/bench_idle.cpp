// Holds a blocked script's banner in the foreground for 12 s, for run.sh to
// read its CPU time (Wine gives no times of another process, so what this
// program prints itself may read 0). Measures and prints; always exits 0.
#include <windows.h>

#include <cstdio>
#include <string>

#include "banc.h"

namespace {

using namespace banc;

ULONGLONG Temps(HANDLE p) {
    FILETIME c, e, k, u;
    if (!GetProcessTimes(p, &c, &e, &k, &u)) return 0;
    auto v = [](FILETIME f) {
        return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    return v(k) + v(u);  // 100 ns units
}

struct Cherche {
    DWORD pid;
    HWND trouve;
};

BOOL CALLBACK Chercher(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<Cherche*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == c->pid && IsWindowVisible(h)) {
        c->trouve = h;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main() {
    const std::string dossier = "C:\\veldorin-bench\\repos";
    Copier(DossierBanc() + "\\veldorin.exe", dossier + "\\veldorin.exe");
    EcrireFichier(dossier + "\\LISTE-BLANCHE.DAT", "");
    EcrireFichier(dossier + "\\bloque.vbs", "' rien\r\n");

    std::string ligne = "\"" + dossier + "\\veldorin.exe\" " + dossier + "\\bloque.vbs";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        std::printf("veldorin.exe ne démarre pas (%lu)\n", GetLastError());
        return 0;
    }
    Cherche c{pi.dwProcessId, nullptr};
    for (int i = 0; i < 500 && (c.trouve == nullptr || GetForegroundWindow() != c.trouve); ++i) {
        Sleep(20);
        c.trouve = nullptr;
        EnumWindows(Chercher, reinterpret_cast<LPARAM>(&c));
    }
    if (c.trouve == nullptr) {
        std::printf("pas de bandeau\n");
    } else {
        const ULONGLONG avant = Temps(pi.hProcess);
        const ULONGLONG debut = GetTickCount64();
        Sleep(12000);
        const double ecoule = static_cast<double>(GetTickCount64() - debut) / 1000.0;
        const double cpu = static_cast<double>(Temps(pi.hProcess) - avant) / 1e7;
        std::printf(
            "Bandeau au premier plan pendant %.1f s : %.3f s de processeur, soit %.2f %% d'un "
            "coeur "
            "(cible : moins de 2 %%)\n",
            ecoule, cpu, 100.0 * cpu / ecoule);
    }
    TerminateProcess(pi.hProcess, 0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
