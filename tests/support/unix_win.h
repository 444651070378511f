// The Unix side of a Wine test's files: under Wine a file's DACL comes from
// its mode bits (777 grants Everyone every right, 755 only reading). Plain
// Win32, no test framework, so that a benchmark can use it too.
#pragma once

#include <windows.h>

#include <string>

namespace veldorin::test {

// A UTF-8 text, wide.
inline std::wstring LargeUnix(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring large(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, large.data(), n);
    large.resize(large.size() - 1);
    return large;
}

// Where Wine keeps a Windows path (UTF-8) on the Unix side; "" outside Wine.
inline std::string CheminUnix(const std::string& chemin) {
    using Fn = char*(CDECL*)(LPCWSTR);
    const auto unix = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix == nullptr) return {};
    char* c = unix(LargeUnix(chemin).c_str());
    if (c == nullptr) return {};
    std::string s = c;
    HeapFree(GetProcessHeap(), 0, c);
    return s;
}

// A text in the Unix shell's single quotes.
inline std::string GuillemetsUnix(const std::string& s) {
    std::string r = "'";
    for (const char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Runs a shell command (UTF-8) on the Unix side. Wine gives no handle to wait on for
// a Unix process: the command leaves a mark in `dossier` when it is done.
inline bool CommandeUnix(const std::string& dossier, const std::string& commande) {
    const std::wstring marque = LargeUnix(dossier + "\\unix-fait");
    DeleteFileW(marque.c_str());
    std::wstring ligne = LargeUnix("Z:\\bin\\sh -c \"" + commande + " && echo fait > " +
                                   GuillemetsUnix(CheminUnix(dossier + "\\unix-fait")) + "\"");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\sh", ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int i = 0; i < 1000; ++i) {
        if (GetFileAttributesW(marque.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(10);
    }
    return false;
}

// chmod on the Unix side of each path.
inline bool ModeUnix(const std::string& dossier, const std::string& mode,
                     const std::string& chemin) {
    const std::string unix = CheminUnix(chemin);
    return !unix.empty() && CommandeUnix(dossier, "chmod " + mode + " " + GuillemetsUnix(unix));
}

}  // namespace veldorin::test
