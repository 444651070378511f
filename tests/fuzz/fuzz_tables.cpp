// Any registry texts into the Office tables and the script host state: no
// crash, and every shown word comes with a step back into the tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "office/office_levels.h"
#include "system/valeur_registre.h"
#include "wsh/etat_wsh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view texte(reinterpret_cast<const char*>(data), size);
    const std::string version = veldorin::NumVersionDepuisCurVer(texte);
    if (version.size() > 2) std::abort();
    const std::string_view nom = veldorin::NomValeurSecurite(version);
    if (nom != "Level" && nom != "VBAWarnings") std::abort();
    // Whatever the version, one heading, at the end.
    const std::string libelle = veldorin::TexteLabelVersion(version);
    constexpr std::string_view kEntete = "\r\n\r\nLogiciels :";
    if (!libelle.ends_with(kEntete) || libelle.find("Logiciels") != libelle.size() - 11)
        std::abort();
    for (const auto& app : veldorin::ApplicationsOffice) {
        const auto niveau = veldorin::OfficeLevel(app.nom, nom, veldorin::CodeNiveau(texte));
        if (!niveau) std::abort();
        // A known level always steps on, an unknown one never runs a command.
        const auto suite = veldorin::SuiteCommandeClic(app.nom, niveau->texte);
        const bool connu = niveau->texte.size() > app.nom.size() + 3;
        if (connu != suite.has_value()) std::abort();
        veldorin::SuiteCommandeClic(app.nom, texte);
    }
    const veldorin::ValeurRegistre valeur = veldorin::ValeurTexte(texte);
    veldorin::EtatWshPourVue(veldorin::VueWsh{valeur, valeur}, valeur);
    return 0;
}
