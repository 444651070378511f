#include "interception/lanceur_win.h"

#include <windows.h>

#include <vector>

#include "system/registre_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

constexpr int kMinimiseAvecFocus = 2;  // SW_SHOWMINIMIZED

}  // namespace

std::optional<CommandeOuverte> LireRegistre(std::string_view nomRegistre) {
    // Only read: the key is usually the machine's, which a user running without
    // administrator rights (UAC included) may read but not write.
    const Cle cle =
        OuvrirCle(HKEY_CLASSES_ROOT, std::string(nomRegistre) + "\\Shell\\Open\\Command");
    if (!cle) return std::nullopt;
    CommandeOuverte commande;
    // A REG_EXPAND_SZ value with bytes, read in full (the script host's path
    // need not be ANSI); anything else takes the fixed host line.
    const std::optional<ValeurLarge> valeur = LireValeurLarge(cle.get(), nullptr);
    commande.extensible = valeur && valeur->type == TypeValeur::ExpandSz && valeur->taille != 0;
    if (commande.extensible) commande.texte = valeur->texte;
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
