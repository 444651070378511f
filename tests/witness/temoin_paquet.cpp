// Stands in for veldorin.exe inside test packages, doing with the whitelist what
// the program's installation switches do: "/installer" makes the list beside
// itself when there is none, "/desinstaller" deletes it ("/desinstaller
// /garder-liste" keeps it). Every start appends its command text to
// C:\veldorin-tests\paquet\journal.txt; a start whose command text is the whole
// content of C:\veldorin-tests\paquet\echec.txt fails with exit code 1 and does
// nothing else.
#include <windows.h>

#include <string>

namespace {

constexpr char kDossier[] = "C:\\veldorin-tests\\paquet";

std::string Lire(const std::string& chemin) {
    HANDLE f = CreateFileA(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    char tampon[512];
    DWORD n = 0;
    ReadFile(f, tampon, sizeof tampon, &n, nullptr);
    CloseHandle(f);
    return std::string(tampon, n);
}

void Noter(const std::string& ligne) {
    CreateDirectoryA("C:\\veldorin-tests", nullptr);
    CreateDirectoryA(kDossier, nullptr);
    HANDLE f = CreateFileA((std::string(kDossier) + "\\journal.txt").c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    const std::string texte = ligne + "\r\n";
    DWORD ecrit = 0;
    WriteFile(f, texte.data(), static_cast<DWORD>(texte.size()), &ecrit, nullptr);
    CloseHandle(f);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR texteCommande, int) {
    const std::string commande = texteCommande;
    Noter(commande);
    const std::string echec = Lire(std::string(kDossier) + "\\echec.txt");
    if (!echec.empty() && echec == commande) return 1;

    char exe[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const std::string chemin(exe, n);
    const std::string liste = chemin.substr(0, chemin.find_last_of('\\')) + "\\LISTE-BLANCHE.DAT";
    if (commande == "/installer") {
        HANDLE f = CreateFileA(liste.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    } else if (commande == "/desinstaller") {
        DeleteFileA(liste.c_str());
    }
    return 0;
}
