// Any policy key an administrator's script may leave: the interpreter ends,
// every value it read is either in force or said to be ignored, and nothing
// in force breaks the rules its readers rely on.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "policy/policy.h"
#include "whitelist/lignes_texte.h"

namespace {

using namespace veldorin;

constexpr const wchar_t* kNoms[] = {kValeurMode,
                                    kValeurIgnorerListeLocale,
                                    kValeurMessageBandeau,
                                    kValeurProtegerOuvrir,
                                    L"mode",
                                    L"",
                                    L"1",
                                    L"ListeBlanche"};
constexpr TypeValeur kTypes[] = {
    TypeValeur::Sz,      TypeValeur::ExpandSz,       TypeValeur::Dword,
    TypeValeur::Binaire, static_cast<TypeValeur>(7), static_cast<TypeValeur>(11)};

ValeurStrategie Valeur(FuzzedDataProvider& f) {
    std::wstring nom;
    if (f.ConsumeBool()) {
        nom = f.PickValueInArray(kNoms);
    } else {
        for (const char c : f.ConsumeRandomLengthString(8)) nom += static_cast<unsigned char>(c);
    }
    return {nom, f.PickValueInArray(kTypes), f.ConsumeRandomLengthString(96)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider f(data, size);
    LectureStrategie l;
    l.cle = f.ConsumeBool();
    l.sousCleListe = f.ConsumeBool();
    l.listeTronquee = f.ConsumeBool();
    const int n = f.ConsumeIntegralInRange(0, 6);
    // A key holds each name once, whatever its case.
    const auto bas = [](std::wstring t) {
        for (auto& c : t)
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        return t;
    };
    for (int i = 0; i < n; ++i) {
        ValeurStrategie v = Valeur(f);
        bool deja = false;
        for (const auto& autre : l.valeurs) deja = deja || bas(autre.nom) == bas(v.nom);
        if (!deja) l.valeurs.push_back(std::move(v));
    }
    const int m = f.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < m; ++i) l.liste.push_back(Valeur(f));
    const bool echec = f.ConsumeBool();
    const auto developper = [&](std::wstring_view t) -> std::optional<std::wstring> {
        if (echec && t.find(L'%') != std::wstring_view::npos) return std::nullopt;
        return std::wstring(t) + L"\\x";
    };

    const Strategie s = InterpreterStrategie(l, developper);
    if (!l.cle) {
        if (s.cle || s.mode || !s.listeBlanche.empty() || !s.ignorees.empty()) std::abort();
        return 0;
    }
    // The list is read only from its subkey, one entry a value at most.
    const size_t lues = l.sousCleListe ? l.liste.size() : 0;
    if (s.listeBlanche.size() > lues) std::abort();
    // Every value read is counted once: in force, or shown as ignored.
    size_t tenus = s.listeBlanche.size() + s.ignorees.size() - (l.sousCleListe && l.listeTronquee);
    tenus += s.mode.has_value() + s.ignorerListeLocale.has_value() + s.protegerOuvrir.has_value();
    // The message is in force even when empty, unless it was said ignored.
    bool messageIgnore = false;
    for (const auto& i : s.ignorees)
        messageIgnore = messageIgnore || i.nom == kValeurMessageBandeau;
    for (const auto& v : l.valeurs) {
        if (v.nom == kValeurMessageBandeau && !messageIgnore &&
            (v.type == TypeValeur::Sz || v.type == TypeValeur::ExpandSz))
            ++tenus;
    }
    if (tenus != l.valeurs.size() + lues) std::abort();
    for (const auto& e : s.listeBlanche) {
        // Kept as typed, and naming a path as a line of the file would.
        if (e.empty() || e.front() == L' ' || e.back() == L' ') std::abort();
        if (EntreeDeTexte(e).chemin.empty()) std::abort();
        for (wchar_t c : e)
            if (c < 0x20) std::abort();
    }
    for (wchar_t c : s.messageBandeau)
        if (c < 0x20) std::abort();
    for (const auto& i : s.ignorees)
        if (i.nom.size() > 64 + 13 || !i.ligne.starts_with(i.nom + L" : ")) std::abort();
    if (CouperMessage(s.messageBandeau).size() > kLongueurMessageBandeau) std::abort();
    return 0;
}
