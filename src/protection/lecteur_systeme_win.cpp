#include "protection/lecteur_systeme_win.h"

#include <windows.h>

#include "system/hooks.h"
#include "system/lecteur_registre_win.h"
#include "system/systeme_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

HKEY RacineDe(Racine racine) {
    return racine == Racine::Utilisateur ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

Cle Ouvrir(Racine racine, const std::string& cle) {
    Cle c;
    if (RegOpenKeyExA(RacineDe(racine), cle.c_str(), 0, KEY_READ, c.put()) != ERROR_SUCCESS)
        c.release();
    return c;
}

std::optional<ValeurRegistre> Lire(Racine racine, const std::string& cle, const std::string& nom) {
    return LireValeurRegistre(RacineDe(racine), cle, nom);
}

bool Existe(Racine racine, const std::string& cle) {
    return static_cast<bool>(Ouvrir(racine, cle));
}

std::vector<std::string> SousCles(Racine racine, const std::string& cle) {
    std::vector<std::string> noms;
    const Cle c = Ouvrir(racine, cle);
    if (!c) return noms;
    // Key names are at most 255 characters.
    char nom[256];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof nom;
        const LONG r = RegEnumKeyExA(c.get(), i, nom, &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS) break;
        noms.emplace_back(nom, n);
    }
    return noms;
}

std::optional<std::string> Variable(const std::string& nom) {
    std::string v(MAX_PATH, '\0');
    DWORD n = GetEnvironmentVariableA(nom.c_str(), v.data(), static_cast<DWORD>(v.size()));
    if (n > v.size()) {
        v.resize(n);
        n = GetEnvironmentVariableA(nom.c_str(), v.data(), static_cast<DWORD>(v.size()));
    }
    if (n == 0 || n >= v.size()) return std::nullopt;
    v.resize(n);
    return v;
}

}  // namespace

LecteurRegistre LecteurDuSysteme() {
    return LecteurRegistre{Lire, Existe, SousCles, Variable};
}

IdentiteProgramme CeProgramme() {
    return {CheminProgramme(), CommandeDuProgramme()};
}

}  // namespace veldorin
