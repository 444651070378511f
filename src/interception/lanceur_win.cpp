#include "interception/lanceur_win.h"

#include <windows.h>

#include <vector>

#include "system/hook_command.h"
#include "system/hooks.h"
#include "system/registre_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

constexpr int kMinimiseAvecFocus = 2;  // SW_SHOWMINIMIZED

std::wstring Large(std::string_view ascii) {
    std::wstring w;
    for (const char c : ascii) w += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return w;
}

// A REG_EXPAND_SZ value with bytes is the command; anything else takes the
// fixed host line.
CommandeOuverte CommandeDe(const std::optional<ValeurLarge>& valeur) {
    CommandeOuverte commande;
    commande.extensible = valeur && valeur->type == REG_EXPAND_SZ && !valeur->octets.empty();
    if (commande.extensible) commande.texte = TexteLargeDe(*valeur).value_or(L"");
    return commande;
}

}  // namespace

std::optional<CommandeOuverte> LireRegistre(std::string_view nomRegistre) {
    // Only read: the key is usually the machine's, which a user running without
    // administrator rights (UAC included) may read but not write.
    const std::wstring type = Large(nomRegistre);
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (type + L"\\Shell\\Open\\Command").c_str(), 0,
                      KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return std::nullopt;
    const Cle cle(h);
    const auto valeur = LireValeurLarge(h, L"");
    const auto texte = valeur ? TexteLargeDe(*valeur) : std::nullopt;
    if (!texte || !EstCrochetDuProgramme(*texte)) return CommandeDe(valeur);
    // The Open verb leads here too (the policy's ProtegerOuvrir): the type's
    // real command is the one the installation kept beside the hook. Anyone
    // able to write that key may have written it: a text of bounded size that
    // is not the hook again, then held to the same form as any open command.
    HKEY w = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (type + L"\\Shell\\Warn").c_str(), 0, KEY_QUERY_VALUE,
                      &w) != ERROR_SUCCESS)
        return std::nullopt;
    const Cle warn(w);
    const auto garde = LireValeurLarge(w, kVerbesOuvrir[0].garde);
    const auto texteGarde = garde ? TexteLargeDe(*garde) : std::nullopt;
    if (!texteGarde || garde->octets.size() > kOctetsMaxCommandeGardee ||
        EstCrochetDuProgramme(*texteGarde))
        return std::nullopt;
    return CommandeDe(garde);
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
