// The system's answers about paths, in the ANSI code page the file functions
// read them in.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "system/chemins.h"
#include "system/texte_win.h"

namespace veldorin {

// GetShortPathName or GetLongPathName, A or W, through DemanderTexte.
template <typename Car>
std::basic_string<Car> DemanderChemin(DWORD(WINAPI* api)(const Car*, Car*, DWORD),
                                      std::type_identity_t<std::basic_string_view<Car>> chemin) {
    const std::basic_string<Car> entree(chemin);
    return DemanderTexte<Car>(
        [&](Car* tampon, DWORD taille) { return api(entree.c_str(), tampon, taille); });
}

// The short form of an existing path, "" when the system has none.
std::string NomCourt(std::string_view chemin);
std::string NomLong(std::string_view chemin);
std::string Majuscules(std::string_view texte);
// The three above and the code page's lead bytes.
const OutilsChemin& OutilsSysteme();

// The same on wide paths, through the W functions, and the file's identity
// from GetFileInformationByHandle.
std::wstring NomCourtLarge(std::wstring_view chemin);
std::wstring NomLongLarge(std::wstring_view chemin);
std::wstring MajusculesLarges(std::wstring_view texte);
std::optional<IdentiteFichier> Identite(std::wstring_view chemin);
const OutilsFichier& OutilsFichierSysteme();

}  // namespace veldorin
