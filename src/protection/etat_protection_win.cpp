/*
 * Builds one EtatProtection from the registry, the shell, the script host settings and Office, and
 * carries out a repair plan. LireEtatTypes resolves the types; LireEtatProtection starts from its
 * result and adds the rest. Desaccords compares the resolver's commands with the shell's, so it
 * needs the fuller state: LireEtatTypes leaves commandesSysteme unfilled. Reparer changes the
 * registry, the user's part before the machine's.
 */
#include "protection/etat_protection_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <string>

#include "journal/journal_win.h"
#include "office/office_levels.h"
#include "office/office_policy_win.h"
#include "policy/policy_win.h"
#include "protection/lecteur_systeme_win.h"
#include "system/dll_win.h"
#include "system/hooks.h"
#include "system/process_win.h"
#include "system/registre_win.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "wsh/etat_wsh_win.h"

namespace veldorin {
namespace {

constexpr int kCache = 0;             // SW_HIDE
constexpr DWORD kAttenteReg = 2000;   // ms
constexpr DWORD kCommandeMax = 4096;  // characters

// What Windows says a double-click on the extension runs; nothing where the
// shell's query is missing or has no answer.
std::optional<std::string> CommandeSysteme(std::string_view extension) {
    using Fn = HRESULT(WINAPI*)(ASSOCF, ASSOCSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD*);
    // Wine's query loads the shell's DLLs by bare name, through a search that
    // begins with the program's folder: loaded here from the system folder
    // first, they are found already loaded.
    static const Bibliotheque shell[] = {ChargerSysteme(L"shell32.dll"),
                                         ChargerSysteme(L"shcore.dll"),
                                         ChargerSysteme(L"propsys.dll")};
    static const Fn requete = FonctionSysteme<Fn>(L"shlwapi.dll", "AssocQueryStringW");
    if (requete == nullptr) return std::nullopt;
    std::wstring sortie(kCommandeMax, L'\0');
    DWORD n = kCommandeMax;
    const std::wstring ext = LargeDepuisAnsi(extension);
    if (FAILED(requete(ASSOCF_NONE, ASSOCSTR_COMMAND, ext.c_str(), nullptr, sortie.data(), &n)))
        return std::nullopt;
    // Cut at the first null, or the rest of the 4096 characters would go into the text; the bound
    // holds even without a terminator.
    sortie.resize(wcsnlen(sortie.c_str(), sortie.size()));
    return AnsiDepuisLarge(sortie);
}

// Asks for the size first, then expands; a failure of either call gives the text back as written.
// With SystemRoot at C:\Windows, "%SystemRoot%\notepad.exe" becomes 22 characters, so n is at
// least 23 with the null, which is trimmed off.
std::string Developper(const std::string& texte) {
    const DWORD n = ExpandEnvironmentStringsA(texte.c_str(), nullptr, 0);
    if (n == 0) return texte;
    std::string sortie(n, '\0');
    if (ExpandEnvironmentStringsA(texte.c_str(), sortie.data(), n) == 0) return texte;
    sortie.resize(sortie.find('\0') == std::string::npos ? n : sortie.find('\0'));
    return sortie;
}

// The user's key, or the value of it; gone already counts as done.
bool Supprimer(const Suppression& s) {
    // Without a value name the whole key goes, subkeys included. A missing key passes both calls,
    // so running the same plan twice still succeeds.
    if (!s.valeur) {
        const LONG r = RegDeleteTreeA(HKEY_CURRENT_USER, s.cle.c_str());
        if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) return false;
        const LONG k = RegDeleteKeyA(HKEY_CURRENT_USER, s.cle.c_str());
        return k == ERROR_SUCCESS || k == ERROR_FILE_NOT_FOUND;
    }
    // o tells a key that is absent, which is done, from one that could not be opened, which is a
    // failure.
    LONG o = ERROR_SUCCESS;
    const Cle cle = OuvrirCleValeurs(HKEY_CURRENT_USER, s.cle, &o);
    if (o == ERROR_FILE_NOT_FOUND) return true;
    if (o != ERROR_SUCCESS) return false;
    const LONG r = RegDeleteValueA(cle.get(), s.valeur->c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

}  // namespace

EtatProtection LireEtatTypes() {
    EtatProtection e;
    e.types = ResoudreTypes(LecteurDuSysteme(), CeProgramme());
    // The Open verbs are read only when the policy asks for them guarded.
    const bool ouvrir = ProtegeOuvrir(ReglagesStrategieMachine());
    // Returns at once when ouvrir is false. Otherwise entry i of the list is matched with type i,
    // and a protected type whose entry is true drops to NonInstalle.
    CompterVerbesOuvrir(e.types, ouvrir ? OuvrirSansControle() : std::vector<bool>{}, ouvrir);
    return e;
}

EtatProtection LireEtatProtection() {
    EtatProtection e = LireEtatTypes();
    // Kept at the same index as its type, which is how Desaccords pairs them.
    for (size_t i = 0; i < e.types.size(); ++i)
        e.commandesSysteme[i] = CommandeSysteme(e.types[i].extension);

    LectureWsh wsh = LireWsh();
    // Counted before the views are moved out of wsh.
    e.wow64 = wsh.vues.size() > 1;
    e.vuesWsh = std::move(wsh.vues);
    e.enabledUtilisateur = std::move(wsh.utilisateur);

    // Office's version as the settings window finds it.
    if (const auto curVer =
            LireValeurRegistre(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "")) {
        const std::string num = NumVersionDepuisCurVer(TexteDe(*curVer).value_or(""));
        if (EstNombre(num)) e.numVersion = num;
    }
    // Each Office lookup below takes the version, so without one office gets no entries and the
    // rest of the state is still returned.
    if (e.numVersion.empty()) return e;
    const std::string nomValeur(NomValeurSecurite(e.numVersion));
    for (const ApplicationOffice& a : ApplicationsOffice) {
        ApplicationEtat app{std::string(a.nom),
                            NiveauOfficeApplique(e.numVersion, a.nom, nomValeur,
                                                 LireValeursOffice(e.numVersion, a.nom, nomValeur)),
                            std::nullopt};
        // For other versions blocage stays nullopt, which is not the same as a setting that is
        // off.
        if (BlocageInternetConnu(e.numVersion))
            app.blocage = BlocageInternetApplique(
                e.numVersion, a.nom,
                LireValeursOffice(e.numVersion, a.nom, kValeurBlocageInternet));
        e.office.push_back(std::move(app));
    }
    return e;
}

std::array<bool, 8> Desaccords(const EtatProtection& e) {
    std::array<bool, 8> d{};
    for (size_t i = 0; i < e.types.size(); ++i)
        d[i] = EnDesaccord(e.commandesSysteme[i], e.types[i].commande,
                           Developper(e.types[i].commande));
    return d;
}

BilanReparation Reparer(const PlanReparation& plan, bool droits) {
    BilanReparation b;
    // A failed removal is counted and the loop goes on: three keys with one refused add 2 to
    // retirees and 1 to nonRetirees.
    for (const Suppression& s : plan.suppressions) ++(Supprimer(s) ? b.retirees : b.nonRetirees);
    if (!plan.PartieMachine()) return b;
    // The user's removals above are already done and counted when this returns.
    if (!droits) {
        b.sansDroits = true;
        return b;
    }
    // The two machine steps are independent: one may succeed while the other sets refusee.
    if (plan.crochets) {
        if (ReglerVerbes("Warn", RacineCrochets::Machine, ProtegeOuvrir(StrategieMachine())) ==
            Reglage::Fait) {
            b.crochets = true;
            EnregistrerCrochets(true);
        } else {
            b.refusee = true;
        }
    }
    if (plan.verrouillerWsh) {
        // The outcome of each command is not looked at here; reading the settings again below
        // decides.
        for (const std::string& commande : CommandesWsh(kCommandeIgnorerUtilisateur, Wow64()))
            ExecuterEtAttendre(CheminSysteme("reg.exe"), commande, kCache, kAttenteReg);
        // Done where every view now holds it.
        bool partout = true;
        // One view that lacks the setting is enough to report a refusal.
        for (const EtatWshApplique& v : EtatWshLu(LireWsh()).vues)
            partout = partout && v.utilisateurIgnore;
        if (partout)
            b.wsh = true;
        else
            b.refusee = true;
    }
    return b;
}

}  // namespace veldorin
