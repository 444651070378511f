// Any texts into the folder-rule path rules: a normalised path normalises to
// itself but for the one period the system drops once, and a covered script's
// chain runs from the rule's folder down through its own, each a prefix of it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "trust/regle_dossier.h"

namespace {

std::wstring Maj(std::wstring_view s) {
    std::wstring r(s);
    for (wchar_t& c : r)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes a character, with a few bytes spelling the separators often.
    std::wstring texte;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        texte += c == 1 ? L'\\' : c == 2 ? L'.' : c == 3 ? L'*' : c;
    }
    const size_t coupe = texte.find(L'\0');
    const std::wstring_view a = std::wstring_view(texte).substr(0, coupe);
    const std::wstring_view b = coupe == std::wstring::npos
                                    ? std::wstring_view(L"C:\\A\\x.vbs")
                                    : std::wstring_view(texte).substr(coupe + 1);
    const auto regle = veldorin::DossierDeRegle(a);
    if (regle && (regle->empty() || (regle->back() != L'\\' && regle->back() != L'/')))
        std::abort();
    const std::wstring dossier = regle ? *regle : std::wstring(a);
    const auto d = veldorin::NormaliserChemin(dossier);
    const auto s = veldorin::NormaliserChemin(b);
    if (s && s->find_first_of(L"/*?") != std::wstring::npos) std::abort();
    if (!d || !s) return 0;
    const auto chaine = veldorin::ChaineSousRegle(*d, *s, Maj);
    if (!chaine) return 0;
    if (chaine->dossiers.empty() || chaine->script != *s) std::abort();
    for (const std::wstring& x : chaine->dossiers)
        if (x.size() >= s->size() || Maj(s->substr(0, x.size())) != Maj(x)) std::abort();
    if (Maj(chaine->dossiers.front()) != Maj(*d) &&
        Maj(chaine->dossiers.front()) + L"\\" != Maj(*d))
        std::abort();
    return 0;
}
