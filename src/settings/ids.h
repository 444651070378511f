// Window classes and element identifiers of the settings window and the script
// picker, shared with the tests that drive them from another process.
#pragma once

#define VELDORIN_CLASSE_CONFIG L"VeldorinConfig"
#define VELDORIN_CLASSE_BROWSE L"VeldorinBrowse"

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

}  // namespace veldorin::ids
