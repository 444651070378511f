#include "interception/lanceur_win.h"

#include <windows.h>

#include <vector>

#include "system/win_handles_win.h"

namespace veldorin {
namespace {

constexpr int kMinimiseAvecFocus = 2;  // SW_SHOWMINIMIZED

}  // namespace

std::optional<CommandeOuverte> LireRegistre(std::string_view nomRegistre) {
    // Only read: the key is usually the machine's, which a user running without
    // administrator rights (UAC included) may read but not write.
    std::wstring sousCle;
    for (const char c : nomRegistre) sousCle += static_cast<wchar_t>(static_cast<unsigned char>(c));
    sousCle += L"\\Shell\\Open\\Command";
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, sousCle.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return std::nullopt;
    const Cle cle(h);
    CommandeOuverte commande;
    // A REG_EXPAND_SZ value with bytes; anything else takes the fixed host line.
    DWORD type = 0, taille = 0;
    commande.extensible =
        RegQueryValueExW(h, nullptr, nullptr, &type, nullptr, &taille) == ERROR_SUCCESS &&
        type == REG_EXPAND_SZ && taille != 0;
    if (!commande.extensible) return commande;
    std::vector<wchar_t> texte(taille / sizeof(wchar_t) + 1, L'\0');
    DWORD lue = static_cast<DWORD>((texte.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(texte.data()), &lue) !=
            ERROR_SUCCESS ||
        type != REG_EXPAND_SZ)
        return commande;
    // As text up to the first zero, whether the value holds one or not.
    commande.texte.assign(texte.data());
    return commande;
}

bool LancerScript(const Lancement& l) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = kMinimiseAvecFocus;
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> ligne(l.ligne.begin(), l.ligne.end());
    ligne.push_back(L'\0');
    if (!CreateProcessW(l.application.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        return false;
    const Noyau processus(pi.hProcess), fil(pi.hThread);
    return true;
}

}  // namespace veldorin
