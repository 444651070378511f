// Any registry a user and a machine may hold: the resolver ends, its answer
// holds together, and its repair, carried out, gives what it foretold.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../protection/registre_memoire.h"
#include "office/office_policy.h"
#include "protection/protection.h"
#include "wsh/etat_wsh.h"

namespace {

using namespace veldorin;

// The keys a double-click on a .vbs goes through, and a few beside them.
constexpr const char* kCles[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoice",
    "Software\\Classes\\.vbs",
    "Software\\Classes\\.vbs\\Shell\\Open\\Command",
    "Software\\Classes\\VBSFile\\Shell",
    "Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
    "Software\\Classes\\VBSFile\\Shell\\Open\\Command",
    "Software\\Classes\\VBSFile\\Shell\\Open",
    "Software\\Classes\\VBSFile\\CurVer",
    "Software\\Classes\\A\\Shell",
    "Software\\Classes\\A\\Shell\\Open\\Command",
    "Software\\Classes\\A\\CurVer",
    "Software\\Classes\\B\\CurVer",
    "Software\\Classes\\B\\Shell\\Zz\\Command",
    "Software\\Classes\\WSFFile\\Shell\\Warn\\Command",
    "Software\\Classes\\Applications\\wscript.exe\\Shell\\open\\Command",
    "Software\\Classes\\Applications\\notepad.exe\\Shell\\open\\Command",
};
constexpr const char* kTextes[] = {
    "VBSFile",
    "A",
    "B",
    "WSFFile",
    "Warn",
    "Open",
    "open,Warn",
    "Zz",
    "",
    "\"C:\\V\\veldorin.exe\" %1",
    "C:\\V\\veldorin.exe %1",
    "\"D:\\veldorin.exe\" %1",
    "%SystemRoot%\\notepad.exe %1",
    "notepad %1",
    "wscript \"%1\"",
    "Applications\\wscript.exe",
    "Applications\\notepad.exe",
};
constexpr TypeValeur kTypes[] = {TypeValeur::Sz, TypeValeur::ExpandSz, TypeValeur::Dword,
                                 TypeValeur::Binaire, static_cast<TypeValeur>(7)};

ValeurRegistre Valeur(FuzzedDataProvider& f) {
    const TypeValeur type = f.PickValueInArray(kTypes);
    std::string octets = f.ConsumeBool() ? std::string(f.PickValueInArray(kTextes))
                                         : f.ConsumeRandomLengthString(64);
    if (f.ConsumeBool()) octets += '\0';
    return {type, octets};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider f(data, size);
    essai::RegistreMemoire r;
    r.Variable("SystemRoot", "C:\\Windows");
    const IdentiteProgramme programme{"C:\\V\\veldorin.exe", "\"C:\\V\\veldorin.exe\" %1"};
    for (int i = 0; i < 24 && f.remaining_bytes() > 0; ++i) {
        const Racine racine = f.ConsumeBool() ? Racine::Utilisateur : Racine::Machine;
        std::string cle = f.ConsumeBool() ? std::string(f.PickValueInArray(kCles))
                                          : "Software\\Classes\\" + f.ConsumeRandomLengthString(24);
        const std::string nom =
            f.ConsumeBool() ? (f.ConsumeBool() ? "" : "ProgId") : f.ConsumeRandomLengthString(8);
        r.Valeur(racine, cle, nom, Valeur(f));
    }

    const EtatType e = ResoudreType(r.Lecteur(), programme, ".vbs");
    const bool programmeLui = e.motif == Motif::Programme;
    if ((e.protection == Protection::Protege) != programmeLui) std::abort();
    if (programmeLui && e.programme.size() != programme.chemin.size()) std::abort();
    const bool rienNeLance = e.motif == Motif::Ouvreur || e.motif == Motif::SansAssociation;
    if ((e.protection == Protection::OuvertSansExecution) != rienNeLance) std::abort();
    // Another program is left alone; only what runs the script is not protected.
    if ((e.protection == Protection::OuvertPar) != (e.motif == Motif::AutreProgramme)) std::abort();
    if (e.protection == Protection::Contourne &&
        (e.reparation.suppressions.empty() || !e.cleDecisive.starts_with("HKCU\\")))
        std::abort();
    if (e.protection == Protection::NonInstalle && !e.reparation.reinstallerCrochets) std::abort();
    if (EstProtege(e.protection) &&
        (!e.reparation.suppressions.empty() || e.reparation.reinstallerCrochets))
        std::abort();
    if (!EstProtege(e.protection)) {
        r.Reparer(e.reparation, programme);
        if (ResoudreType(r.Lecteur(), programme, ".vbs").protection != e.reparation.apres)
            std::abort();
    }
    const auto tous = ResoudreTypes(r.Lecteur(), programme);
    if ((MasqueNonProteges(tous) >> 8) != 0) std::abort();

    // The script host: off only where a value that decided reads 0.
    const VueWsh vue{Valeur(f),
                     f.ConsumeBool() ? std::optional<ValeurRegistre>(Valeur(f)) : std::nullopt};
    const std::optional<ValeurRegistre> utilisateur =
        f.ConsumeBool() ? std::optional(Valeur(f)) : std::nullopt;
    const EtatWshApplique w = EtatWshPourVue(vue, utilisateur);
    if (w.etat == EtatWsh::Desactive) {
        const auto& decisive = w.source == SourceWsh::Utilisateur ? utilisateur : vue.enabled;
        if (w.source == SourceWsh::Defaut || !decisive || NombreDe(*decisive) != 0u) std::abort();
    }

    // Office: an imposed level never steps on a click.
    const ValeursOffice office{Valeur(f), Valeur(f), Valeur(f)};
    for (const auto& app : ApplicationsOffice) {
        for (const char* version : {"11", "16"}) {
            const std::string_view nom = NomValeurSecurite(version);
            const NiveauApplique n = NiveauOfficeApplique(version, app.nom, nom, office);
            const auto a = AffichageNiveauApplique(app.nom, nom, n);
            if (!a) std::abort();
            if (EstStrategie(n.source) && SuiteCommandeClic(app.nom, a->texte)) std::abort();
            BlocageInternetApplique(version, app.nom, office);
        }
    }
    return 0;
}
