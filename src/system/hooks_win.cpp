#include "system/hooks.h"

#include <windows.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "system/hook_command.h"
#include "system/process_win.h"
#include "system/registre_win.h"
#include "system/script_types.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"

namespace veldorin {
namespace {

// A slow first start of reg, on a busy machine.
constexpr DWORD kAttenteReg = 10000;  // ms

// Where the types' classes are written: the merged view, or the machine's own
// classes (through the merged view a key the user also has lands in the
// user's).
struct Classes {
    HKEY racine;
    std::string prefixe;
    std::string Cle(const std::string& sousCle) const { return prefixe + sousCle; }
};

Classes ClassesDe(RacineCrochets r) {
    if (r == RacineCrochets::Machine) return {HKEY_LOCAL_MACHINE, "Software\\Classes\\"};
    return {HKEY_CLASSES_ROOT, ""};
}

// Created with default security, not inheritable.
Cle CreerCle(const std::string& sousCle,
             const Classes& classes = ClassesDe(RacineCrochets::Fusion)) {
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    Cle cle;
    if (RegCreateKeyExA(classes.racine, classes.Cle(sousCle).c_str(), 0, const_cast<char*>(""),
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, &sa, cle.put(),
                        nullptr) != ERROR_SUCCESS)
        cle.release();
    return cle;
}

bool PoserDefaut(HKEY cle, const std::string& texte) {
    return RegSetValueExA(cle, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(texte.c_str()),
                          static_cast<DWORD>(texte.size() + 1)) == ERROR_SUCCESS;
}

// A key's default value as it was, bytes and type, to be put back unchanged.
struct Defaut {
    bool lu = false;  // false: unknown, left alone
    bool present = false;
    DWORD type = 0;
    std::string octets;
};

Defaut LireDefaut(HKEY cle) {
    Defaut d;
    LONG erreur = ERROR_SUCCESS;
    if (auto valeur = LireValeur(cle, "", &erreur)) {
        d.present = true;
        d.type = static_cast<DWORD>(valeur->type);
        d.octets = std::move(valeur->octets);
    }
    d.lu = d.present || erreur == ERROR_FILE_NOT_FOUND;
    return d;
}

void RemettreDefaut(const Classes& classes, const std::string& sousCle, const Defaut& d) {
    if (!d.lu) return;
    const Cle cle = OuvrirCleValeurs(classes.racine, classes.Cle(sousCle));
    if (!cle) return;
    if (d.present) {
        RegSetValueExA(cle.get(), "", 0, d.type, reinterpret_cast<const BYTE*>(d.octets.data()),
                       static_cast<DWORD>(d.octets.size()));
    } else {
        RegDeleteValueA(cle.get(), "");
    }
}

// What an installation found on one type before hooking it.
struct Releve {
    std::string type;
    std::string creee;  // the first key on the way to the Warn command that was missing
    Defaut commande;    // of the Warn command, when that key was there
    Defaut verbe;       // of Shell, read just before it is written
    bool verbePose = false;
};

Releve Relever(const Classes& classes, const std::string& type) {
    Releve r;
    r.type = type;
    const std::string cles[] = {type, type + "\\Shell", type + "\\Shell\\Warn",
                                type + "\\Shell\\Warn\\Command"};
    for (size_t i = 0; i < std::size(cles); ++i) {
        LONG ouverte = ERROR_SUCCESS;
        const Cle cle = OuvrirCle(classes.racine, classes.Cle(cles[i]), 0, &ouverte);
        // Only a key known to be missing is the installation's to remove: one
        // that does not open for us is there all the same.
        if (ouverte == ERROR_FILE_NOT_FOUND) {
            r.creee = cles[i];
            break;
        }
        if (cle && i + 1 == std::size(cles)) r.commande = LireDefaut(cle.get());
    }
    return r;
}

bool EcrireValeurLarge(HKEY cle, const wchar_t* nom, const ValeurLarge& v) {
    return RegSetValueExW(cle, nom, 0, v.type, reinterpret_cast<const BYTE*>(v.octets.data()),
                          static_cast<DWORD>(v.octets.size())) == ERROR_SUCCESS;
}

std::string CleCommandeVerbe(const std::string& type, const char* verbe) {
    return type + "\\Shell\\" + verbe + "\\Command";
}

// Points the type's Open and Open2 commands at the program, each earlier
// command kept beside the Warn verb first. A verb the type lacks, or with no
// text to run, has nothing to guard; one already hooked keeps what its first
// installation kept.
void CrocherOuvrir(const Classes& classes, const std::string& type, const std::string& commande) {
    for (const VerbeOuvrir& v : kVerbesOuvrir) {
        const Cle cle =
            OuvrirCleTousDroits(classes.racine, classes.Cle(CleCommandeVerbe(type, v.verbe)));
        if (!cle) continue;
        const auto avant = LireValeurLarge(cle.get(), L"");
        const auto texte = avant ? TexteLargeDe(*avant) : std::nullopt;
        if (!texte || EstCrochetDuProgramme(*texte)) continue;
        const Cle warn = OuvrirCleTousDroits(classes.racine, classes.Cle(type + "\\Shell\\Warn"));
        if (!warn || !EcrireValeurLarge(warn.get(), v.garde, *avant)) continue;
        PoserDefaut(cle.get(), commande);
    }
}

// Puts the kept Open and Open2 commands back, type and bytes, where the hook
// still is (one changed since is someone's choice). Anyone able to write the
// key may have written the kept value: only a text of bounded size that is
// not the hook itself is put back.
void RemettreOuvrir(const Classes& classes, const std::string& type) {
    const Cle warn = OuvrirCle(classes.racine, classes.Cle(type + "\\Shell\\Warn"));
    if (!warn) return;
    for (const VerbeOuvrir& v : kVerbesOuvrir) {
        const auto garde = LireValeurLarge(warn.get(), v.garde);
        const auto texte = garde ? TexteLargeDe(*garde) : std::nullopt;
        if (!texte || garde->octets.size() > kOctetsMaxCommandeGardee ||
            EstCrochetDuProgramme(*texte))
            continue;
        const Cle cle =
            OuvrirCleTousDroits(classes.racine, classes.Cle(CleCommandeVerbe(type, v.verbe)));
        const auto maintenant = cle ? LireValeurLarge(cle.get(), L"") : std::nullopt;
        const auto texteMaintenant = maintenant ? TexteLargeDe(*maintenant) : std::nullopt;
        if (!texteMaintenant || !EstCrochetDuProgramme(*texteMaintenant)) continue;
        EcrireValeurLarge(cle.get(), L"", *garde);
    }
}

// Puts back, the last type first, what a failed installation had changed.
void Defaire(const Classes& classes, const std::vector<Releve>& releves) {
    for (auto it = releves.rbegin(); it != releves.rend(); ++it) {
        RemettreOuvrir(classes, it->type);
        if (it->verbePose) RemettreDefaut(classes, it->type + "\\Shell", it->verbe);
        if (!it->creee.empty()) {
            RegDeleteTreeA(classes.racine, classes.Cle(it->creee).c_str());
        } else {
            RemettreDefaut(classes, it->type + "\\Shell\\Warn\\Command", it->commande);
        }
    }
}

std::string TexteDe(const Defaut& d) {
    std::string t = d.octets;
    while (!t.empty() && t.back() == '\0') t.pop_back();
    return t;
}

// The default verb found before the hook, kept beside it for the uninstall.
// A type already hooked keeps what its first installation kept; no default,
// or one that is no plain verb name, is not kept (the uninstall then gives
// Open).
void GarderVerbe(const Classes& classes, const std::string& type, const Defaut& avant) {
    if (!avant.present || avant.type != REG_SZ) return;
    const std::string verbe = TexteDe(avant);
    if (!VerbeGardable(verbe)) return;
    const Cle warn = OuvrirCleTousDroits(classes.racine, classes.Cle(type + "\\Shell\\Warn"));
    if (!warn) return;
    RegSetValueExA(warn.get(), kValeurVerbeOrigine, 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(verbe.c_str()),
                   static_cast<DWORD>(verbe.size() + 1));
}

// What the installation kept, read as untrusted text: a string value only,
// of bounded size.
std::optional<std::string> VerbeGarde(const Classes& classes, const std::string& type) {
    char tampon[kLongueurMaxVerbe + 2] = {};
    DWORD taille = sizeof tampon - 1;
    if (RegGetValueA(classes.racine, classes.Cle(type + "\\Shell\\Warn").c_str(),
                     kValeurVerbeOrigine, RRF_RT_REG_SZ, nullptr, tampon, &taille) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(tampon);
}

}  // namespace

std::string CommandeDuProgramme() {
    const std::string exe = CheminProgramme();
    const size_t sep = exe.find_last_of('\\');
    return CommandeIntercepteur(RepertoireProgramme(),
                                sep == std::string::npos ? exe : exe.substr(sep + 1));
}

bool EstCrochetDuProgramme(std::wstring_view commande) {
    const std::wstring notre = LargeDepuisAnsi(CommandeDuProgramme());
    return !notre.empty() &&
           CompareStringOrdinal(commande.data(), static_cast<int>(commande.size()), notre.c_str(),
                                static_cast<int>(notre.size()), TRUE) == CSTR_EQUAL;
}

std::vector<bool> OuvrirSansControle() {
    std::vector<bool> types;
    for (const TypeScript& t : TypesScript) {
        const std::string type(t.nomRegistre);
        types.push_back(false);
        for (const VerbeOuvrir& v : kVerbesOuvrir) {
            const Cle cle = OuvrirCle(HKEY_CLASSES_ROOT, CleCommandeVerbe(type, v.verbe));
            const auto valeur = cle ? LireValeurLarge(cle.get(), L"") : std::nullopt;
            const auto texte = valeur ? TexteLargeDe(*valeur) : std::nullopt;
            if (texte && !texte->empty() && !EstCrochetDuProgramme(*texte)) types.back() = true;
        }
    }
    return types;
}

Reglage ReglerVerbes(const std::string& verbe, RacineCrochets racine, bool ouvrir) {
    const Classes classes = ClassesDe(racine);
    const std::string commande = CommandeDuProgramme();
    // An installation is whole or not at all: a type left unhooked would run
    // its scripts unchecked while the program looks installed.
    const bool installation = verbe == "Warn";
    std::vector<Releve> releves;
    // The types already hooked are put back before the refusal is told: no
    // type is left pointing to Warn, even should the program be ended then.
    const auto refus = [&releves, &classes] {
        Defaire(classes, releves);
        return Reglage::Refuse;
    };
    for (const TypeScript& t : TypesScript) {
        const std::string type(t.nomRegistre);
        if (installation) releves.push_back(Relever(classes, type));
        {
            const Cle cle = CreerCle(type + "\\Shell\\Warn\\Command", classes);
            if (!cle) return refus();
            if (!PoserDefaut(cle.get(), commande) && installation) return refus();
        }
        const Cle shell = OuvrirCleTousDroits(classes.racine, classes.Cle(type + "\\Shell"));
        if (installation) {
            if (!shell) return refus();
            // A verb that could not be put back is not changed.
            releves.back().verbe = LireDefaut(shell.get());
            if (!releves.back().verbe.lu) return refus();
            GarderVerbe(classes, type, releves.back().verbe);
            releves.back().verbePose = true;
            if (!PoserDefaut(shell.get(), verbe)) return refus();
            if (ouvrir) CrocherOuvrir(classes, type, commande);
        } else if (shell) {
            PoserDefaut(shell.get(), VerbeARemettre(VerbeGarde(classes, type)));
        }
        // Before the Warn verb and what it keeps go.
        if (!installation) RemettreOuvrir(classes, type);
        // Waited for: the removal is over when this returns, and msiexec may
        // take the program's file away next.
        if (verbe == "Open")
            ExecuterEtAttendre(CheminSysteme("reg.exe"),
                               std::string(racine == RacineCrochets::Machine
                                               ? "REG DELETE HKLM\\Software\\Classes\\"
                                               : "REG DELETE HKCR\\") +
                                   type + "\\Shell\\Warn /f",
                               SW_HIDE, kAttenteReg);
    }
    return Reglage::Fait;
}

bool MushiMushi() {
    if (!CreerCle("JSFile\\Shell\\Install")) return false;
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "JSFile\\Shell\\Install");
    return true;
}

}  // namespace veldorin
