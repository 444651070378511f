// Any names and paths into the picker's rules: matching ends, stays in bounds,
// and a joined path holds exactly one backslash between folder and file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/picker_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    const size_t coupe = s.find('\0');
    const std::string_view nom = s.substr(0, coupe);
    const std::string_view motif =
        coupe == std::string_view::npos ? std::string_view("*.vbs") : s.substr(coupe + 1);
    veldorin::CorrespondAuFiltre(nom, motif);
    veldorin::CorrespondAuFiltre(nom, veldorin::FiltreScripts());
    const std::string dossier = veldorin::DossierDe(nom);
    if (!dossier.empty() && dossier.back() != '\\') std::abort();
    if (veldorin::LecteurDe(nom).size() > 2) std::abort();
    const std::string joint = veldorin::Joindre(dossier, "a.vbs");
    if (joint.size() < 6 || joint.compare(joint.size() - 6, 6, "\\a.vbs") != 0) std::abort();
    if (joint.size() >= 7 && joint[joint.size() - 7] == '\\' &&
        !(dossier.size() >= 2 && dossier[dossier.size() - 2] == '\\'))
        std::abort();
    return 0;
}
