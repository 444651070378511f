#include "office/office_levels.h"

#include <limits>

namespace veldorin {
namespace {

struct VersionOffice {
    std::string_view numVersion;
    std::string_view texte;
};

constexpr std::array<VersionOffice, 9> VersionsOffice{{
    {"7", "Microsoft Office 95 a été détecté."},
    {"8", "Microsoft Office 97 a été détecté."},
    {"9", "Microsoft Office 2000 a été détecté."},
    {"10", "Microsoft Office 2002 a été détecté."},
    {"11", "Microsoft Office 2003 a été détecté."},
    {"12", "Microsoft Office 2007 a été détecté."},
    {"14", "Microsoft Office 2010 a été détecté."},
    {"15", "Microsoft Office 2013 a été détecté."},
    // Every Office since 2016 calls itself 16.
    {"16", "Microsoft Office 2016 ou ultérieur a été détecté."},
}};

constexpr std::string_view kEnteteLogiciels = "\r\n\r\nLogiciels :";

struct Niveau {
    std::string_view nomValeur;
    int code;
    std::string_view mot;
    std::uint32_t fond;
};

// A DWORD 0 in Level reads back as the text "0", hence 48.
constexpr std::array<Niveau, 10> Niveaux{{
    {"VBAWarnings", 1, "très faible !", CouleurRgb(224, 34, 0)},
    {"VBAWarnings", 48, "élevé !", CouleurRgb(0, 128, 0)},
    {"VBAWarnings", 2, "élevé !", CouleurRgb(0, 128, 0)},
    {"VBAWarnings", 3, "moyen !", CouleurRgb(240, 128, 0)},
    {"VBAWarnings", 4, "très élevé !", CouleurRgb(0, 192, 0)},
    {"VBAWarnings", 5, "?", CouleurRgb(64, 128, 128)},
    {"Level", 48, "très élevé", CouleurRgb(0, 192, 0)},
    {"Level", 1, "très faible", CouleurRgb(224, 34, 0)},
    {"Level", 2, "moyen", CouleurRgb(240, 128, 0)},
    {"Level", 3, "élevé", CouleurRgb(0, 128, 0)},
}};

// The code whose display an absent value takes.
constexpr int CodeAbsent(std::string_view nomValeur) {
    return nomValeur == "VBAWarnings" ? 5 : nomValeur == "Level" ? 3 : 0;
}

struct Pas {
    std::string_view mot;    // shown after "<application> - "
    std::string_view suite;  // sets the next level
};

constexpr std::array<Pas, 9> PasClic{{
    {"?", " /v VBAWarnings /t REG_DWORD /d 1 /f"},
    {"très faible !", " /v VBAWarnings /t REG_DWORD /d 2 /f"},
    {"élevé !", " /v VBAWarnings /t REG_DWORD /d 3 /f"},
    {"moyen !", " /v VBAWarnings /t REG_DWORD /d 4 /f"},
    {"très élevé !", " /v VBAWarnings /t REG_DWORD /d 1 /f"},
    {"très faible", " /v Level /t REG_DWORD /d 2 /f"},
    {"moyen", " /v Level /t REG_DWORD /d 3 /f"},
    {"élevé", " /v Level /t REG_DWORD /d 0 /f"},
    {"très élevé", " /v Level /t REG_DWORD /d 1 /f"},
}};

constexpr std::string_view kSeparateur = " - ";

}  // namespace

const ApplicationOffice* ApplicationNommee(std::string_view nom) {
    for (const auto& a : ApplicationsOffice)
        if (a.nom == nom) return &a;
    return nullptr;
}

std::string NumVersionDepuisCurVer(std::string_view curVer) {
    if (curVer.size() < 19) return {};
    return std::string(curVer.substr(18, 2));
}

std::optional<std::uint64_t> LireNombre(std::string_view texte) {
    size_t i = 0;
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
    if (i == texte.size()) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t n = 0;
    for (; i < texte.size(); ++i) {
        if (texte[i] < '0' || texte[i] > '9') return std::nullopt;
        const auto chiffre = static_cast<std::uint64_t>(texte[i] - '0');
        n = (n > (kMax - chiffre) / 10) ? kMax : n * 10 + chiffre;
    }
    return n;
}

std::optional<std::string_view> TexteVersionOffice(std::string_view numVersion) {
    for (const auto& v : VersionsOffice)
        if (v.numVersion == numVersion) return v.texte;
    return std::nullopt;
}

std::string TexteLabelVersion(std::string_view numVersion) {
    std::string texte(TexteVersionOffice(numVersion).value_or(""));
    texte += kEnteteLogiciels;
    return texte;
}

std::string_view NomValeurSecurite(std::string_view numVersion) {
    const auto n = LireNombre(numVersion);
    return (!n || *n <= 11) ? "Level" : "VBAWarnings";
}

int CodeNiveau(std::string_view texteValeur) {
    return texteValeur.empty() ? 0 : static_cast<unsigned char>(texteValeur[0]);
}

std::optional<AffichageNiveau> OfficeLevel(std::string_view application, std::string_view nomValeur,
                                           int code) {
    if (ApplicationNommee(application) == nullptr) return std::nullopt;
    AffichageNiveau a{std::string(application) + std::string(kSeparateur), CouleurRgb(0, 0, 0)};
    for (const auto& n : Niveaux) {
        if (n.nomValeur == nomValeur && n.code == code) {
            a.texte += n.mot;
            a.fond = n.fond;
            break;
        }
    }
    return a;
}

std::optional<AffichageNiveau> OfficeLevelAbsent(std::string_view application,
                                                 std::string_view nomValeur) {
    return OfficeLevel(application, nomValeur, CodeAbsent(nomValeur));
}

std::optional<std::string_view> SuiteCommandeClic(std::string_view application,
                                                  std::string_view texteLabel) {
    if (ApplicationNommee(application) == nullptr) return std::nullopt;
    if (!texteLabel.starts_with(application)) return std::nullopt;
    texteLabel.remove_prefix(application.size());
    if (!texteLabel.starts_with(kSeparateur)) return std::nullopt;
    texteLabel.remove_prefix(kSeparateur.size());
    for (const auto& p : PasClic)
        if (p.mot == texteLabel) return p.suite;
    return std::nullopt;
}

std::string CleSecuriteSous(std::string_view base, std::string_view numVersion,
                            std::string_view application) {
    std::string cle(base);
    cle += numVersion;
    cle += ".0\\";
    cle += application;
    cle += "\\Security";
    return cle;
}

std::string CleSecurite(std::string_view numVersion, std::string_view application) {
    return CleSecuriteSous("SOFTWARE\\Microsoft\\Office\\", numVersion, application);
}

std::string CommandeChangement(std::string_view numVersion, std::string_view application,
                               std::string_view suite) {
    std::string commande = "REG ADD HKCU\\" + CleSecurite(numVersion, application);
    commande += suite;
    return commande;
}

}  // namespace veldorin
