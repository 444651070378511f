/*
 * Connects the resolver to the running Windows: its registry and environment lookups become plain
 * functions bundled in a LecteurRegistre, which a simulated reader can replace.
 */
#include "protection/lecteur_systeme_win.h"

#include <windows.h>

#include "system/hooks.h"
#include "system/registre_win.h"
#include "system/systeme_win.h"

namespace veldorin {
namespace {

HKEY RacineDe(Racine racine) {
    return racine == Racine::Utilisateur ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

std::optional<ValeurRegistre> Lire(Racine racine, const std::string& cle, const std::string& nom) {
    return LireValeurRegistre(RacineDe(racine), cle, nom);
}

bool Existe(Racine racine, const std::string& cle) {
    return static_cast<bool>(OuvrirCle(RacineDe(racine), cle));
}

std::vector<std::string> SousClesDe(Racine racine, const std::string& cle) {
    return SousCles(RacineDe(racine), cle);
}

std::optional<std::string> Variable(const std::string& nom) {
    std::string v(MAX_PATH, '\0');
    DWORD n = GetEnvironmentVariableA(nom.c_str(), v.data(), static_cast<DWORD>(v.size()));
    // Too small a buffer returns the size needed, null included: a 300-character value gives 301,
    // and the second call then returns 300.
    if (n > v.size()) {
        v.resize(n);
        n = GetEnvironmentVariableA(nom.c_str(), v.data(), static_cast<DWORD>(v.size()));
    }
    // An unset and an empty variable both give nullopt, as does one that grew between the two
    // calls.
    if (n == 0 || n >= v.size()) return std::nullopt;
    v.resize(n);
    return v;
}

}  // namespace

LecteurRegistre LecteurDuSysteme() {
    return LecteurRegistre{Lire, Existe, SousClesDe, Variable};
}

IdentiteProgramme CeProgramme() {
    return {CheminProgramme(), CommandeDuProgramme()};
}

}  // namespace veldorin
