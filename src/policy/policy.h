// The machine's policy for this program, as Group Policy (or Intune, or a
// script) writes it under HKLM\Software\Policies\VELDORIN: read as plain
// values by the Windows side, interpreted here. These names are the only
// ones the program reads; the administrative templates are checked against
// this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/valeur_registre.h"

namespace veldorin {

// Under HKEY_LOCAL_MACHINE, in the 64-bit view on 64-bit Windows.
inline constexpr wchar_t kCleStrategie[] = L"Software\\Policies\\VELDORIN";
// DWORD: 0 enforce, 1 audit.
inline constexpr wchar_t kValeurMode[] = L"Mode";
// Subkey: each REG_SZ or REG_EXPAND_SZ value's data is one whitelist entry.
// The templates name each value by its data, so a launch asks first for the
// values named as its script; the names mean nothing else, and values
// numbered 1, 2, 3... (older templates, or by hand) count the same.
inline constexpr wchar_t kSousCleListeBlanche[] = L"ListeBlanche";
// DWORD: 1 only the policy's entries count; 0 as absent.
inline constexpr wchar_t kValeurIgnorerListeLocale[] = L"IgnorerListeLocale";
// REG_SZ (REG_EXPAND_SZ is expanded): one line under the banner's text.
inline constexpr wchar_t kValeurMessageBandeau[] = L"MessageBandeau";
// DWORD: 1 the types' Open verbs are guarded too; 0 as absent.
inline constexpr wchar_t kValeurProtegerOuvrir[] = L"ProtegerOuvrir";

// Every value of the key that this version reads; any other is shown as ignored.
inline constexpr const wchar_t* kValeursStrategie[] = {
    kValeurMode, kValeurIgnorerListeLocale, kValeurMessageBandeau, kValeurProtegerOuvrir};

// The banner's line: what the templates let an administrator type, and where
// the display cuts a longer text that reached the registry another way.
inline constexpr std::size_t kLongueurMessageBandeau = 200;

// Entries beyond this many ListeBlanche values are not read: a key filled by
// mistake must not stall every launch.
inline constexpr std::size_t kMaximumEntreesStrategie = 100000;

// Texts of the ignored values, shown in the state window: "<name> : <why>".
inline constexpr wchar_t kMotifHorsLimites[] = L"valeur %1 hors limites, ignorée";
inline constexpr wchar_t kMotifType[] = L"type %1 inattendu, ignorée";
inline constexpr wchar_t kMotifTaille[] = L"taille de %1 octets inattendue, ignorée";
inline constexpr wchar_t kMotifInconnue[] = L"valeur inconnue de cette version, ignorée";
inline constexpr wchar_t kMotifVide[] = L"entrée vide, ignorée";
inline constexpr wchar_t kMotifControle[] = L"caractère de contrôle dans l'entrée, ignorée";
inline constexpr wchar_t kMotifExpansion[] = L"variables impossibles à développer, ignorée";
inline constexpr wchar_t kMotifTropDEntrees[] = L"plus de %1 valeurs, les suivantes sont ignorées";

enum class ModeProtection { Blocage, Audit };  // Mode 0, Mode 1

// One value as the registry hands it: its name, its type and its bytes (the
// wide functions' bytes: UTF-16LE for texts, with or without a final zero).
struct ValeurStrategie {
    std::wstring nom;
    TypeValeur type;
    std::string octets;
};

// What the Windows side read: nothing at all when the key is absent.
struct LectureStrategie {
    bool cle = false;  // HKLM\Software\Policies\VELDORIN opened
    std::vector<ValeurStrategie> valeurs;
    bool sousCleListe = false;  // its ListeBlanche subkey opened
    std::vector<ValeurStrategie> liste;
    bool listeTronquee = false;  // more than kMaximumEntreesStrategie values there
};

struct ValeurIgnoree {
    std::wstring nom;    // "Mode", "ListeBlanche\\3"
    std::wstring ligne;  // "Mode : valeur 7 hors limites, ignorée"
};

// The settings in force. An unset optional, an empty list or an empty message
// is today's behaviour, as without the policy.
struct Strategie {
    bool cle = false;
    std::optional<ModeProtection> mode;
    // Each as typed, blanks around dropped: the text of one line of the file
    // (a quoted path may carry its pin), read by the whitelist's line reader.
    std::vector<std::wstring> listeBlanche;
    std::optional<bool> ignorerListeLocale;
    std::wstring messageBandeau;  // one line: control characters became blanks; not cut
    std::optional<bool> protegerOuvrir;
    std::vector<ValeurIgnoree> ignorees;  // in the order read
};

constexpr bool EnAudit(const Strategie& s) {
    return s.mode == ModeProtection::Audit;
}
constexpr bool IgnoreListeLocale(const Strategie& s) {
    return s.ignorerListeLocale == true;
}
constexpr bool ProtegeOuvrir(const Strategie& s) {
    return s.protegerOuvrir == true;
}

// %VAR% expanded as the system expands a REG_EXPAND_SZ; nothing when it cannot.
using DevelopperVariables = std::function<std::optional<std::wstring>(std::wstring_view)>;

// Values of a wrong type, size or range are left out as if absent, each with
// its line in `ignorees`:
// - the DWORDs are REG_DWORD of four bytes only: the Group Policy client
//   writes nothing else, and a REG_SZ "1" is a mistake to show, not to guess;
// - a ListeBlanche value is REG_SZ or REG_EXPAND_SZ, read up to its first
//   zero (an unterminated one up to its end, an odd last byte dropped), with
//   blanks around it dropped and nothing else changed; an entry naming no
//   path (blank, or "") or holding a control character is left out;
// - a value of the main key that this version does not know is shown too.
Strategie InterpreterStrategie(const LectureStrategie& lecture,
                               const DevelopperVariables& developper);

// The entries of these ListeBlanche values, as InterpreterStrategie reads
// them; those it would ignore are left out.
std::vector<std::wstring> EntreesListe(std::vector<ValeurStrategie> valeurs,
                                       const DevelopperVariables& developper);

// Data of a REG_SZ or REG_EXPAND_SZ in UTF-16LE bytes, up to the first zero.
std::wstring TexteLarge(std::string_view octets);

// The banner's line: the text as is up to `limite` characters, else its first
// `limite - 1` and "…", never splitting a surrogate pair.
std::wstring CouperMessage(std::wstring_view texte, std::size_t limite = kLongueurMessageBandeau);

// "REG_SZ", "REG_MULTI_SZ"; "42" for a number Windows gives no name.
std::wstring NomType(TypeValeur type);

}  // namespace veldorin
