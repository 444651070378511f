#include "system/lecteur_registre_win.h"

#include <windows.h>

#include "system/win_handles_win.h"

namespace veldorin {
namespace {

Cle OuvrirDans(HKEY racine, const std::string& cle, REGSAM vue) {
    Cle c;
    if (RegOpenKeyExA(racine, cle.c_str(), 0, KEY_READ | vue, c.put()) != ERROR_SUCCESS)
        c.release();
    return c;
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

}  // namespace

std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue) {
    return LireDans(racine, cle, nom, vue);
}

}  // namespace veldorin
