#include "policy/policy.h"

#include <algorithm>
#include <iterator>

#include "system/decimal.h"

namespace veldorin {
namespace {

// A value name is shown in the state window: one short line.
constexpr std::size_t kLongueurNomAffiche = 64;

bool EstControle(wchar_t c) {
    return c < 0x20 || c == 0x7F;
}

bool MemeNom(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto bas = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
        if (bas(a[i]) != bas(b[i])) return false;
    }
    return true;
}

std::wstring NomAffiche(std::wstring_view nom) {
    std::wstring n(nom);
    for (auto& c : n)
        if (EstControle(c)) c = L'?';
    if (n.empty()) n = L"(par défaut)";
    return CouperMessage(n, kLongueurNomAffiche);
}

std::wstring Remplir(std::wstring_view modele, std::wstring_view x) {
    std::wstring r(modele);
    const auto pos = r.find(L"%1");
    if (pos != std::wstring::npos) r.replace(pos, 2, x);
    return r;
}

std::wstring Nombre(std::uint64_t n) {
    return DecimalLarge(n);
}

class Interprete {
  public:
    explicit Interprete(Strategie& s) : s_(s) {}

    void Ignorer(std::wstring nom, std::wstring_view motif) {
        std::wstring ligne = nom + L" : ";
        ligne += motif;
        s_.ignorees.push_back({std::move(nom), std::move(ligne)});
    }

    // A REG_DWORD of four bytes, or nothing (and why).
    std::optional<std::uint32_t> Dword(const ValeurStrategie& v, const std::wstring& nom) {
        if (v.type != TypeValeur::Dword) {
            Ignorer(nom, Remplir(kMotifType, NomType(v.type)));
            return std::nullopt;
        }
        if (v.octets.size() != 4) {
            Ignorer(nom, Remplir(kMotifTaille, Nombre(v.octets.size())));
            return std::nullopt;
        }
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v.octets[i]);
        return n;
    }

    std::optional<bool> Interrupteur(const ValeurStrategie& v, const std::wstring& nom) {
        const auto n = Dword(v, nom);
        if (!n) return std::nullopt;
        if (*n > 1) {
            Ignorer(nom, Remplir(kMotifHorsLimites, Nombre(*n)));
            return std::nullopt;
        }
        return *n == 1;
    }

    // A text value, expanded when it says so.
    std::optional<std::wstring> Texte(const ValeurStrategie& v, const std::wstring& nom,
                                      const DevelopperVariables& developper) {
        if (v.type != TypeValeur::Sz && v.type != TypeValeur::ExpandSz) {
            Ignorer(nom, Remplir(kMotifType, NomType(v.type)));
            return std::nullopt;
        }
        std::wstring t = TexteLarge(v.octets);
        if (v.type == TypeValeur::ExpandSz) {
            auto d = developper ? developper(t) : std::optional<std::wstring>(t);
            if (!d) {
                Ignorer(nom, kMotifExpansion);
                return std::nullopt;
            }
            t = std::move(*d);
            // What the expansion gave is read as the registry's text would be.
            if (const auto zero = t.find(L'\0'); zero != std::wstring::npos) t.resize(zero);
        }
        return t;
    }

  private:
    Strategie& s_;
};

std::wstring SansBlancs(std::wstring_view t) {
    const auto debut = t.find_first_not_of(L' ');
    if (debut == std::wstring_view::npos) return {};
    return std::wstring(t.substr(debut, t.find_last_not_of(L' ') - debut + 1));
}

// Whether a line of the whitelist file would name a path, only to leave out
// a value that names none: blanks around dropped, a quoted path taken between
// its quotes (up to the end when unterminated).
bool NommeUnChemin(std::wstring_view t) {
    const auto debut = t.find_first_not_of(L' ');
    if (debut == std::wstring_view::npos) return false;
    if (t[debut] != L'"') return true;
    t.remove_prefix(debut + 1);
    return !t.empty() && t.front() != L'"';
}

std::wstring LigneUnique(std::wstring t) {
    for (auto& c : t)
        if (EstControle(c)) c = L' ';
    const auto debut = t.find_first_not_of(L' ');
    if (debut == std::wstring::npos) return {};
    const auto fin = t.find_last_not_of(L' ');
    return t.substr(debut, fin - debut + 1);
}

}  // namespace

