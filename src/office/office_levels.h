// Macro security levels of the Office applications: what the settings window
// shows for each one and the command a click on its label runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

// 0x00BBGGRR, red in the low byte, as Windows stores colours.
constexpr std::uint32_t CouleurRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

struct ApplicationOffice {
    std::string_view nom;  // also the key under the version's key
};

// In refresh order.
inline constexpr std::array<ApplicationOffice, 5> ApplicationsOffice{{
    {"Word"},
    {"Excel"},
    {"Access"},
    {"PowerPoint"},
    {"Publisher"},
}};

const ApplicationOffice* ApplicationNommee(std::string_view nom);

// NumVersion: the two characters after "Excel.Application." in the default
// value of Excel.Application\CurVer ("12", "8"); empty when the text is shorter.
std::string NumVersionDepuisCurVer(std::string_view curVer);

// Strict numeric read: optional leading blanks (space, tab), then one or more
// ASCII digits and nothing else. Signs, decimals, hex or trailing blanks make
// the text non-numeric. Values too large for 64 bits saturate: they still
// compare as "some large number".
std::optional<std::uint64_t> LireNombre(std::string_view texte);
inline bool EstNombre(std::string_view texte) {
    return LireNombre(texte).has_value();
}

// "Microsoft Office 2007 a été détecté." for "12"; nothing for an unknown
// version.
std::optional<std::string_view> TexteVersionOffice(std::string_view numVersion);

// The version label after a refresh, made afresh each time: the version text
// (none for an unknown version), then the software heading.
std::string TexteLabelVersion(std::string_view numVersion);

// "Level" up to Office 2003 (and whenever NumVersion is not a number),
// "VBAWarnings" after.
std::string_view NomValeurSecurite(std::string_view numVersion);

// Code of the first character of the value's text, 0 for an empty text.
int CodeNiveau(std::string_view texteValeur);

struct AffichageNiveau {
    std::string texte;   // "Word - élevé !"
    std::uint32_t fond;  // background of the label
};

// Nothing for an application outside ApplicationsOffice.
std::optional<AffichageNiveau> OfficeLevel(std::string_view application, std::string_view nomValeur,
                                           int code);
// The value does not exist: "?" for VBAWarnings, "élevé" (the default of the
// older versions) for Level.
std::optional<AffichageNiveau> OfficeLevelAbsent(std::string_view application,
                                                 std::string_view nomValeur);

// The REG ADD tail for the next level, from the label's whole current text;
// nothing when the text shows no known level.
std::optional<std::string_view> SuiteCommandeClic(std::string_view application,
                                                  std::string_view texteLabel);
// Written when VBAWarnings does not exist.
inline constexpr std::string_view kSuiteVbaAbsente = " /v VBAWarnings /t REG_DWORD /d 5 /f";

// base + "<n>.0\<application>\Security".
std::string CleSecuriteSous(std::string_view base, std::string_view numVersion,
                            std::string_view application);
// Under HKEY_CURRENT_USER.
std::string CleSecurite(std::string_view numVersion, std::string_view application);
std::string CommandeChangement(std::string_view numVersion, std::string_view application,
                               std::string_view suite);

}  // namespace veldorin
