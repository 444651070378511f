// A careless program, for the tests of planted files: each argument ending in
// .dll or .drv is loaded by its bare name, each other one is started as a
// command line without naming the program, so that the system's search order
// picks both.
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const std::string fin = a.size() >= 4 ? a.substr(a.size() - 4) : "";
        if (lstrcmpiA(fin.c_str(), ".dll") == 0 || lstrcmpiA(fin.c_str(), ".drv") == 0) {
            LoadLibraryA(a.c_str());
            continue;
        }
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(nullptr, a.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi))
            continue;
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    return 0;
}
