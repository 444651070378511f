#include "system/chemins_win.h"

#include "system/redirection.h"
#include "system/win_handles_win.h"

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

// Script and entries are both seen as the 64-bit system sees them: under
// System32 the files the user and the script host see, not SysWOW64's.
template <typename Car>
std::basic_string<Car> FormeNative(DWORD(WINAPI* api)(const Car*, Car*, DWORD),
                                   std::basic_string_view<Car> chemin) {
    const VueNative vue;
    return DemanderChemin(api, chemin);
}

}  // namespace

std::string NomCourt(std::string_view chemin) {
    return FormeNative(GetShortPathNameA, chemin);
}
std::string NomLong(std::string_view chemin) {
    return FormeNative(GetLongPathNameA, chemin);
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

std::wstring NomCourtLarge(std::wstring_view chemin) {
    return FormeNative(GetShortPathNameW, chemin);
}
std::wstring NomLongLarge(std::wstring_view chemin) {
    return FormeNative(GetLongPathNameW, chemin);
}

std::wstring MajusculesLarges(std::wstring_view texte) {
    if (texte.empty()) return {};
    std::wstring s(texte.size(), L'\0');
    const int n =
        LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, texte.data(),
                     static_cast<int>(texte.size()), s.data(), static_cast<int>(s.size()));
    if (n <= 0) return std::wstring(texte);
    s.resize(static_cast<size_t>(n));
    return s;
}

// Opened for no access at all, shared with everyone: a folder as well as a
// file, one held open by another program, one the user may not read.
std::optional<IdentiteFichier> Identite(std::wstring_view chemin) {
    const std::wstring p(chemin);
    const VueNative vue;
    const Fichier f(CreateFileW(p.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!f || !GetFileInformationByHandle(f.get(), &info)) return std::nullopt;
    return IdentiteFichier{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

const OutilsFichier& OutilsFichierSysteme() {
    static const OutilsFichier outils{NomCourtLarge, NomLongLarge, MajusculesLarges, Identite, {}};
    return outils;
}

}  // namespace veldorin
