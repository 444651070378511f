#include "settings/fenetre_journal_win.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>

#include "journal/journal_win.h"
#include "settings/elements_fenetres.h"
#include "settings/journal_affichage.h"
#include "system/chemins_win.h"
#include "system/controles_win.h"
#include "system/redirection.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "texts/texts.h"

namespace veldorin {
namespace {

using namespace ids;

// clang-format off
constexpr std::array<Element, 6> kElements{{
    {kEvenements, Genre::Tableau, 0, 120, 120, 10560, 3960, L"", WS_VISIBLE},
    {kAvisEmpreinte, Genre::Label, 0, 120, 4200, 6600, 255, L"", WS_VISIBLE, kNoir, kTransparent},
    {kAvisListe, Genre::Label, 0, 120, 4470, 6600, 255, L"", WS_VISIBLE, kBleuNuit, kTransparent},
    {kAutoriser, Genre::Bouton, 0, 6840, 4200, 1215, 375, L"Autoriser", WS_DISABLED | WS_VISIBLE},
    {kOuvrirDossier, Genre::Bouton, 0, 8160, 4200, 1575, 375, L"Ouvrir le dossier", WS_DISABLED | WS_VISIBLE},
    {kFermerJournal, Genre::Bouton, 0, 9840, 4200, 840, 375, L"Fermer", BS_DEFPUSHBUTTON | WS_VISIBLE},
}};
// clang-format on

// Placed where the system places new windows, owned by the settings window,
// so out of the taskbar.
constexpr ModeleFenetre kModele{.classe = VELDORIN_CLASSE_JOURNAL,
                                .titre = kTitreJournal,
                                .style = WS_OVERLAPPED | kStyleDialogue,
                                .exStyle = kStyleExDialogue,
                                .cx = 10800,
                                .cy = 4860,
                                .fond = kGris,
                                .elements = kElements,
                                .icone = true,
                                .police = true,
                                .placeDuSysteme = true,
                                .centree = false,
                                .defaut = kFermerJournal};

struct Colonne {
    const wchar_t* titre;
    int largeur;  // twips
};
constexpr std::array<Colonne, 4> kColonnes{{
    {kColonneDate, 1680},
    {kColonneEvenement, 3060},
    {kColonneScript, 2880},
    {kColonneOuvertPar, 2640},
}};

// A record of this run's block may still be being written when the user,
// quick with F1, opens the journal: it is waited for, never long, and the
// rows are read again once it is written.
constexpr DWORD kAttenteEnregistrement = 1000;
constexpr UINT_PTR kMinuterieEnregistrement = 1;
constexpr UINT kIntervalle = 100;  // ms

// The row's script where it is now, as the 64-bit system sees it: its long
// form as recorded, else its path as given; "" when neither is a file.
std::wstring SurDisque(const Enregistrement& e) {
    const VueNative vue;
    for (const std::string* chemin : {&e.cheminLong, &e.script}) {
        if (chemin->empty()) continue;
        const std::wstring large = LargeDepuisUtf8(*chemin);
        const DWORD attributs = GetFileAttributesW(large.c_str());
        if (attributs != INVALID_FILE_ATTRIBUTES && !(attributs & FILE_ATTRIBUTE_DIRECTORY))
            return large;
    }
    return {};
}

void TexteCellule(HWND liste, int rang, int colonne, const std::string& utf8) {
    std::wstring texte = LargeDepuisUtf8(utf8);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = rang;
    item.iSubItem = colonne;
    item.pszText = texte.data();
    SendMessageW(liste, colonne == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW,
                 colonne == 0 ? 0 : static_cast<WPARAM>(rang), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

FenetreJournal::FenetreJournal(HoteFenetreJournal& hote) : Fenetre(kModele), hote_(hote) {}

std::unique_ptr<FenetreJournal> FenetreJournal::Ouvrir(HINSTANCE instance, HWND proprietaire,
                                                       HoteFenetreJournal& hote) {
    if (!ChargerControlesCommuns(ICC_LISTVIEW_CLASSES)) return nullptr;
    std::unique_ptr<FenetreJournal> j = Fabriquer(instance, proprietaire, hote);
    if (!j) return nullptr;
    j->CreerColonnes();
    j->ChangerDpi(DpiDe(j->hwnd_), nullptr);
    j->Remplir();
    j->Montrer();
    return j;
}

void FenetreJournal::Devant() {
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void FenetreJournal::CreerColonnes() {
    HWND liste = Element(kEvenements);
    SendMessageW(liste, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < kColonnes.size(); ++i) {
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.pszText = const_cast<wchar_t*>(kColonnes[i].titre);
        c.cx = Pixels(kColonnes[i].largeur, dpi_);
        c.iSubItem = static_cast<int>(i);
        SendMessageW(liste, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&c));
    }
}

void FenetreJournal::OnDpi() {
    HWND liste = Element(kEvenements);
    for (size_t i = 0; i < kColonnes.size(); ++i)
        SendMessageW(liste, LVM_SETCOLUMNWIDTH, i, Pixels(kColonnes[i].largeur, dpi_));
}

void FenetreJournal::Remplir() {
    if (!AttendreEnregistrement(kAttenteEnregistrement))
        SetTimer(hwnd_, kMinuterieEnregistrement, kIntervalle, nullptr);
    LectureJournal lecture = LireJournal();
    evenements_ = std::move(lecture.evenements);
    avisJournal_ = AvisJournal(evenements_.size(), lecture.illisible);
    HWND liste = Element(kEvenements);
    SendMessageW(liste, WM_SETREDRAW, FALSE, 0);
    SendMessageW(liste, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(liste, LVM_SETITEMCOUNT, evenements_.size(), 0);
    for (size_t i = 0; i < evenements_.size(); ++i) {
        const LigneAffichee l = Afficher(evenements_[i]);
        const int rang = static_cast<int>(i);
        TexteCellule(liste, rang, 0, l.date);
        TexteCellule(liste, rang, 1, l.evenement);
        TexteCellule(liste, rang, 2, l.script);
        TexteCellule(liste, rang, 3, l.ouvertPar);
    }
    SendMessageW(liste, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(liste, nullptr, TRUE);
    Selectionner(-1);
}

int FenetreJournal::Selection() const {
    return static_cast<int>(SendMessageW(Element(kEvenements), LVM_GETNEXTITEM,
                                         static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Everything is found out again at each selection: the file may have
// changed, gone or come back, and the list been edited, since the last one.
void FenetreJournal::Selectionner(int rang) {
    chemin_.clear();
    entree_.clear();
    FaitsSelection faits;
    if (rang >= 0 && static_cast<size_t>(rang) < evenements_.size()) {
        const Enregistrement& e = evenements_[rang];
        faits.blocage = EstBlocage(e.evenement);
        chemin_ = SurDisque(e);
        faits.surDisque = !chemin_.empty();
        if (faits.surDisque) {
            // The whitelist is ANSI: a path that does not come back whole
            // from it would name another file, or none.
            const std::string ansi = AnsiDepuisLarge(chemin_);
            faits.cheminEcrivable = LargeDepuisAnsi(ansi) == chemin_;
            if (faits.cheminEcrivable) {
                // As the picker gives it: the full path in its long form.
                const std::string longue = NomLong(ansi);
                entree_ = longue.empty() ? ansi : longue;
                faits.dejaListe = hote_.Nomme(entree_);
                faits.ajoute = faits.dejaListe && std::find(ajoutees_.begin(), ajoutees_.end(),
                                                            entree_) != ajoutees_.end();
            }
            // Hashed now, for this row only: up to 64 MiB read at a click.
            if (faits.blocage)
                faits.empreinte = CompareEmpreinte(e.empreinte, DecrireFichier(chemin_).empreinte);
        }
    }
    const EtatSelection etat = DeciderSelection(faits);
    if (!etat.autoriser) entree_.clear();
    const bool change = etat.avisEmpreinte == kAvisScriptChange;
    couleurs_.Changer(kAvisEmpreinte, change ? kRouge : kNoir, kTransparent);
    SetWindowTextW(Element(kAvisEmpreinte), etat.avisEmpreinte ? etat.avisEmpreinte : L"");
    const wchar_t* avisListe = etat.avisListe ? etat.avisListe : avisJournal_;
    SetWindowTextW(Element(kAvisListe), avisListe ? avisListe : L"");
    InvalidateRect(Element(kAvisEmpreinte), nullptr, TRUE);
    InvalidateRect(Element(kAvisListe), nullptr, TRUE);
    // A button that goes grey under the keyboard focus would leave the
    // window without one.
    HWND focus = GetFocus();
    EnableWindow(Element(kAutoriser), etat.autoriser);
    EnableWindow(Element(kOuvrirDossier), etat.ouvrirDossier);
    if (focus != nullptr && !IsWindowEnabled(focus)) SetFocus(Element(kEvenements));
}

void FenetreJournal::Autoriser() {
    const int rang = Selection();
    Selectionner(rang);  // what is true now, not at the click before
    if (entree_.empty()) return;
    if (hote_.Autoriser(entree_)) ajoutees_.push_back(entree_);
    Selectionner(rang);
}

// Explorer from the Windows folder, never one found along the search path;
// what it does with the path is its own business.
void FenetreJournal::OuvrirDossier() {
    Selectionner(Selection());
    if (chemin_.empty()) return;
    wchar_t windows[MAX_PATH];
    const UINT n = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    const std::wstring explorer = std::wstring(windows, n) + L"\\explorer.exe";
    std::wstring ligne = L"\"" + explorer + L"\" /select,\"" + chemin_ + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(explorer.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &si, &pi)) {
        // Not waited for: closed at once.
        const Noyau fil(pi.hThread), processus(pi.hProcess);
    }
}

void FenetreJournal::Fermer() {
    DestroyWindow(hwnd_);
}

void FenetreJournal::OnClic(int id) {
    switch (id) {
        case kAutoriser:
            Autoriser();
            break;
        case kOuvrirDossier:
            OuvrirDossier();
            break;
        case kFermerJournal:
        case IDOK:
        case IDCANCEL:
            Fermer();
            break;
    }
}

void FenetreJournal::OnFin() {
    KillTimer(hwnd_, kMinuterieEnregistrement);
}

LRESULT FenetreJournal::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kMinuterieEnregistrement) {
        if (AttendreEnregistrement(0)) {
            KillTimer(hwnd_, kMinuterieEnregistrement);
            Remplir();
        }
        return 0;
    }
    if (msg == WM_CLOSE) {
        Fermer();
        return 0;
    }
    if (msg == WM_NOTIFY) {
        const auto& n = *reinterpret_cast<const NMHDR*>(lp);
        if (n.idFrom == static_cast<UINT_PTR>(kEvenements) && n.code == LVN_ITEMCHANGED) {
            const auto& v = *reinterpret_cast<const NMLISTVIEW*>(lp);
            const bool avant = v.uOldState & LVIS_SELECTED, apres = v.uNewState & LVIS_SELECTED;
            if ((v.uChanged & LVIF_STATE) && avant != apres) {
                if (apres)
                    Selectionner(v.iItem);
                else if (Selection() < 0)
                    Selectionner(-1);
            }
        }
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veldorin
