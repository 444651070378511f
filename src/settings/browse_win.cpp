#include "settings/browse_win.h"

#include <algorithm>
#include <array>

#include "settings/elements_fenetres.h"
#include "settings/picker_paths.h"
#include "system/chemins_win.h"
#include "system/redirection.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "texts/texts.h"

namespace veldorin {
namespace {

using namespace ids;

// clang-format off
constexpr std::array<Element, 8> kElements{{
    {kLecteurs, Genre::Combo, 0, 240, 120, 3015, 315, L"", WS_VISIBLE, kGrisFonce, kBlanc},
    {kRepertoires, Genre::Liste, 0, 240, 480, 3015, 2340, L"", WS_VISIBLE, kGrisFonce, kBlanc},
    {kFichiers, Genre::Liste, 0, 3360, 240, 3495, 2625, L"", WS_VISIBLE | LBS_SORT, kGrisFonce, kBlanc},
    {kLabelScripts, Genre::Label, 0, 360, 2880, 3855, 495, L"", WS_VISIBLE, kGrisFonce, kTransparent},
    {kLibFichier, Genre::Label, 0, 0, 3480, 3495, 255, L"", SS_CENTER, kNoir, kTransparent},
    {kAnnuler, Genre::Bouton, 0, 4560, 3000, 1095, 375, L"ANNULER", WS_VISIBLE},
    {kValider, Genre::Bouton, 0, 5760, 3000, 975, 375, L"OK", BS_DEFPUSHBUTTON | WS_VISIBLE},
    // Under the buttons, in a row the window gained for it; clear of the hidden path label.
    {kAutoriserDossier, Genre::Bouton, 0, 4560, 3480, 2175, 375, kAutoriserCeDossier, WS_VISIBLE},
}};
// clang-format on

// Overlapped, so that CW_USEDEFAULT places it where the system places new
// windows (a popup goes to the corner of the screen); owned by the settings
// window, so out of the taskbar.
constexpr ModeleFenetre kModele{.classe = VELDORIN_CLASSE_BROWSE,
                                .titre = kTitreSelecteur,
                                .style = WS_OVERLAPPED | kStyleDialogue,
                                .exStyle = kStyleExDialogue,
                                .cx = 6990,
                                .cy = 3960,
                                .fond = kGris,
                                .elements = kElements,
                                .icone = false,
                                .police = true,
                                .placeDuSysteme = true,
                                .centree = false,
                                .defaut = kValider};

bool AvantSansCasse(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_LESS_THAN;
}

// Entries of a folder, folders or files, sorted as the system compares names.
// Listed as the 64-bit system sees them, as the script's decision does: under
// System32 the user's own scripts, not the 32-bit files of SysWOW64.
std::vector<std::string> Contenu(const std::string& dossier, bool dossiers) {
    std::vector<std::string> noms;
    const VueNative vue;
    WIN32_FIND_DATAA d;
    const Recherche recherche(
        FindFirstFileA(Joindre(dossier, "*", OutilsSysteme().octetsDeTete).c_str(), &d));
    if (!recherche) return noms;
    do {
        const std::string nom = d.cFileName;
        if (nom == "." || nom == "..") continue;
        if (((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == dossiers) noms.push_back(nom);
    } while (FindNextFileA(recherche.get(), &d));
    std::sort(noms.begin(), noms.end(), AvantSansCasse);
    return noms;
}

}  // namespace

Browse::Browse(HoteBrowse& hote) : Fenetre(kModele), hote_(hote) {}

std::unique_ptr<Browse> Browse::Ouvrir(HINSTANCE instance, HWND proprietaire, HoteBrowse& hote,
                                       const std::string& cheminRetenu) {
    std::unique_ptr<Browse> b = Fabriquer(instance, proprietaire, hote);
    if (!b) return nullptr;
    b->ChangerDpi(DpiDe(b->hwnd_), nullptr);
    b->Ouverture(cheminRetenu);
    b->Montrer();
    return b;
}

void Browse::Ouverture(const std::string& cheminRetenu) {
    // Where the process stands, until the remembered script says otherwise.
    RemplirLecteurs();
    char courant[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, courant);
    if (n > 0 && n < MAX_PATH) {
        ChoisirLecteur(LecteurDe(courant));
        ChoisirDossier(courant);
    }

    SetWindowTextW(Element(kLibFichier), LargeDepuisAnsi(cheminRetenu).c_str());
    // Each step may fail on its own (no remembered script, a drive or folder
    // gone): the next one runs all the same.
    SetWindowTextW(Element(kLabelScripts), kLibelleScripts);
    const std::string lecteur = LecteurDe(cheminRetenu);
    if (!lecteur.empty()) ChoisirLecteur(lecteur);
    const std::string dossier = DossierDe(cheminRetenu, OutilsSysteme().octetsDeTete);
    if (!dossier.empty()) ChoisirDossier(dossier);
}

void Browse::RemplirLecteurs() {
    HWND combo = Element(kLecteurs);
    char lecteurs[512];
    const DWORD n = GetLogicalDriveStringsA(sizeof lecteurs, lecteurs);
    if (n == 0 || n > sizeof lecteurs) return;
    for (const char* l = lecteurs; *l != '\0'; l += lstrlenA(l) + 1) {
        const std::wstring texte = LargeDepuisAnsi(LecteurDe(l));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texte.c_str()));
    }
}

bool Browse::ChoisirLecteur(const std::string& lecteur) {
    const LRESULT i = SendMessageW(Element(kLecteurs), CB_FINDSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(LargeDepuisAnsi(lecteur).c_str()));
    if (i == CB_ERR) return false;
    SendMessageW(Element(kLecteurs), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    return true;
}

bool Browse::ChoisirDossier(const std::string& demande) {
    // "C:" alone stands for that drive's current folder.
    char complet[MAX_PATH];
    const DWORD n = GetFullPathNameA(demande.c_str(), MAX_PATH, complet, nullptr);
    if (n == 0 || n >= MAX_PATH) return false;
    std::string dossier(complet, n);
    const DWORD attributs = [&] {
        const VueNative vue;
        return GetFileAttributesA(dossier.c_str());
    }();
    if (attributs == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attributs & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    const OctetsDeTete& octets = OutilsSysteme().octetsDeTete;
    if (DernierSeparateur(dossier, octets) != dossier.size() - 1) dossier += '\\';
    dossier_ = dossier;

    // The folder list: the chain from the drive down, then the subfolders.
    HWND liste = Element(kRepertoires);
    SendMessageW(liste, WM_SETREDRAW, FALSE, 0);
    SendMessageW(liste, LB_RESETCONTENT, 0, 0);
    dossiers_.clear();
    const std::vector<std::string> chaine = ChaineDeDossiers(dossier_, octets);
    const size_t niveau = chaine.size();
    for (size_t i = 0; i < chaine.size(); ++i) {
        const std::string& chemin = chaine[i];
        const size_t debut = i == 0 ? 0 : chaine[i - 1].size();
        const std::string nom = i == 0 ? chemin : chemin.substr(debut, chemin.size() - debut - 1);
        dossiers_.push_back(chemin);
        SendMessageW(
            liste, LB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>((std::wstring(2 * i, L' ') + LargeDepuisAnsi(nom)).c_str()));
    }
    SendMessageW(liste, LB_SETCURSEL, static_cast<WPARAM>(dossiers_.size() - 1), 0);
    for (const std::string& sous : Contenu(dossier_, true)) {
        dossiers_.push_back(dossier_ + sous);
        SendMessageW(liste, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(
                         (std::wstring(2 * niveau, L' ') + LargeDepuisAnsi(sous)).c_str()));
    }
    SendMessageW(liste, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(liste, nullptr, TRUE);
    RemplirFichiers();
    return true;
}

void Browse::RemplirFichiers() {
    HWND liste = Element(kFichiers);
    SendMessageW(liste, LB_RESETCONTENT, 0, 0);
    fichiers_.clear();
    const std::string filtre = FiltreScripts();
    for (const std::string& nom : Contenu(dossier_, false))
        if (CorrespondAuFiltre(nom, filtre)) fichiers_.push_back(nom);
    for (const std::string& nom : fichiers_)
        SendMessageW(liste, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(LargeDepuisAnsi(nom).c_str()));
}

void Browse::LecteurChange() {
    HWND combo = Element(kLecteurs);
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR) return;
    wchar_t texte[16] = {};
    if (SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 16) return;
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(texte));
    const std::string lecteur = AnsiDepuisLarge(std::wstring_view(texte).substr(0, 2));
    if (lecteur.empty()) return;
    // A drive that cannot be read (an empty card reader, a gone network
    // drive) sends the lists back to C:, so they never show a drive they are
    // not on.
    if (!ChoisirDossier(lecteur)) {
        ChoisirLecteur("C:");
        ChoisirDossier("C:");
    }
}

void Browse::Valider() {
    HWND liste = Element(kFichiers);
    const LRESULT i = SendMessageW(liste, LB_GETCURSEL, 0, 0);
    if (i != LB_ERR && static_cast<size_t>(i) < fichiers_.size()) {
        // The list is sorted by the system; take the name it shows.
        wchar_t nom[MAX_PATH] = {};
        if (SendMessageW(liste, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < MAX_PATH)
            SendMessageW(liste, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(nom));
        std::string fichier;
        for (const std::string& f : fichiers_)
            if (LargeDepuisAnsi(f) == nom) fichier = f;
        if (fichier.size() > 1)
            hote_.AjouterEntree(Joindre(dossier_, fichier, OutilsSysteme().octetsDeTete));
    }
    Fermer();
}

// The folder shown, as a rule for every script in it and below it: the
// settings window's list takes it like a script, and the rights decide at
// each run.
void Browse::AutoriserDossier() {
    if (!dossier_.empty()) hote_.AjouterEntree(dossier_ + "*");
    Fermer();
}

void Browse::Fermer() {
    DestroyWindow(hwnd_);
}

void Browse::OnClic(int id) {
    switch (id) {
        case kValider:
        case IDOK:
            Valider();
            break;
        case kAnnuler:
        case IDCANCEL:
            Fermer();
            break;
        case kAutoriserDossier:
            AutoriserDossier();
            break;
    }
}

void Browse::OnNotification(int id, int code) {
    switch (id) {
        case kLecteurs:
            if (code == CBN_SELCHANGE) LecteurChange();
            break;
        case kRepertoires:
            if (code == LBN_DBLCLK) {
                const LRESULT i = SendMessageW(Element(kRepertoires), LB_GETCURSEL, 0, 0);
                if (i != LB_ERR && static_cast<size_t>(i) < dossiers_.size())
                    ChoisirDossier(dossiers_[i]);
            }
            break;
        case kFichiers:
            if (code == LBN_DBLCLK) Valider();
            break;
    }
}

// The labels under the lists have a font of their own.
void Browse::OnDpi() {
    Police tahoma = PoliceNommee(L"Tahoma", 83, dpi_);
    for (int id : {kLabelScripts, kLibFichier})
        SendMessageW(Element(id), WM_SETFONT, reinterpret_cast<WPARAM>(tahoma.get()), TRUE);
    policeTahoma_ = std::move(tahoma);
}

LRESULT Browse::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        Fermer();
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veldorin
