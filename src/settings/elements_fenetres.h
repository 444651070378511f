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
    // Audit mode's line, beside the protection strip.
    kAudit,
};

// The ink of the policy's entries in the settings window's list, and of the
// "would have been blocked" rows in the journal window (COLORREF: 0x00BBGGRR).
inline constexpr unsigned long kEncreEntreeStrategie = 0x00800080;  // RGB(128, 0, 128)
inline constexpr unsigned long kEncreAudit = 0x000060B0;            // RGB(176, 96, 0)

enum ElementsBrowse : int {
    kLecteurs = 300,
    kRepertoires,
    kFichiers,
    kLabelScripts,
    kLibFichier,
    kAnnuler,
    kValider,
    kAutoriserDossier,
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
    // Row i (the eight types, the script host, Office's five applications,
    // then the machine's policy): its name, its state, what decides.
    kEtatLignes = 420,
};
inline constexpr int kEtatLignesStrategie = 6;
inline constexpr int kEtatNombreLignes = 14 + kEtatLignesStrategie;
constexpr int IdNomLigne(int i) {
    return kEtatLignes + 3 * i;
}
constexpr int IdEtatLigne(int i) {
    return kEtatLignes + 3 * i + 1;
}
constexpr int IdDetailLigne(int i) {
    return kEtatLignes + 3 * i + 2;
}
// The folder rules' section: its title, then rule i's entry and its verdict.
inline constexpr int kEtatRegles = 480;
inline constexpr int kEtatNombreRegles = 6;
constexpr int IdRegle(int i) {
    return kEtatRegles + 1 + 2 * i;
}
constexpr int IdVerdictRegle(int i) {
    return kEtatRegles + 2 + 2 * i;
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
