#include "interception/launch_command.h"

namespace veldorin {
namespace {

wchar_t MinAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// End of the first ".exe" that closes a word, or npos.
size_t FinExe(std::wstring_view s) {
    for (size_t i = 0; i + 4 <= s.size(); ++i) {
        if (s[i] == L'.' && MinAscii(s[i + 1]) == L'e' && MinAscii(s[i + 2]) == L'x' &&
            MinAscii(s[i + 3]) == L'e' &&
            (i + 4 == s.size() || s[i + 4] == L' ' || s[i + 4] == L'\t'))
            return i + 4;
    }
    return std::wstring_view::npos;
}

}  // namespace

std::optional<std::wstring> LigneDepuisCommande(std::wstring_view commande,
                                                std::wstring_view systemRoot) {
    if (commande.size() < 2) return std::nullopt;
    const size_t p = commande.find(L'\\', 1);
    if (p == std::wstring_view::npos) return std::nullopt;
    std::wstring ligne(systemRoot);
    ligne += commande.substr(p);
    const size_t q = ligne.find(L'"', 1);
    if (q == std::wstring::npos) return std::nullopt;
    ligne.resize(q);
    ligne += L' ';
    return ligne;
}

std::wstring LigneHoteFixe(std::wstring_view systemRoot) {
    std::wstring ligne(systemRoot);
    ligne += L"\\System32\\WScript.exe ";
    return ligne;
}

Lancement CommandeHote(std::wstring_view ligneHote, std::wstring_view script) {
    size_t fin = FinExe(ligneHote);
    if (fin == std::wstring_view::npos) {
        fin = ligneHote.size();
        while (fin > 0 && (ligneHote[fin - 1] == L' ' || ligneHote[fin - 1] == L'\t')) --fin;
    }
    Lancement l;
    l.application = std::wstring(ligneHote.substr(0, fin));
    l.ligne = L'"' + l.application + L'"';
    l.ligne += ligneHote.substr(fin);
    l.ligne += L'"';
    l.ligne += script;
    l.ligne += L'"';
    return l;
}

Lancement VersSysnative(const Lancement& l, std::wstring_view systemRoot) {
    const std::wstring systeme = std::wstring(systemRoot) + L"\\System32\\";
    if (l.application.size() <= systeme.size()) return l;
    for (size_t i = 0; i < systeme.size(); ++i)
        if (MinAscii(l.application[i]) != MinAscii(systeme[i])) return l;
    Lancement r;
    r.application =
        std::wstring(systemRoot) + L"\\Sysnative\\" + l.application.substr(systeme.size());
    // The line starts with the quoted program.
    r.ligne = L'"' + r.application + L'"' + l.ligne.substr(l.application.size() + 2);
    return r;
}

}  // namespace veldorin