std::wstring TexteLarge(std::string_view octets) {
    std::wstring t;
    t.reserve(octets.size() / 2);
    for (std::size_t i = 0; i + 1 < octets.size(); i += 2) {
        const auto c = static_cast<wchar_t>(static_cast<unsigned char>(octets[i]) |
                                            (static_cast<unsigned char>(octets[i + 1]) << 8));
        if (c == L'\0') break;
        t += c;
    }
    return t;
}

std::wstring CouperMessage(std::wstring_view texte, std::size_t limite) {
    if (texte.size() <= limite) return std::wstring(texte);
    if (limite == 0) return {};
    std::size_t n = limite - 1;
    // The first half of a surrogate pair goes with its second.
    if (n > 0 && texte[n - 1] >= 0xD800 && texte[n - 1] <= 0xDBFF) --n;
    std::wstring r(texte.substr(0, n));
    r += L'\u2026';
    return r;
}

std::wstring NomType(TypeValeur type) {
    static constexpr const wchar_t* kNoms[] = {L"REG_NONE",
                                               L"REG_SZ",
                                               L"REG_EXPAND_SZ",
                                               L"REG_BINARY",
                                               L"REG_DWORD",
                                               L"REG_DWORD_BIG_ENDIAN",
                                               L"REG_LINK",
                                               L"REG_MULTI_SZ",
                                               L"REG_RESOURCE_LIST",
                                               L"REG_FULL_RESOURCE_DESCRIPTOR",
                                               L"REG_RESOURCE_REQUIREMENTS_LIST",
                                               L"REG_QWORD"};
    const auto n = static_cast<std::uint32_t>(type);
    if (n < std::size(kNoms)) return kNoms[n];
    return Nombre(n);
}

Strategie InterpreterStrategie(const LectureStrategie& lecture,
                               const DevelopperVariables& developper) {
    Strategie s;
    s.cle = lecture.cle;
    if (!lecture.cle) return s;
    Interprete i(s);

    for (const auto& v : lecture.valeurs) {
        const std::wstring nom = NomAffiche(v.nom);
        const bool connue = std::any_of(std::begin(kValeursStrategie), std::end(kValeursStrategie),
                                        [&](const wchar_t* k) { return MemeNom(v.nom, k); });
        if (!connue) {
            i.Ignorer(nom, kMotifInconnue);
        } else if (MemeNom(v.nom, kValeurMode)) {
            // Mode 0 and 1 read as the switches' off and on.
            if (const auto audit = i.Interrupteur(v, nom))
                s.mode = *audit ? ModeProtection::Audit : ModeProtection::Blocage;
        } else if (MemeNom(v.nom, kValeurIgnorerListeLocale)) {
            s.ignorerListeLocale = i.Interrupteur(v, nom);
        } else if (MemeNom(v.nom, kValeurProtegerOuvrir)) {
            s.protegerOuvrir = i.Interrupteur(v, nom);
        } else if (MemeNom(v.nom, kValeurMessageBandeau)) {
            if (auto t = i.Texte(v, nom, developper)) s.messageBandeau = LigneUnique(std::move(*t));
        }
    }

    if (!lecture.sousCleListe) return s;
    const std::wstring prefixe = std::wstring(kSousCleListeBlanche) + L"\\";
    s.listeBlanche.reserve(lecture.liste.size());
    for (const auto& v : lecture.liste) {
        const std::wstring nom = prefixe + NomAffiche(v.nom);
        auto t = i.Texte(v, nom, developper);
        if (!t) continue;
        // Kept as typed: the whitelist's line reader reads it, pin and all.
        if (!NommeUnChemin(*t)) {
            i.Ignorer(nom, kMotifVide);
        } else if (std::any_of(t->begin(), t->end(), EstControle)) {
            i.Ignorer(nom, kMotifControle);
        } else {
            s.listeBlanche.push_back(SansBlancs(*t));
        }
    }
    if (lecture.listeTronquee)
        i.Ignorer(kSousCleListeBlanche,
                  Remplir(kMotifTropDEntrees, Nombre(kMaximumEntreesStrategie)));
    return s;
}

std::vector<std::wstring> EntreesListe(std::vector<ValeurStrategie> valeurs,
                                       const DevelopperVariables& developper) {
    LectureStrategie l;
    l.cle = l.sousCleListe = true;
    l.liste = std::move(valeurs);
    return InterpreterStrategie(l, developper).listeBlanche;
}

}  // namespace veldorin
