#include "interception/interrupteurs_win.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interception/importation.h"
#include "interception/importation_win.h"
#include "journal/journal_win.h"
#include "policy/policy_win.h"
#include "protection/etat_protection_win.h"
#include "protection/installation.h"
#include "protection/protection.h"
#include "system/chemins_win.h"
#include "system/decimal.h"
#include "system/hooks.h"
#include "system/process_win.h"
#include "system/registre_win.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "trust/droits.h"
#include "trust/droits_win.h"
#include "trust/regle_dossier.h"
#include "whitelist/file.h"
#include "whitelist/inventaire_win.h"
#include "whitelist/lignes_texte.h"
#include "wsh/etat_wsh_win.h"

namespace veldorin {
namespace {

// No window waits on reg here: it is given the time a slow first start needs.
constexpr DWORD kAttenteReg = 30000;  // ms

// The code page a redirected output is read in: cmd shows a file's bytes, and
// PowerShell decodes a native program's, in the console's output code page;
// with no console at all, the OEM one a console would have.
UINT PageDeSortie() {
    UINT page = GetConsoleOutputCP();
    if (page == 0 && AttachConsole(ATTACH_PARENT_PROCESS)) {
        page = GetConsoleOutputCP();
        FreeConsole();
    }
    return page != 0 ? page : GetOEMCP();
}

void EcrireOctets(HANDLE sortie, const std::wstring& texte) {
    const UINT page = PageDeSortie();
    const int n = WideCharToMultiByte(page, 0, texte.data(), static_cast<int>(texte.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    std::string octets(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(page, 0, texte.data(), static_cast<int>(texte.size()), octets.data(), n,
                        nullptr, nullptr);
    for (size_t fait = 0; fait < octets.size();) {
        DWORD ecrits = 0;
        const DWORD bloc = static_cast<DWORD>(std::min<size_t>(octets.size() - fait, 1 << 16));
        if (!WriteFile(sortie, octets.data() + fait, bloc, &ecrits, nullptr) || ecrits == 0) return;
        fait += ecrits;
    }
}

// Text for the standard output when there is one (a console, a file, a pipe:
// what a detection script captures), else for the console the program was
// started from; nowhere without either.
void Ecrire(const std::wstring& texte) {
    // Taken before any console is attached, which could put its own in place.
    HANDLE sortie = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (sortie != nullptr && sortie != INVALID_HANDLE_VALUE &&
        GetFileType(sortie) != FILE_TYPE_UNKNOWN) {
        DWORD ecrits = 0;
        if (GetConsoleMode(sortie, &mode))
            WriteConsoleW(sortie, texte.c_str(), static_cast<DWORD>(texte.size()), &ecrits,
                          nullptr);
        else
            EcrireOctets(sortie, texte);
        return;
    }
    // Refused with ERROR_ACCESS_DENIED: the process already has one, given
    // at its start (Wine hands a console down to every child).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    Fichier console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr));
    if (!console) return;
    DWORD ecrits = 0;
    WriteConsoleW(console.get(), texte.c_str(), static_cast<DWORD>(texte.size()), &ecrits, nullptr);
}

// A switch's one line.
void Dire(const std::wstring& ligne) {
    Ecrire(L"VELDORIN : " + ligne + L"\r\n");
}

unsigned Sortir(unsigned code, const std::wstring& ligne) {
    Dire(ligne);
    return code;
}

const std::wstring kUsage =
    L"Usage : veldorin.exe /installer [/liste \"fichier\" [/remplacer-liste]] | /desinstaller "
    L"[/garder-liste] | /verifier"
    L" | /ajouter \"chemin\" [/empreinte] | /retirer \"chemin\" | /importer \"fichier\" | /lister"
    L" | /wsh activer|desactiver";

const std::wstring kAdministrateur = L" : exécutez la commande en tant qu'administrateur.";

// Why a file to import gives no entries, as the line says it; "" when it does.
std::wstring RaisonLecture(EchecImport echec) {
    switch (echec) {
        case EchecImport::Aucun:
            return L"";
        case EchecImport::Illisible:
            return L"n'a pas pu être lu";
        case EchecImport::PasUnFichier:
            return L"n'est pas un fichier";
        case EchecImport::TropGrand:
            return L"dépasse 64 Mio : ce n'est pas une liste blanche";
        case EchecImport::Binaire:
            return L"n'est pas du texte ANSI ou UTF-8 (un caractère nul : de l'UTF-16 ?)";
        case EchecImport::GuillemetOuvert:
            return L"a une ligne dont un guillemet n'est pas refermé";
        case EchecImport::Encodage:
            return L"est en UTF-8 avec des caractères que la page de code ANSI n'a pas";
    }
    return L"";
}

std::wstring Guillemets(const std::string& ansi) {
    return L"« " + LargeDepuisAnsi(ansi) + L" »";
}

std::wstring RaisonRefus(const std::string& chemin);

// The entries of a file to import, checked as /ajouter checks one; the line
// to end with when they cannot be taken.
struct Importees {
    BilanImportListe bilan;
    std::wstring refus;  // "" when taken
};

// Why an entry to import could never match, "" when it can.
std::wstring RaisonRefusImport(const EntreeListe& e) {
    if (ContientControle(e.chemin)) return L"contient un caractère de contrôle";
    if (!e.suite.empty() && EmpreinteDe(e.suite).etat == EtatEmpreinte::Malformee)
        return L"porte une empreinte SHA-256 malformée (64 chiffres hexadécimaux attendus)";
    return RaisonRefus(e.chemin);
}

Importees LireImportees(const std::string& fichier, std::vector<EntreeListe> locales) {
    Importees r;
    const ListeAImporter lue = LireListeAImporter(fichier);
    if (lue.echec != EchecImport::Aucun) {
        r.refus = Guillemets(fichier) + L" " + RaisonLecture(lue.echec);
        return r;
    }
    const auto& majuscules = OutilsSysteme().majuscules;
    // Whole lines: a pin and a folder rule come into the list as the
    // prepared one has them.
    r.bilan = Fusionner<EntreeListe>(
        std::move(locales), lue.entrees,
        [&](const EntreeListe& e) { return CleImport(e, majuscules); },
        [](const EntreeListe& e) { return !RaisonRefusImport(e).empty(); });
    if (r.bilan.refusees > 0) {
        const EntreeListe& e = r.bilan.premierRefus;
        r.refus = Guillemets(fichier) + L" : " + DecimalLarge(r.bilan.refusees) +
                  L" entrée(s) ne peuvent rien nommer, dont " + Guillemets(e.chemin) + L" qui " +
                  RaisonRefusImport(e);
    }
    return r;
}

// What the first run does, without its window: the whitelist made when
// missing (from the package's prepared list when one is given), then the
// whole installation. A refusal leaves no hook, and the list as it was.
unsigned Installer(const CommandeInterrupteur& c) {
    const std::string liste = CheminListeBlanche();
    const bool existait = CheminOccupe(liste);
    if (existait && !FileExists(liste))
        return Sortir(kSortieListeEcriture,
                      L"un dossier occupe la place de la liste blanche, rien n'est installé.");
    // A prepared list is read only when it is to be used: an upgrade that
    // keeps the machine's list does not depend on a share still being there.
    const bool copier = !c.chemin.empty() && (!existait || c.remplacerListe);
    std::vector<EntreeListe> preparee;
    if (copier) {
        // Read by the installation's account, from its own current folder.
        if (RefusAjout(c.chemin) == RefusEntree::Relatif)
            return Sortir(kSortieUsage, Guillemets(c.chemin) +
                                            L" n'est pas un chemin complet ; rien n'est installé.");
        Importees lues = LireImportees(c.chemin, {});
        if (!lues.refus.empty())
            return Sortir(kSortieUsage, lues.refus + L" ; rien n'est installé.");
        preparee = std::move(lues.bilan.entrees);
    }
    // The list replaced is put back when the installation is refused.
    std::optional<std::vector<EntreeListe>> avant;
    if (copier && existait && !(avant = LireTout(liste)))
        return Sortir(kSortieListeIllisible,
                      L"la liste blanche en place n'a pas pu être lue, rien n'est installé.");
    if (copier ? !EcrireTout(liste, preparee) : (!existait && !CreerVide(liste)))
        return Sortir(kSortieListeEcriture,
                      L"la liste blanche n'a pas pu être créée, rien n'est installé.");
    if (InstallerProtection() == Reglage::Refuse) {
        // A list that was there before is the user's: only one made here goes.
        if (!existait) Supprimer(liste);
        if (avant) EcrireTout(liste, *avant);
        return Sortir(kSortieRefus, L"installation refusée" + kAdministrateur);
    }
    EcrireInventaire();
    const std::wstring fait = L"les huit types de scripts passent par VELDORIN";
    if (copier) {
        EnregistrerSauvegarde(static_cast<std::uint32_t>(preparee.size()));
        return Sortir(kSortieFait, fait + L", liste blanche " + Guillemets(c.chemin) +
                                       L" installée (" + DecimalLarge(preparee.size()) +
                                       L" entrée(s)).");
    }
    if (!c.chemin.empty())
        return Sortir(kSortieFait, fait + L", liste blanche en place conservée.");
    return Sortir(kSortieFait, fait + L".");
}

// What DESINSTALLER does, without its window. A refusal keeps the list: the
// removal that ran it is rolled back and needs it again.
unsigned Desinstaller(bool garderListe) {
    if (RetirerProtection() == Reglage::Refuse)
        return Sortir(kSortieRefus, L"restauration refusée" + kAdministrateur);
    RetirerInventaire();
    if (garderListe)
        return Sortir(kSortieFait, L"paramètres d'origine restaurés, liste blanche conservée.");
    const std::string liste = CheminListeBlanche();
    if (FileExists(liste) && !Supprimer(liste))
        return Sortir(
            kSortieListeEcriture,
            L"paramètres d'origine restaurés, mais la liste blanche n'a pas pu être supprimée.");
    return Sortir(kSortieFait, L"paramètres d'origine restaurés, liste blanche supprimée.");
}

// Every entry of another list the local one lacks, all or none: a line that
// could never match refuses the file, as /ajouter refuses it.
unsigned Importer(const std::string& fichier) {
    const std::string liste = CheminListeBlanche();
    auto locales = LireTout(liste);
    if (!locales)
        return Sortir(kSortieListeIllisible,
                      L"la liste blanche n'a pas pu être lue, rien n'est changé.");
    const size_t avant = locales->size();
    // The local entries go through as they are, byte for byte.
    Importees lues = LireImportees(fichier, std::move(*locales));
    if (!lues.refus.empty()) return Sortir(kSortieUsage, lues.refus + L" ; rien n'est changé.");
    const BilanImportListe& b = lues.bilan;
    const std::wstring bilan = Guillemets(fichier) + L" importé : " + DecimalLarge(b.ajoutees) +
                               L" entrée(s) ajoutée(s), " + DecimalLarge(b.deja) +
                               L" déjà dans la liste blanche.";
    if (b.entrees.size() == avant) return Sortir(kSortieFait, bilan);
    if (!EcrireTout(liste, b.entrees))
        return Sortir(kSortieListeEcriture,
                      L"la liste blanche n'a pas pu être enregistrée, elle est inchangée.");
    EnregistrerSauvegarde(static_cast<std::uint32_t>(b.entrees.size()));
    return Sortir(kSortieFait, bilan);
}

// The entries in force, one a line with nothing else, for a script to read;
// the policy's marked. The local ones are left out when the policy says so.
unsigned Lister() {
    const Strategie& strategie = StrategieMachine();
    std::wstring texte;
    std::optional<std::vector<EntreeListe>> locales;
    if (!IgnoreListeLocale(strategie)) {
        locales = LireTout(CheminListeBlanche());
        if (locales)
            for (const EntreeListe& e : *locales)
                if (!e.chemin.empty()) texte += LargeDepuisAnsi(e.chemin) + L"\r\n";
    }
    // Paths alone, as the file's are written.
    for (const std::wstring& e : strategie.listeBlanche)
        texte += EntreeDeTexte(e).chemin + L" (stratégie)\r\n";
    if (!texte.empty()) Ecrire(texte);
    if (!IgnoreListeLocale(strategie) && !locales)
        return Sortir(kSortieListeIllisible, L"la liste blanche n'a pas pu être lue.");
    return kSortieFait;
}

unsigned Verifier() {
    // As the state window counts them: under ProtegerOuvrir, an unguarded
    // Open verb leaves its type unprotected.
    const auto etats = LireEtatTypes().types;
    const std::uint32_t masque = MasqueNonProteges(etats);
    const bool audit = EnAudit(ReglagesStrategieMachine());
    const unsigned code = masque | (audit ? kBitAudit : 0u);
    const std::wstring mode = audit ? L" Mode audit (stratégie) : rien n'est bloqué." : L"";
    if (masque == 0) return Sortir(code, L"les huit types de scripts sont protégés." + mode);
    std::wstring types;
    for (size_t i = 0; i < etats.size(); ++i)
        if (masque & (1u << i)) types += L" " + LargeDepuisAnsi(etats[i].extension);
    return Sortir(code, L"types non protégés :" + types + L"." + mode);
}

// Entries are told apart as the whitelist matches them: case-blind.
bool MemeEntree(const std::string& a, const std::string& b) {
    const auto& majuscules = OutilsSysteme().majuscules;
    return majuscules(a) == majuscules(b);
}

// Why an entry could never match a script, as the line says it; "" when it can.
std::wstring RaisonRefus(const std::string& chemin) {
    RefusEntree refus = RefusAjout(chemin, OutilsSysteme().octetsDeTete);
    if (const auto dossier = DossierDeRegle(LargeDepuisAnsi(chemin));
        refus == RefusEntree::Aucun && dossier) {
        // Never a wildcard to the file system: the folder alone is looked at.
        std::optional<std::wstring> normal = NormaliserChemin(*dossier);
        if (!normal)
            return L"n'est pas un chemin complet (C:\\…\\dossier\\* ou \\\\serveur\\partage\\…\\*)";
        // Without its final '\\', which a file's name would not take.
        if (normal->size() > 3 && normal->back() == L'\\') normal->pop_back();
        const DWORD attributs = GetFileAttributesW(normal->c_str());
        if (attributs != INVALID_FILE_ATTRIBUTES && !(attributs & FILE_ATTRIBUTE_DIRECTORY))
            return L"est une règle de dossier qui nomme un fichier";
        return L"";
    }
    if (refus == RefusEntree::Aucun) {
        const DWORD attributs = GetFileAttributesA(chemin.c_str());
        if (attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY))
            refus = RefusEntree::Dossier;
    }
    switch (refus) {
        case RefusEntree::Aucun:
            return L"";
        case RefusEntree::Relatif:
            return L"n'est pas un chemin complet (C:\\…\\script.vbs ou \\\\serveur\\partage\\…)";
        case RefusEntree::Dossier:
            return L"est un dossier : une entrée nomme un fichier de script";
        case RefusEntree::Joker:
            return L"contient un caractère interdit dans un nom de fichier (* ? < > \" |)";
    }
    return L"";
}

unsigned ChangerListe(const std::string& chemin, bool ajouter, bool epingler) {
    const std::wstring entree = Guillemets(chemin);
    // Only what could match is added; any entry can go, a hand-made one too.
    if (ajouter) {
        const std::wstring raison = RaisonRefus(chemin);
        if (!raison.empty())
            return Sortir(kSortieUsage, entree + L" " + raison + L" ; rien n'est changé.");
    }
    // The content pinned is the file's as the 64-bit system, which runs it, has it.
    std::string empreinte;
    if (epingler) {
        empreinte = DecrireFichier(LargeDepuisAnsi(chemin)).empreinte;
        if (empreinte.empty())
            return Sortir(kSortieEchec, entree +
                                            L" n'a pas pu être lu en entier (absent, illisible ou "
                                            L"de plus de 64 Mio) ; rien n'est changé.");
    }
    const std::string liste = CheminListeBlanche();
    auto entrees = LireTout(liste);
    if (!entrees)
        return Sortir(kSortieListeIllisible,
                      L"la liste blanche n'a pas pu être lue, rien n'est changé.");
    const auto meme = [&](const EntreeListe& e) { return MemeEntree(e.chemin, chemin); };
    std::wstring fait = ajouter ? L" ajouté à la liste blanche." : L" retiré de la liste blanche.";
    if (ajouter) {
        const auto trouvee = std::find_if(entrees->begin(), entrees->end(), meme);
        if (trouvee == entrees->end()) {
            entrees->push_back({chemin, epingler ? SuiteEpinglee(empreinte) : std::string()});
        } else if (!epingler || EmpreinteDe(trouvee->suite).hexa == empreinte) {
            return Sortir(kSortieFait, entree + L" est déjà dans la liste blanche.");
        } else {
            // Pinned now to what the file holds: the content pinned before no longer runs.
            trouvee->suite = SuiteEpinglee(empreinte);
        }
        if (epingler)
            fait = L" ajouté à la liste blanche, épinglé à son contenu (SHA-256 " +
                   LargeDepuisAnsi(empreinte) + L").";
    } else {
        const size_t avant = entrees->size();
        std::erase_if(*entrees, meme);
        if (entrees->size() == avant)
            return Sortir(kSortieFait, entree + L" n'est pas dans la liste blanche.");
    }
    if (!EcrireTout(liste, *entrees))
        return Sortir(kSortieListeEcriture,
                      L"la liste blanche n'a pas pu être enregistrée, elle est inchangée.");
    EnregistrerEntree(
        LargeDepuisAnsi(chemin) + (epingler ? L" sha256=" + LargeDepuisAnsi(empreinte) : L""),
        ajouter);
    // A folder rule allows only while its folder is safe: what it is now is said.
    const auto dossier = DossierDeRegle(LargeDepuisAnsi(chemin));
    if (ajouter && dossier)
        return Sortir(kSortieFait, entree + L" ajouté à la liste blanche ; règle de dossier : " +
                                       TexteVerdict(VerifierDossierRegle(*dossier), NomSysteme) +
                                       L".");
    return Sortir(kSortieFait, entree + fait);
}

// As the settings window switches it: reg on every view, the lock against the
// users' own values with it, then each view read back.
unsigned Wsh(EtatWsh voulu) {
    for (const std::string& commande : CommandesBasculeWsh(voulu, Wow64()))
        ExecuterEtAttendre(CheminSysteme("reg.exe"), commande, SW_HIDE, kAttenteReg);
    const bool tenu = MachineTient(EtatWshLu(LireWsh()), voulu);
    const bool activer = voulu == EtatWsh::Active;
    if (tenu) EnregistrerWsh(activer);
    if (tenu) return Sortir(kSortieFait, activer ? L"WSH est activé." : L"WSH est désactivé.");
    return Sortir(kSortieEchec,
                  activer ? L"WSH n'a pas pu être activé." : L"WSH n'a pas pu être désactivé.");
}

}  // namespace

unsigned JouerInterrupteur(const CommandeInterrupteur& c) {
    switch (c.quoi) {
        case Interrupteur::Installer:
            return Installer(c);
        case Interrupteur::Desinstaller:
            return Desinstaller(c.garderListe);
        case Interrupteur::Verifier:
            return Verifier();
        case Interrupteur::Ajouter:
            return ChangerListe(c.chemin, true, c.empreinte);
        case Interrupteur::Retirer:
            return ChangerListe(c.chemin, false, false);
        case Interrupteur::WshActiver:
            return Wsh(EtatWsh::Active);
        case Interrupteur::WshDesactiver:
            return Wsh(EtatWsh::Desactive);
        case Interrupteur::Importer:
            return Importer(c.chemin);
        case Interrupteur::Lister:
            return Lister();
        case Interrupteur::Inconnu:
            return Sortir(kSortieUsage, L"interrupteur inconnu ; rien n'est changé. " + kUsage);
        case Interrupteur::Invalide:
            break;
    }
    return Sortir(kSortieUsage, L"argument inconnu, manquant ou en trop ; rien n'est changé.");
}

}  // namespace veldorin
