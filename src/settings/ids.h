// Window classes and element identifiers of the settings window and the script
// picker, shared with the tests that drive them from another process.
#pragma once

#define VELDORIN_CLASSE_CONFIG L"VeldorinConfig"
#define VELDORIN_CLASSE_BROWSE L"VeldorinBrowse"
#define VELDORIN_CLASSE_ETAT L"VeldorinEtat"
#define VELDORIN_CLASSE_JOURNAL L"VeldorinJournal"

namespace veldorin::ids {

enum ElementsConfig : int {
    kSpeech = 200,
    kBtnRouge,
    kDesinstaller,
    kLabel1,
    kListeScripts,
    kAjouter,
    kRetirer,
    kSauver,
    kFWSH,
    kEtatWSH,
    kChangeWSH,
    kFMacros,
    kLibOff,
    kLibWord,
    kLibExcel,
    kLibAccess,
    kLibPowerPoint,
    kLibPublisher,
    kDMacros,
    kDroits,
    kRelancer,
    kAutreCompte,
    // The protection strip, under the rest, and the internet-macro label.
    kResume,
    kEtat,
    kJournal,
    kLibInternet,
};

enum ElementsBrowse : int {
    kLecteurs = 300,
    kRepertoires,
    kFichiers,
    kLabelScripts,
    kLibFichier,
    kAnnuler,
    kValider,
};

// The protection state window.
enum ElementsEtat : int {
    kEtatPremier = 400,
};

// The journal window.
enum ElementsJournal : int {
    kJournalPremier = 500,
    kEvenements,
    kAvisEmpreinte,
    kAvisListe,
    kAutoriser,
    kOuvrirDossier,
    kFermerJournal,
};

}  // namespace veldorin::ids
