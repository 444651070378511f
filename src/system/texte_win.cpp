#include "system/texte_win.h"

#include <windows.h>

namespace veldorin {
namespace {

// Nothing when the system will not convert (with MB_ERR_INVALID_CHARS: bytes
// that are no text of the code page).
std::optional<std::wstring> Large(UINT page, std::string_view s, DWORD options = 0) {
    if (s.empty()) return std::wstring();
    const int n =
        MultiByteToWideChar(page, options, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(page, options, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string Etroit(UINT page, std::wstring_view w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(page, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(page, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

}  // namespace

std::wstring LargeDepuisUtf8(std::string_view utf8) {
    return Large(CP_UTF8, utf8).value_or(std::wstring());
}
std::string Utf8DepuisLarge(std::wstring_view texte) {
    return Etroit(CP_UTF8, texte);
}
std::wstring LargeDepuisAnsi(std::string_view ansi) {
    return Large(CP_ACP, ansi).value_or(std::wstring());
}
std::string AnsiDepuisLarge(std::wstring_view texte) {
    return Etroit(CP_ACP, texte);
}

std::optional<std::wstring> LargeExactDepuisAnsi(std::string_view ansi) {
    return Large(CP_ACP, ansi, MB_ERR_INVALID_CHARS);
}

// Checked by reading the bytes back: whatever the code page, a best fit or a
// default character does not come back as what it replaced.
std::optional<std::string> AnsiExact(std::wstring_view texte) {
    std::string s = Etroit(CP_ACP, texte);
    const std::optional<std::wstring> retour = LargeExactDepuisAnsi(s);
    if (!retour || *retour != texte) return std::nullopt;
    return s;
}

}  // namespace veldorin
