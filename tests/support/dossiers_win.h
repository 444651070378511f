// Folder and file helpers shared by the Wine tests and the benchmarks: plain
// Win32, no test framework, so that a benchmark can use them too.
#pragma once

#include <windows.h>

#include <string>

namespace veldorin::test {

inline std::string Dossier(const std::string& chemin) {
    return chemin.substr(0, chemin.find_last_of('\\'));
}

// Every folder along an absolute path, from the drive's root down.
inline void CreerDossiers(const std::string& chemin) {
    for (size_t i = 3; i <= chemin.size(); ++i)
        if (i == chemin.size() || chemin[i] == '\\')
            CreateDirectoryA(chemin.substr(0, i).c_str(), nullptr);
}

// Deletes what the folder holds, read-only files included; the folder stays.
inline void ViderDossier(const std::string& dossier) {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dossier + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::string nom = d.cFileName;
        if (nom == "." || nom == "..") continue;
        const std::string chemin = dossier + "\\" + nom;
        SetFileAttributesA(chemin.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ViderDossier(chemin);
            RemoveDirectoryA(chemin.c_str());
        } else {
            DeleteFileA(chemin.c_str());
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

// Writes the bytes whole, creating the folders on the way.
inline bool EcrireOctets(const std::string& chemin, const std::string& octets) {
    CreerDossiers(Dossier(chemin));
    HANDLE f = CreateFileA(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD ecrit = 0;
    const bool ok =
        WriteFile(f, octets.data(), static_cast<DWORD>(octets.size()), &ecrit, nullptr) &&
        ecrit == octets.size();
    CloseHandle(f);
    return ok;
}

}  // namespace veldorin::test
