#include "system/hook_command.h"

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

}  // namespace veldorin
