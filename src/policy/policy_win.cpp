#include "policy/policy_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "system/registre_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

// The machine's policy is in the 64-bit view on 64-bit Windows, whatever this
// program's bitness; the flag changes nothing on 32-bit Windows.
constexpr REGSAM kAcces = KEY_READ | KEY_WOW64_64KEY;

// A value name is at most 16,383 characters.
constexpr DWORD kLongueurNomMax = 16384;
// A value holding more than this is no setting of ours: passed over unread.
constexpr DWORD kTailleDonneesMax = 16u << 20;

Cle Ouvrir(HKEY parent, const wchar_t* nom) {
    Cle c;
    if (RegOpenKeyExW(parent, nom, 0, kAcces, c.put()) != ERROR_SUCCESS) c.release();
    return c;
}

enum class Lu { Valeur, Sautee, Fin };

// Value i, its buffers grown when it is longer than they are (it may have been
// written since the key gave its sizes). An error ends the enumeration.
Lu LireValeur(HKEY cle, DWORD i, std::wstring& nom, std::string& donnees, ValeurStrategie& v) {
    for (int essai = 0; essai < 4; ++essai) {
        DWORD n = static_cast<DWORD>(nom.size());
        DWORD taille = static_cast<DWORD>(donnees.size());
        DWORD type = 0;
        const LONG r = RegEnumValueW(cle, i, nom.data(), &n, nullptr, &type,
                                     reinterpret_cast<BYTE*>(donnees.data()), &taille);
        if (r == ERROR_SUCCESS) {
            v = {std::wstring(nom.data(), n), static_cast<TypeValeur>(type),
                 donnees.substr(0, taille)};
            return Lu::Valeur;
        }
        if (r != ERROR_MORE_DATA) return Lu::Fin;
        if (taille > kTailleDonneesMax) return Lu::Sautee;
        nom.resize(kLongueurNomMax);
        if (taille > donnees.size()) donnees.resize(taille);
    }
    return Lu::Sautee;
}

// Every value of the key, up to `maximum`; `tronquee` when there were more.
std::vector<ValeurStrategie> Valeurs(HKEY cle, std::size_t maximum, bool& tronquee) {
    std::vector<ValeurStrategie> valeurs;
    DWORD nombre = 0, nomMax = 0, donneesMax = 0;
    if (RegQueryInfoKeyW(cle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nombre,
                         &nomMax, &donneesMax, nullptr, nullptr) != ERROR_SUCCESS)
        return valeurs;
    valeurs.reserve(std::min<std::size_t>(nombre, maximum));
    std::wstring nom(std::min(nomMax + 1, kLongueurNomMax), L'\0');
    std::string donnees(std::min(donneesMax, kTailleDonneesMax), '\0');
    DWORD i = 0;
    for (; valeurs.size() < maximum; ++i) {
        ValeurStrategie v;
        const Lu lu = LireValeur(cle, i, nom, donnees, v);
        if (lu == Lu::Fin) return valeurs;
        if (lu == Lu::Valeur) valeurs.push_back(std::move(v));
    }
    DWORD n = static_cast<DWORD>(nom.size());
    const LONG r = RegEnumValueW(cle, i, nom.data(), &n, nullptr, nullptr, nullptr, nullptr);
    tronquee = r == ERROR_SUCCESS || r == ERROR_MORE_DATA;
    return valeurs;
}

LectureStrategie Lire(bool avecListe) {
    LectureStrategie l;
    const Cle cle = Ouvrir(HKEY_LOCAL_MACHINE, kCleStrategie);
    if (!cle) return l;
    l.cle = true;
    bool sansObjet = false;
    l.valeurs = Valeurs(cle.get(), kMaximumEntreesStrategie, sansObjet);
    if (!avecListe) return l;
    const Cle liste = Ouvrir(cle.get(), kSousCleListeBlanche);
    if (!liste) return l;
    l.sousCleListe = true;
    l.liste = Valeurs(liste.get(), kMaximumEntreesStrategie, l.listeTronquee);
    return l;
}

std::optional<std::wstring> Developper(std::wstring_view texte) {
    const std::wstring source(texte);
    std::wstring r(source.size() + MAX_PATH, L'\0');
    for (int essai = 0; essai < 3; ++essai) {
        const DWORD n =
            ExpandEnvironmentStringsW(source.c_str(), r.data(), static_cast<DWORD>(r.size()));
        if (n == 0) return std::nullopt;
        // The count includes the final zero.
        if (n <= r.size()) {
            r.resize(n - 1);
            return r;
        }
        r.resize(n);
    }
    return std::nullopt;
}

Cle OuvrirListe() {
    const std::wstring chemin = std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche;
    return Ouvrir(HKEY_LOCAL_MACHINE, chemin.c_str());
}

// The value of that name, when it is there and not too big to be ours.
std::optional<ValeurStrategie> ValeurNommee(HKEY cle, const std::wstring& nom) {
    std::optional<ValeurLarge> v = LireValeurLarge(cle, nom.c_str());
    if (!v || v->octets.size() > kTailleDonneesMax) return std::nullopt;
    return ValeurStrategie{nom, static_cast<TypeValeur>(v->type), std::move(v->octets)};
}

}  // namespace

Strategie LireStrategieMachine() {
    return InterpreterStrategie(Lire(true), Developper);
}

const Strategie& ReglagesStrategieMachine() {
    static const Strategie s = InterpreterStrategie(Lire(false), Developper);
    return s;
}

const std::vector<std::wstring>& ListeStrategieMachine() {
    static const std::vector<std::wstring> liste = [] {
        const Cle cle = ReglagesStrategieMachine().cle ? OuvrirListe() : Cle();
        if (!cle) return std::vector<std::wstring>{};
        bool tronquee = false;
        return EntreesListe(Valeurs(cle.get(), kMaximumEntreesStrategie, tronquee), Developper);
    }();
    return liste;
}

std::vector<std::wstring> EntreesNommeesStrategie(const std::vector<std::wstring>& noms) {
    if (!ReglagesStrategieMachine().cle || noms.empty()) return {};
    const Cle cle = OuvrirListe();
    if (!cle) return {};
    std::vector<ValeurStrategie> valeurs;
    for (const std::wstring& nom : noms)
        if (auto v = ValeurNommee(cle.get(), nom)) valeurs.push_back(std::move(*v));
    return EntreesListe(std::move(valeurs), Developper);
}

const Strategie& StrategieMachine() {
    static const Strategie s = LireStrategieMachine();
    return s;
}

}  // namespace veldorin
