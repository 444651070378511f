#include "system/lecteur_registre_win.h"

#include <windows.h>

#include "system/hooks.h"
#include "system/systeme_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

HKEY RacineDe(Racine racine) {
    return racine == Racine::Utilisateur ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

Cle OuvrirDans(HKEY racine, const std::string& cle, REGSAM vue) {
    Cle c;
    if (RegOpenKeyExA(racine, cle.c_str(), 0, KEY_READ | vue, c.put()) != ERROR_SUCCESS)
        c.release();
    return c;
}

Cle Ouvrir(Racine racine, const std::string& cle) {
    return OuvrirDans(RacineDe(racine), cle, 0);
}

std::optional<ValeurRegistre> LireDans(HKEY racine, const std::string& cle, const std::string& nom,
                                       REGSAM vue) {
    const Cle c = OuvrirDans(racine, cle, vue);
    if (!c) return std::nullopt;
    // A value may grow between the two reads: asked again with the new size.
    for (int essai = 0; essai < 4; ++essai) {
        DWORD type = 0, taille = 0;
        if (RegQueryValueExA(c.get(), nom.c_str(), nullptr, &type, nullptr, &taille) !=
            ERROR_SUCCESS)
            return std::nullopt;
        std::string octets(taille, '\0');
        const LONG r = RegQueryValueExA(c.get(), nom.c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(octets.data()), &taille);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS) return std::nullopt;
        octets.resize(taille);
        return ValeurRegistre{static_cast<TypeValeur>(type), std::move(octets)};
    }
    return std::nullopt;
}

std::optional<ValeurRegistre> Lire(Racine racine, const std::string& cle, const std::string& nom) {
    return LireDans(RacineDe(racine), cle, nom, 0);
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

std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue) {
    return LireDans(racine, cle, nom, vue);
}

}  // namespace veldorin
