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
    std::optional<ValeurRegistre> v = Lire<wchar_t>(RegQueryValueExW, cle, nom, erreur);
    if (!v) return std::nullopt;
    // The type as the registry gave it, known or not: it is written back as is.
    return ValeurLarge{static_cast<DWORD>(v->type), std::move(v->octets)};
}

std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue) {
    return LireValeur(OuvrirCle(racine, cle, vue).get(), nom);
}

std::optional<std::wstring> TexteLargeDe(const ValeurLarge& valeur) {
    if (valeur.type != REG_SZ && valeur.type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring texte(valeur.octets.size() / sizeof(wchar_t), L'\0');
    if (!texte.empty())
        std::memcpy(texte.data(), valeur.octets.data(), texte.size() * sizeof(wchar_t));
    const size_t zero = texte.find(L'\0');
    if (zero != std::wstring::npos) texte.resize(zero);
    return texte;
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
