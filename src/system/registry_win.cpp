#include "system/registry_win.h"

#include <vector>

#include "system/value_text.h"

namespace veldorin {
namespace {

DWORD TailleSiType(HKEY cle, const std::string& nom, DWORD type1, DWORD type2) {
    if (cle == nullptr) return 0;
    DWORD type = 0;
    DWORD taille = 0;
    if (RegQueryValueExA(cle, nom.c_str(), nullptr, &type, nullptr, &taille) != ERROR_SUCCESS)
        return 0;
    return (type == type1 || type == type2) ? taille : 0;
}

}  // namespace

Cle OuvrirCle(HKEY racine, const std::string& sousCle, REGSAM vue) {
    Cle cle;
    if (RegOpenKeyExA(racine, sousCle.c_str(), 0, KEY_ALL_ACCESS | vue, cle.put()) != ERROR_SUCCESS)
        cle.release();
    return cle;
}

Cle OuvrirCleLecture(HKEY racine, const std::string& sousCle, REGSAM vue) {
    Cle cle;
    if (RegOpenKeyExA(racine, sousCle.c_str(), 0, KEY_QUERY_VALUE | vue, cle.put()) !=
        ERROR_SUCCESS)
        cle.release();
    return cle;
}

DWORD TailleCommande(HKEY cle, const std::string& nom) {
    return TailleSiType(cle, nom, REG_EXPAND_SZ, REG_EXPAND_SZ);
}

DWORD TailleValeur(HKEY cle, const std::string& nom) {
    return TailleSiType(cle, nom, REG_SZ, REG_DWORD);
}

std::string LireValeur(HKEY cle, const std::string& nom, DWORD taille) {
    if (cle == nullptr || taille == 0) return {};
    std::vector<unsigned char> tampon(taille);
    DWORD lu = taille;
    if (RegQueryValueExA(cle, nom.c_str(), nullptr, nullptr, tampon.data(), &lu) != ERROR_SUCCESS)
        return {};
    if (lu > taille) lu = taille;
    return TexteValeur(tampon.data(), lu);
}

bool ValeurExiste(HKEY cle, const std::string& nom) {
    return cle != nullptr &&
           RegQueryValueExA(cle, nom.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace veldorin
