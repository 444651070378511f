// Window classes and element identifiers of the settings, picker, state and
// journal windows, shared with the tests that drive them from another process.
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
    kEtatEnteteNom,
    kEtatEnteteEtat,
    kEtatEnteteDetail,
    kEtatMessage,
    kEtatReparer,
    kEtatFermer,
    // Row i (the eight types, the script host, Office's five applications):
    // its name, its state, what decides.
    kEtatLignes = 420,
};
inline constexpr int kEtatNombreLignes = 14;
constexpr int IdNomLigne(int i) {
    return kEtatLignes + 3 * i;
}
constexpr int IdEtatLigne(int i) {
    return kEtatLignes + 3 * i + 1;
}
constexpr int IdDetailLigne(int i) {
    return kEtatLignes + 3 * i + 2;
}

// The journal window.
enum ElementsJournal : int {
    kJournalPremier = 500,
    kEvenements,
    kAvisEmpreinte,
    kAvisListe,
    kAutoriser,
    kOuvrirDossier,
    kFermerJournal,
    kAutoriserContenu,
};

}  // namespace veldorin::ids
