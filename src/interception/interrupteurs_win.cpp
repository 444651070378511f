#include "interception/interrupteurs_win.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "journal/journal_win.h"
#include "protection/installation.h"
#include "protection/lecteur_systeme_win.h"
#include "protection/protection.h"
#include "system/chemins_win.h"
#include "system/hooks.h"
#include "system/process_win.h"
#include "system/registre_win.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "whitelist/file.h"
#include "wsh/etat_wsh_win.h"

namespace veldorin {
namespace {

// No window waits on reg here: it is given the time a slow first start needs.
constexpr DWORD kAttenteReg = 30000;  // ms

// One line for the console the program was started from; none without one.
void Dire(const std::wstring& ligne) {
    // Refused with ERROR_ACCESS_DENIED: the process already has one, given
    // at its start (Wine hands a console down to every child).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    const Fichier sortie(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                     nullptr));
    if (!sortie) return;
    const std::wstring texte = L"VELDORIN : " + ligne + L"\r\n";
    DWORD ecrits = 0;
    WriteConsoleW(sortie.get(), texte.c_str(), static_cast<DWORD>(texte.size()), &ecrits, nullptr);
}

unsigned Sortir(unsigned code, const std::wstring& ligne) {
    Dire(ligne);
    return code;
}

const std::wstring kUsage =
    L"Usage : veldorin.exe /installer | /desinstaller [/garder-liste] | /verifier"
    L" | /ajouter \"chemin\" [/empreinte] | /retirer \"chemin\" | /wsh activer|desactiver";

const std::wstring kAdministrateur = L" : exécutez la commande en tant qu'administrateur.";

// What the first run does, without its window: the whitelist made when
// missing, then the whole installation. A refusal leaves no hook, and no list
// it made.
unsigned Installer() {
    const std::string liste = CheminListeBlanche();
    const bool existait = CheminOccupe(liste);
    if (existait && !FileExists(liste))
        return Sortir(kSortieListeEcriture,
                      L"un dossier occupe la place de la liste blanche, rien n'est installé.");
    if (!existait && !CreerVide(liste))
        return Sortir(kSortieListeEcriture,
                      L"la liste blanche n'a pas pu être créée, rien n'est installé.");
    if (InstallerProtection() == Reglage::Refuse) {
        // A list that was there before is the user's: only one made here goes.
        if (!existait) Supprimer(liste);
        return Sortir(kSortieRefus, L"installation refusée" + kAdministrateur);
    }
    return Sortir(kSortieFait, L"les huit types de scripts passent par VELDORIN.");
}

// What DESINSTALLER does, without its window. A refusal keeps the list: the
// removal that ran it is rolled back and needs it again.
unsigned Desinstaller(bool garderListe) {
    if (RetirerProtection() == Reglage::Refuse)
        return Sortir(kSortieRefus, L"restauration refusée" + kAdministrateur);
    if (garderListe)
        return Sortir(kSortieFait, L"paramètres d'origine restaurés, liste blanche conservée.");
    const std::string liste = CheminListeBlanche();
    if (FileExists(liste) && !Supprimer(liste))
        return Sortir(
            kSortieListeEcriture,
            L"paramètres d'origine restaurés, mais la liste blanche n'a pas pu être supprimée.");
    return Sortir(kSortieFait, L"paramètres d'origine restaurés, liste blanche supprimée.");
}

unsigned Verifier() {
    const auto etats = ResoudreTypes(LecteurDuSysteme(), CeProgramme());
    const std::uint32_t masque = MasqueNonProteges(etats);
    if (masque == 0) return Sortir(0, L"les huit types de scripts sont protégés.");
    std::wstring types;
    for (size_t i = 0; i < etats.size(); ++i)
        if (masque & (1u << i)) types += L" " + LargeDepuisAnsi(etats[i].extension);
    return Sortir(masque, L"types non protégés :" + types + L".");
}

// Entries are told apart as the whitelist matches them: case-blind.
bool MemeEntree(const std::string& a, const std::string& b) {
    const auto& majuscules = OutilsSysteme().majuscules;
    return majuscules(a) == majuscules(b);
}

// Why an entry could never match a script, as the line says it; "" when it can.
std::wstring RaisonRefus(const std::string& chemin) {
    RefusEntree refus = RefusAjout(chemin, OutilsSysteme().octetsDeTete);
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
        case RefusEntree::RegleDossier:
            return L"est une règle de dossier (\\*), que cette version ne prend pas en charge";
    }
    return L"";
}

unsigned ChangerListe(const std::string& chemin, bool ajouter, bool epingler) {
    const std::wstring entree = L"« " + LargeDepuisAnsi(chemin) + L" »";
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
            return Installer();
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
        case Interrupteur::Inconnu:
            return Sortir(kSortieUsage, L"interrupteur inconnu ; rien n'est changé. " + kUsage);
        case Interrupteur::Invalide:
            break;
    }
    return Sortir(kSortieUsage, L"argument inconnu, manquant ou en trop ; rien n'est changé.");
}

}  // namespace veldorin
