// Every text the program's windows and message boxes show, by window, wide as
// the system's W functions take them. Any folder may include this file; it
// includes nothing of the program's. The elements' own labels stay in their
// windows' tables, and the words the portable tables reckon with (Office
// versions and levels, the script host's states) stay in those tables.
#pragma once

#include <string>

namespace veldorin {

// The banner: its window's name, never shown (it has no caption).
inline constexpr wchar_t kTitreBandeau[] = L" VELDORIN ANTI-SCRIPT";

// The settings window.
inline constexpr wchar_t kTitreReglages[] = L" Paramétrages";

inline const std::wstring kCorpsIntroduction =
    L"VELDORIN est un petit utilitaire en français qui vise à limiter les exécutions accidentelles "
    L"de scripts. \r\n\r\n\r\n"
    L"Les scripts sont tous bloqués donc si vous souhaitez en autoriser "
    L"vous devrez utiliser la liste blanche.\r\n\r\n"
    L"Attention : ce programme ne remplace pas l'antivirus.";
inline const std::wstring kTexteBienvenue = L"Bienvenue !\r\n\r\n" + kCorpsIntroduction;
// After a pinned entry's path in the settings window's list, and after one
// whose pin is malformed (which allows nothing).
inline constexpr wchar_t kMarqueEmpreinte[] = L" (empreinte)";
inline constexpr wchar_t kMarqueEmpreinteIllisible[] = L" (empreinte illisible)";
inline const std::wstring kTexteIntroduction = L"\r\n\r\n" + kCorpsIntroduction;

inline constexpr wchar_t kTexteInstructionOffice[] =
    L"Cliquer sur les noms des logiciels autant de fois que necessaire afin de sélectionner le "
    L"niveau de sécurité souhaité. Ces renforts s'appliqueront à tous les utilisateurs Windows.";

inline constexpr wchar_t kInfobulleAjouter[] = L" AJOUTER ";
inline constexpr wchar_t kInfobulleRetirer[] = L" RETIRER ";
inline constexpr wchar_t kInfobulleSauver[] = L" ENREGISTRER LA LISTE ";
inline constexpr wchar_t kInfobulleDesinstaller[] = L" RESTAURER LES PARAMETRES D'ORIGINE ";

inline constexpr wchar_t kMessageListeNonEnregistree[] =
    L"La liste blanche n'a pas pu être enregistrée : le fichier LISTE-BLANCHE.DAT ou son dossier "
    L"est protégé en écriture, ou utilisé par un autre programme.\r\n\r\n"
    L"L'ancienne liste est conservée telle quelle.";

// Without administrator rights, beside the button that starts the program
// again with them.
inline constexpr wchar_t kTexteDroitsRequis[] =
    L"La protection ne se modifie qu'en administrateur.";
inline constexpr wchar_t kQuestionModificationsPerdues[] =
    L"La liste blanche a été modifiée et n'est pas enregistrée.\r\n\r\n"
    L"Relancer en administrateur sans l'enregistrer ?";
inline constexpr wchar_t kMessageRelanceImpossible[] =
    L"VELDORIN n'a pas pu être relancé en administrateur.\r\n\r\n"
    L"Les paramétrages restent ouverts tels quels.";
// Elevated with another account's password: its own Office levels show.
inline constexpr wchar_t kTexteAutreCompte[] =
    L"Niveaux Office affichés : ceux du compte administrateur, pas ceux de votre compte.";
// Elevated, and the desktop's account could not be told.
inline constexpr wchar_t kTexteCompteInconnu[] =
    L"Niveaux Office affichés : ceux du compte qui exécute VELDORIN, peut-être pas le vôtre.";

// The machine's policy in the settings window: the mark of its entries in the
// list, why they stay, why the local list is not offered, audit mode's line.
inline constexpr wchar_t kMarqueEntreeStrategie[] = L" (stratégie)";
inline constexpr wchar_t kTexteEntreeStrategie[] =
    L"\r\n\r\nCette entrée est fixée par la stratégie de l'administrateur : elle ne peut pas "
    L"être retirée ici.";
inline constexpr wchar_t kTexteListeLocaleIgnoree[] =
    L"\r\n\r\nLa stratégie de l'administrateur ne retient que ses propres entrées : la liste "
    L"blanche de ce poste n'est ni lue ni modifiable ici.";
inline constexpr wchar_t kTexteModeAudit[] =
    L"Mode audit : les scripts hors liste s'exécutent et sont notés.";

// On a control while reg.exe writes what it asked for.
inline constexpr wchar_t kTexteEnCours[] = L"…";

// The protection state window.
inline constexpr wchar_t kTitreEtat[] = L" État de la protection";
inline constexpr wchar_t kTitreReglesDossier[] = L"Règles de dossier de la liste blanche";

// The script picker.
inline constexpr wchar_t kTitreSelecteur[] = L"Sélectionner le script à mettre en liste blanche";
// Offers the folder shown as a folder rule: every script in it and below.
inline constexpr wchar_t kAutoriserCeDossier[] = L"Autoriser ce dossier";
inline constexpr wchar_t kLibelleScripts[] =
    L"SCRIPTS : { JS | JSE | VBS | VBE | WSH | WSF | SHS | SHB }";

// The journal window: its columns, and the notices under the list.
inline constexpr wchar_t kTitreJournal[] = L" Journal de VELDORIN";
inline constexpr wchar_t kColonneDate[] = L"Date";
inline constexpr wchar_t kColonneEvenement[] = L"Événement";
inline constexpr wchar_t kColonneScript[] = L"Script";
inline constexpr wchar_t kColonneOuvertPar[] = L"Ouvert par";
inline constexpr wchar_t kAvisJournalVide[] = L"Le journal est vide.";
inline constexpr wchar_t kAvisJournalIllisible[] = L"Le journal n'a pas pu être lu.";
inline constexpr wchar_t kAvisJournalIncomplet[] = L"Une partie du journal n'a pas pu être lue.";
inline constexpr wchar_t kAvisScriptChange[] =
    L"Attention : ce script a changé depuis son blocage.";
inline constexpr wchar_t kAvisScriptIdentique[] = L"Ce script n'a pas changé depuis son blocage.";
inline constexpr wchar_t kAvisEmpreinteInconnue[] =
    L"Empreinte inconnue : rien ne dit si ce script a changé depuis son blocage.";
inline constexpr wchar_t kAvisScriptAbsent[] = L"Ce script n'est plus sur le disque.";
inline constexpr wchar_t kAvisDejaListe[] = L"Ce script figure déjà dans la liste blanche.";
inline constexpr wchar_t kAvisCheminNonEcrivable[] =
    L"Ce chemin ne peut pas être écrit dans la liste blanche.";
inline constexpr wchar_t kAvisAjoute[] =
    L"Ajouté à la liste blanche : enregistrez avec SAUVEGARDER.";
// Why a row's script is not looked at, or nothing is done with it.
inline constexpr wchar_t kAvisVerificationEnCours[] = L"vérification en cours…";
inline constexpr wchar_t kAvisCheminReseau[] = L"chemin réseau : non vérifié";
inline constexpr wchar_t kAvisPasUnFichier[] = L"pas un fichier";
inline constexpr wchar_t kAvisCheminIncomplet[] = L"chemin incomplet : non vérifié";
inline constexpr wchar_t kAvisCheminIrregulier[] = L"chemin irrégulier : non vérifié";
inline constexpr wchar_t kAvisDisqueNonFixe[] = L"pas sur un disque fixe : non vérifié";
inline constexpr wchar_t kAvisLienSurLeChemin[] = L"lien ou jonction sur le chemin : non vérifié";
inline constexpr wchar_t kAvisLigneIncoherente[] = L"ligne incohérente : rien n'est autorisé";

// The message box of a hook installation that failed.
inline constexpr wchar_t kMessageInstallationImpossible[] =
    L"Impossible d'installer car vous n'avez pas exécuté\r\n"
    L"ce fichu programme en tant qu'Administrateur";
inline constexpr wchar_t kTitreInstallationImpossible[] = L"Hmm.. ça commence bien!";

}  // namespace veldorin
