#include "system/hook_command.h"

#include "system/ascii.h"

namespace veldorin {

std::string CommandeIntercepteur(std::string_view repertoire, std::string_view nomFichierExe) {
    // The name without its extension, then ".exe", whatever case it was run as.
    const size_t point = nomFichierExe.find_last_of('.');
    const std::string_view base =
        point == std::string_view::npos ? nomFichierExe : nomFichierExe.substr(0, point);
    std::string commande = "\"";
    commande += repertoire;
    commande += '\\';
    commande += base;
    commande += ".exe\" %1";
    return commande;
}

bool VerbeGardable(std::string_view verbe) {
    if (verbe.empty() || verbe.size() > kLongueurMaxVerbe) return false;
    for (const char c : verbe) {
        const bool lettre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!lettre && !(c >= '0' && c <= '9') && c != '_' && c != '-') return false;
    }
    // Ours: putting it back would leave the type pointing to a removed verb.
    return !EgauxAscii(verbe, "Warn");
}

std::string VerbeARemettre(const std::optional<std::string>& garde) {
    if (!garde || !VerbeGardable(*garde)) return "Open";
    return *garde;
}

}  // namespace veldorin
