#include <windows.h>

#include "interception/program.h"
#include "interception/script_types.h"
#include "system/hook_command.h"
#include "system/hooks.h"
#include "system/registry.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

constexpr int kMinimiseAvecFocus = 2;

// Created with default security, not inheritable.
Cle CreerCle(const std::string& sousCle) {
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    Cle cle;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, sousCle.c_str(), 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, &sa, cle.put(), nullptr) != ERROR_SUCCESS)
        cle.release();
    return cle;
}

void PoserDefaut(HKEY cle, const std::string& texte) {
    RegSetValueExA(cle, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(texte.c_str()),
                   static_cast<DWORD>(texte.size() + 1));
}

std::string CommandeDuProgramme() {
    char chemin[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, chemin, sizeof chemin);
    const std::string exe(chemin, n < sizeof chemin ? n : 0);
    const size_t sep = exe.find_last_of('\\');
    return CommandeIntercepteur(RepertoireProgramme(), sep == std::string::npos ? exe : exe.substr(sep + 1));
}

[[noreturn]] void EchecInstallation() {
    MessageBoxW(nullptr,
                L"Impossible d'installer car vous n'avez pas exécuté\r\n"
                L"ce fichu programme en tant qu'Administrateur",
                L"Hmm.. ça commence bien!", MB_OK | MB_ICONERROR);
    const std::string liste = CheminListeBlanche();
    if (FileExists(liste)) Supprimer(liste);
    Fermeture();
}

}  // namespace

void ReglerVerbes(const std::string& verbe) {
    const std::string commande = CommandeDuProgramme();
    for (const TypeScript& t : TypesScript) {
        const std::string type(t.nomRegistre);
        {
            const Cle cle = CreerCle(type + "\\Shell\\Warn\\Command");
            if (!cle) EchecInstallation();
            PoserDefaut(cle.get(), commande);
        }
        if (const Cle shell = OuvrirCle(HKEY_CLASSES_ROOT, type + "\\Shell")) PoserDefaut(shell.get(), verbe);
        if (verbe == "Open")
            Executer(CheminSysteme("reg.exe"), "REG DELETE HKCR\\" + type + "\\Shell\\Warn /f", kMinimiseAvecFocus);
    }
}

bool MushiMushi() {
    if (!CreerCle("JSFile\\Shell\\Install")) return false;
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "JSFile\\Shell\\Install");
    return true;
}

void RestaurerEtOublier() {
    ReglerVerbes("Open");
    const std::string liste = CheminListeBlanche();
    if (FileExists(liste)) Supprimer(liste);
    Fermeture();
}

}  // namespace veldorin
