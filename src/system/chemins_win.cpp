#include "system/chemins_win.h"

#include "system/redirection.h"

namespace veldorin {
namespace {

// The lead bytes of the code page the A file functions read paths in.
OctetsDeTete TetesAnsi() {
    OctetsDeTete tetes;
    const UINT page = GetACP();
    for (int b = 0; b < 256; ++b)
        if (IsDBCSLeadByteEx(page, static_cast<BYTE>(b))) tetes.set(static_cast<size_t>(b));
    return tetes;
}

}  // namespace

std::string DemanderChemin(ApiChemin api, std::string_view chemin) {
    const std::string entree(chemin);
    std::string tampon(300, '\0');
    for (int essai = 0; essai < 4; ++essai) {
        const DWORD n = api(entree.c_str(), tampon.data(), static_cast<DWORD>(tampon.size()));
        if (n == 0) return {};
        if (n < tampon.size()) {
            tampon.resize(n);
            return tampon;
        }
        tampon.assign(n + 1, '\0');
    }
    return {};
}

// Script and entries are both seen as the 64-bit system sees them: under
// System32 the files the user and the script host see, not SysWOW64's.
std::string NomCourt(std::string_view chemin) {
    const VueNative vue;
    return DemanderChemin(GetShortPathNameA, chemin);
}
std::string NomLong(std::string_view chemin) {
    const VueNative vue;
    return DemanderChemin(GetLongPathNameA, chemin);
}

// The system's ANSI character set, accents included, without needing the
// windowing DLLs on the way to a launch.
std::string Majuscules(std::string_view texte) {
    if (texte.empty()) return {};
    const int n = LCMapStringA(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, texte.data(),
                               static_cast<int>(texte.size()), nullptr, 0);
    if (n <= 0) return std::string(texte);
    std::string s(static_cast<size_t>(n), '\0');
    LCMapStringA(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, texte.data(),
                 static_cast<int>(texte.size()), s.data(), n);
    return s;
}

const OutilsChemin& OutilsSysteme() {
    static const OutilsChemin outils{NomCourt, NomLong, Majuscules, TetesAnsi()};
    return outils;
}

}  // namespace veldorin
