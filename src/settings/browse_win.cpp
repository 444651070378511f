#include "settings/browse.h"

#include <algorithm>
#include <array>

#include "settings/config.h"
#include "settings/ids.h"
#include "settings/picker_paths.h"
#include "system/window_proc.h"

namespace veldorin {
namespace {

using namespace ids;

constexpr COLORREF kGris = RGB(224, 224, 224);
constexpr COLORREF kEncre = RGB(64, 64, 64);
constexpr COLORREF kBlanc = RGB(255, 255, 255);
// Overlapped, so that CW_USEDEFAULT places it where the system places new
// windows (a popup goes to the corner of the screen); owned by the settings
// window, so out of the taskbar.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kStyleEx = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kLargeur = 6990;  // client area, twips
constexpr int kHauteur = 3450;

constexpr std::array<Element, 7> kElements{{
    {kLecteurs, Genre::Combo, 0, 240, 120, 3015, 315, L"", WS_VISIBLE, kEncre, kBlanc},
    {kRepertoires, Genre::Liste, 0, 240, 480, 3015, 2340, L"", WS_VISIBLE, kEncre, kBlanc},
    {kFichiers, Genre::Liste, 0, 3360, 240, 3495, 2625, L"", WS_VISIBLE | LBS_SORT, kEncre, kBlanc},
    {kLabelScripts, Genre::Label, 0, 360, 2880, 3855, 495, L"", WS_VISIBLE, kEncre, kTransparent},
    {kLibFichier, Genre::Label, 0, 0, 3480, 3495, 255, L"", SS_CENTER, RGB(0, 0, 0), kTransparent},
    {kAnnuler, Genre::Bouton, 0, 4560, 3000, 1095, 375, L"ANNULER", WS_VISIBLE},
    {kValider, Genre::Bouton, 0, 5760, 3000, 975, 375, L"OK", BS_DEFPUSHBUTTON | WS_VISIBLE},
}};

bool AvantSansCasse(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
}

// Entries of a folder, folders or files, sorted as the system compares names.
std::vector<std::string> Contenu(const std::string& dossier, bool dossiers) {
    std::vector<std::string> noms;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(Joindre(dossier, "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return noms;
    do {
        const std::string nom = d.cFileName;
        if (nom == "." || nom == "..") continue;
        if (((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == dossiers) noms.push_back(nom);
    } while (FindNextFileA(h, &d));
    FindClose(h);
    std::sort(noms.begin(), noms.end(), AvantSansCasse);
    return noms;
}

}  // namespace

Browse::Browse(Config& config) : config_(config), couleurs_(kElements, kGris) {}

std::unique_ptr<Browse> Browse::Ouvrir(HINSTANCE instance, Config& config, const std::string& cheminRetenu) {
    if (!EnregistrerClasse(instance, VELDORIN_CLASSE_BROWSE, ProcDeFenetre<Browse>, kGris, false)) return nullptr;

    std::unique_ptr<Browse> b(new Browse(config));
    b->dpi_ = DpiEcran();
    const int dpi = b->dpi_;
    b->police_ = PoliceMessage(dpi);
    b->policeTahoma_ = Police(L"Tahoma", 83, dpi);
    const SIZE taille = TailleExterieure(kLargeur, kHauteur, kStyle, kStyleEx, dpi);
    HWND hwnd = CreateWindowExW(kStyleEx, VELDORIN_CLASSE_BROWSE, L"Sélectionner le script à mettre en liste blanche",
                                kStyle, CW_USEDEFAULT, CW_USEDEFAULT, taille.cx, taille.cy, config.Hwnd(), nullptr,
                                instance, b.get());
    if (hwnd == nullptr) return nullptr;
    if (!CreerElements(hwnd, kElements, dpi, static_cast<HFONT>(b->police_.get()))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    b->DonnerPolices();
    b->ChangerDpi(DpiDe(hwnd), nullptr);

    // Where the process stands, until the remembered script says otherwise.
    b->RemplirLecteurs();
    char courant[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, courant);
    if (n > 0 && n < MAX_PATH) {
        b->ChoisirLecteur(LecteurDe(courant));
        b->ChoisirDossier(courant);
    }

    SetWindowTextW(b->Element(kLibFichier), DepuisAnsi(cheminRetenu).c_str());
    // Each step may fail on its own (no remembered script, a drive or folder
    // gone): the next one runs all the same.
    SetWindowTextW(b->Element(kLabelScripts), Large(kLibelleScripts).c_str());
    const std::string lecteur = LecteurDe(cheminRetenu);
    if (!lecteur.empty()) b->ChoisirLecteur(lecteur);
    const std::string dossier = DossierDe(cheminRetenu);
    if (!dossier.empty()) b->ChoisirDossier(dossier);

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    return b;
}

Browse::~Browse() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void Browse::RemplirLecteurs() {
    HWND combo = Element(kLecteurs);
    char lecteurs[512];
    const DWORD n = GetLogicalDriveStringsA(sizeof lecteurs, lecteurs);
    if (n == 0 || n > sizeof lecteurs) return;
    for (const char* l = lecteurs; *l != '\0'; l += lstrlenA(l) + 1) {
        const std::wstring texte = DepuisAnsi(LecteurDe(l));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texte.c_str()));
    }
}

bool Browse::ChoisirLecteur(const std::string& lecteur) {
    const LRESULT i = SendMessageW(Element(kLecteurs), CB_FINDSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(DepuisAnsi(lecteur).c_str()));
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
    const DWORD attributs = GetFileAttributesA(dossier.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attributs & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    if (dossier.back() != '\\') dossier += '\\';
    dossier_ = dossier;

    // The folder list: the chain from the drive down, then the subfolders.
    HWND liste = Element(kRepertoires);
    SendMessageW(liste, WM_SETREDRAW, FALSE, 0);
    SendMessageW(liste, LB_RESETCONTENT, 0, 0);
    dossiers_.clear();
    std::string chemin;
    int niveau = 0;
    for (size_t debut = 0; debut < dossier_.size();) {
        const size_t fin = dossier_.find('\\', debut);
        chemin = dossier_.substr(0, fin + 1);
        const std::string nom = niveau == 0 ? chemin : dossier_.substr(debut, fin - debut);
        dossiers_.push_back(chemin);
        SendMessageW(liste, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((std::wstring(2 * niveau, L' ') + DepuisAnsi(nom)).c_str()));
        ++niveau;
        debut = fin + 1;
    }
    SendMessageW(liste, LB_SETCURSEL, static_cast<WPARAM>(dossiers_.size() - 1), 0);
    for (const std::string& sous : Contenu(dossier_, true)) {
        dossiers_.push_back(dossier_ + sous);
        SendMessageW(liste, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((std::wstring(2 * niveau, L' ') + DepuisAnsi(sous)).c_str()));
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
        SendMessageW(liste, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DepuisAnsi(nom).c_str()));
}

void Browse::LecteurChange() {
    HWND combo = Element(kLecteurs);
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR) return;
    wchar_t texte[16] = {};
    if (SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 16) return;
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(texte));
    char lecteur[8] = {};
    WideCharToMultiByte(CP_ACP, 0, texte, 2, lecteur, sizeof lecteur - 1, nullptr, nullptr);
    if (lecteur[0] == '\0') return;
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
            if (DepuisAnsi(f) == nom) fichier = f;
        if (fichier.size() > 1) config_.AjouterEntree(Joindre(dossier_, fichier));
    }
    Fermer();
}

void Browse::Fermer() { DestroyWindow(hwnd_); }

void Browse::OnCommand(int id, int code) {
    switch (id) {
        case kLecteurs:
            if (code == CBN_SELCHANGE) LecteurChange();
            break;
        case kRepertoires:
            if (code == LBN_DBLCLK) {
                const LRESULT i = SendMessageW(Element(kRepertoires), LB_GETCURSEL, 0, 0);
                if (i != LB_ERR && static_cast<size_t>(i) < dossiers_.size()) ChoisirDossier(dossiers_[i]);
            }
            break;
        case kFichiers:
            if (code == LBN_DBLCLK) Valider();
            break;
        case kValider:
        case IDOK:
            if (code == BN_CLICKED) Valider();
            break;
        case kAnnuler:
        case IDCANCEL:
            if (code == BN_CLICKED) Fermer();
            break;
    }
}

void Browse::DonnerPolices() {
    for (int id : {kLabelScripts, kLibFichier})
        SendMessageW(Element(id), WM_SETFONT, reinterpret_cast<WPARAM>(policeTahoma_.get()), TRUE);
}

void Browse::ChangerDpi(int dpi, const RECT* suggere) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    ObjetGdi police = PoliceMessage(dpi_);
    ObjetGdi tahoma = Police(L"Tahoma", 83, dpi_);
    Redisposer(hwnd_, kElements, dpi_, static_cast<HFONT>(police.get()));
    std::swap(policeTahoma_, tahoma);
    DonnerPolices();
    police_ = std::move(police);
    PlacerFenetre(hwnd_, TailleExterieure(kLargeur, kHauteur, kStyle, kStyleEx, dpi_), suggere);
    AjusterClient(hwnd_, Pixels(kLargeur, dpi_), Pixels(kHauteur, dpi_));
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Browse::Detacher() {
    hwnd_ = nullptr;
}

LRESULT Browse::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(kValider, DC_HASDEFID);
        case WM_DPICHANGED:
            ChangerDpi(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
            if (HBRUSH b = couleurs_.Peindre(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp)))
                return reinterpret_cast<LRESULT>(b);
            break;
        case WM_CLOSE:
            Fermer();
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veldorin
