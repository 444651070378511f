#include "system/registre_win.h"

#include <cstring>

namespace veldorin {
namespace {

Cle Ouvrir(HKEY racine, const std::string& sousCle, REGSAM acces, LONG* erreur = nullptr) {
    Cle cle;
    const LONG r = RegOpenKeyExA(racine, sousCle.c_str(), 0, acces, cle.put());
    if (r != ERROR_SUCCESS) cle.release();
    if (erreur != nullptr) *erreur = r;
    return cle;
}

// RegQueryValueExA or RegQueryValueExW, on a name of its kind.
template <typename Car>
using Requete = LONG(WINAPI*)(HKEY, const Car*, LPDWORD, LPDWORD, LPBYTE, LPDWORD);

template <typename Car>
std::optional<ValeurRegistre> Lire(Requete<Car> requete, HKEY cle, const Car* nom, LONG* erreur) {
    LONG r = ERROR_INVALID_HANDLE;
    // A value may grow between the two reads: asked again with the new size.
    for (int essai = 0; cle != nullptr && essai < 4; ++essai) {
        DWORD type = 0, taille = 0;
        r = requete(cle, nom, nullptr, &type, nullptr, &taille);
        if (r != ERROR_SUCCESS) break;
        std::string octets(taille, '\0');
        r = requete(cle, nom, nullptr, &type, reinterpret_cast<BYTE*>(octets.data()), &taille);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS) break;
        octets.resize(taille);
        return ValeurRegistre{static_cast<TypeValeur>(type), std::move(octets)};
    }
    if (erreur != nullptr) *erreur = r;
    return std::nullopt;
}

}  // namespace

Cle OuvrirCle(HKEY racine, const std::string& sousCle, REGSAM vue, LONG* erreur) {
    return Ouvrir(racine, sousCle, KEY_READ | vue, erreur);
}

Cle OuvrirCleTousDroits(HKEY racine, const std::string& sousCle, REGSAM vue) {
    return Ouvrir(racine, sousCle, KEY_ALL_ACCESS | vue);
}

Cle OuvrirCleValeurs(HKEY racine, const std::string& sousCle, LONG* erreur) {
    return Ouvrir(racine, sousCle, KEY_SET_VALUE, erreur);
}

std::optional<ValeurRegistre> LireValeur(HKEY cle, const std::string& nom, LONG* erreur) {
    return Lire<char>(RegQueryValueExA, cle, nom.c_str(), erreur);
}

std::optional<ValeurLarge> LireValeurLarge(HKEY cle, const wchar_t* nom, LONG* erreur) {
    const std::optional<ValeurRegistre> v = Lire<wchar_t>(RegQueryValueExW, cle, nom, erreur);
    if (!v) return std::nullopt;
    ValeurLarge l{v->type, v->octets.size(), {}};
    if (v->type == TypeValeur::Sz || v->type == TypeValeur::ExpandSz) {
        // An odd last byte is no character.
        std::wstring unites(v->octets.size() / sizeof(wchar_t), L'\0');
        std::memcpy(unites.data(), v->octets.data(), unites.size() * sizeof(wchar_t));
        l.texte.assign(unites.c_str());
    }
    return l;
}

std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue) {
    return LireValeur(OuvrirCle(racine, cle, vue).get(), nom);
}

bool ValeurExiste(HKEY cle, const std::string& nom) {
    return cle != nullptr &&
           RegQueryValueExA(cle, nom.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::vector<std::string> SousCles(HKEY racine, const std::string& cle, REGSAM vue) {
    std::vector<std::string> noms;
    const Cle c = OuvrirCle(racine, cle, vue);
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

}  // namespace veldorin
