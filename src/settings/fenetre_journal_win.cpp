#include "settings/fenetre_journal_win.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

#include "journal/journal_win.h"
#include "settings/elements_fenetres.h"
#include "settings/journal_affichage.h"
#include "system/chemin_local_win.h"
#include "system/redirection.h"
#include "system/sha256.h"
#include "system/texte_win.h"
#include "system/verrou_win.h"
#include "system/win_handles_win.h"
#include "texts/texts.h"
#include "ui/controles_win.h"

namespace veldorin {
namespace {

using namespace ids;

// clang-format off
constexpr std::array<Element, 7> kElements{{
    {kEvenements, Genre::Tableau, 0, 120, 120, 10560, 3960, L"", WS_VISIBLE},
    {kAvisEmpreinte, Genre::Label, 0, 120, 4200, 6600, 255, L"", WS_VISIBLE, kNoir, kTransparent},
    {kAvisListe, Genre::Label, 0, 120, 4470, 6600, 255, L"", WS_VISIBLE, kBleuNuit, kTransparent},
    {kAutoriser, Genre::Bouton, 0, 6840, 4200, 1215, 375, L"Autoriser", WS_DISABLED | WS_VISIBLE},
    {kOuvrirDossier, Genre::Bouton, 0, 8160, 4200, 1575, 375, L"Ouvrir le dossier", WS_DISABLED | WS_VISIBLE},
    {kFermerJournal, Genre::Bouton, 0, 9840, 4200, 840, 375, L"Fermer", BS_DEFPUSHBUTTON | WS_VISIBLE},
    {kAutoriserContenu, Genre::Bouton, 0, 6840, 4680, 2055, 375, L"Autoriser ce contenu", WS_DISABLED | WS_VISIBLE},
}};
// clang-format on

// Placed where the system places new windows, owned by the settings window,
// so out of the taskbar.
constexpr ModeleFenetre kModele{.classe = VELDORIN_CLASSE_JOURNAL,
                                .titre = kTitreJournal,
                                .style = WS_OVERLAPPED | kStyleDialogue,
                                .exStyle = kStyleExDialogue,
                                .cx = 10800,
                                .cy = 5340,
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

// A row's script looked at off the UI thread: what it shows, and what the row
// claims of it.
struct Demande {
    unsigned generation;
    std::wstring chemin;  // as shown, which ClasserChemin finds Local
    std::wstring longue;  // as recorded, "" when none
    std::string empreinte;
    bool blocage;
};

constexpr UINT kMessageExamen = WM_APP + 1;  // wParam: the generation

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

struct Examen {
    Refus refus = Refus::Aucun;
    bool present = false;
    std::wstring longue;  // the system's long form, when present
    ComparaisonEmpreinte empreinte = ComparaisonEmpreinte::Inconnue;
    std::string actuelle;  // the file's hash as read now, "" when not read whole
};

struct Examens {
    Verrou verrou;
    // Changed at each selection and at the window's end, read by the threads
    // between two pieces of a hash, to give up one nobody waits for.
    std::atomic<unsigned> generation{0};
    std::optional<Examen> dernier;  // for `generation`, until the window takes it
};

namespace {

struct Tache {
    Demande demande;
    HWND fenetre;
    std::shared_ptr<Examens> examens;
    bool Abandonnee() const { return examens->generation != demande.generation; }
};

bool MemesChemins(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Up to 64 MiB read, in pieces, as long as the row is still the one chosen:
// the file's hash, "" when it was not read whole.
std::string EmpreinteActuelle(const Tache& t) {
    const Fichier f = OuvrirFichierLocal(t.demande.chemin);
    LARGE_INTEGER taille;
    if (!f || !GetFileSizeEx(f.get(), &taille) ||
        static_cast<std::uint64_t>(taille.QuadPart) > kTailleMaxEmpreinte)
        return {};
    // No hash read reads as "".
    return EmpreinteDuFichier(f.get(), [&t] { return t.Abandonnee(); });
}

Examen Examiner(const Tache& t) {
    Examen x;
    switch (ExaminerLocal(t.demande.chemin)) {
        case EtatLocal::Fichier:
            break;
        case EtatLocal::Absent:
            return x;
        case EtatLocal::Reseau:
            x.refus = Refus::Reseau;
            return x;
        case EtatLocal::DisqueNonFixe:
            x.refus = Refus::DisqueNonFixe;
            return x;
        case EtatLocal::Lien:
            x.refus = Refus::Lien;
            return x;
        case EtatLocal::PasUnFichier:
            x.refus = Refus::PasUnFichier;
            return x;
    }
    x.present = true;
    {
        const VueNative vue;
        wchar_t tampon[32768];
        const DWORD n = GetLongPathNameW(t.demande.chemin.c_str(), tampon, 32768);
        x.longue = n > 0 && n < 32768 ? std::wstring(tampon, n) : t.demande.chemin;
    }
    // The row names the file it shows, or nothing is done from it.
    if (!t.demande.longue.empty() && !MemesChemins(x.longue, t.demande.longue)) {
        x.refus = Refus::Incoherente;
        return x;
    }
    if (t.demande.blocage) {
        x.actuelle = EmpreinteActuelle(t);
        x.empreinte = CompareEmpreinte(t.demande.empreinte, x.actuelle);
    }
    return x;
}

DWORD WINAPI ExaminerEnFond(void* p) {
    const std::unique_ptr<Tache> t(static_cast<Tache*>(p));
    Examen x = Examiner(*t);
    // Posted under the lock: the window, which ends its generation under it
    // too, is then still there.
    const Verrou::Garde garde(t->examens->verrou);
    if (t->Abandonnee()) return 0;
    t->examens->dernier = std::move(x);
    PostMessageW(t->fenetre, kMessageExamen, t->demande.generation, 0);
    return 0;
}

// The current generation ended; the next one's number.
unsigned Renouveler(Examens& e) {
    const Verrou::Garde garde(e.verrou);
    e.dernier.reset();
    return ++e.generation;
}

}  // namespace

FenetreJournal::FenetreJournal(HoteFenetreJournal& hote)
    : Fenetre(kModele), hote_(hote), examens_(new Examens) {}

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

// Everything is found out again at each selection and before each action:
// the file may have changed, gone or come back, and the list been edited,
// since the last one. Only the path the row shows is looked at, and only once
// its text says it can be a file of this machine.
void FenetreJournal::Selectionner(int rang, Action action) {
    const unsigned generation = Renouveler(*examens_);
    rang_ = rang;
    action_ = action;
    faits_ = {};
    longue_.clear();
    empreinte_.clear();
    if (rang >= 0 && static_cast<size_t>(rang) < evenements_.size()) {
        const Enregistrement& e = evenements_[rang];
        faits_.blocage = EstBlocage(e.evenement);
        faits_.refus = RefusDeLigne(e);
        if (faits_.refus == Refus::Aucun && !e.script.empty()) {
            faits_.refus = Refus::EnCours;
            auto tache = std::make_unique<Tache>(
                Tache{{generation, LargeDepuisUtf8(e.script), LargeDepuisUtf8(e.cheminLong),
                       e.empreinte, faits_.blocage},
                      hwnd_,
                      examens_});
            const Noyau fil(CreateThread(nullptr, 0, ExaminerEnFond, tache.get(), 0, nullptr));
            if (fil) tache.release();
        }
    }
    Exposer();
}

void FenetreJournal::Examine(const Examen& x) {
    faits_.refus = x.refus;
    faits_.surDisque = x.present;
    faits_.empreinte = x.empreinte;
    if (x.refus == Refus::Aucun && x.present) {
        longue_ = x.longue;
        empreinte_ = x.actuelle;
    }
    Exposer();
    const Action action = action_;
    action_ = Action::Aucune;
    if (action == Action::Autoriser && !entree_.empty()) {
        if (hote_.Autoriser(entree_)) ajoutees_.push_back(entree_);
        Exposer();
    } else if (action == Action::AutoriserContenu && !entreeContenu_.empty()) {
        // The content just read again, which is the row's.
        if (hote_.AutoriserContenu(entreeContenu_, empreinte_)) ajoutees_.push_back(entreeContenu_);
        Exposer();
    } else if (action == Action::OuvrirDossier && !chemin_.empty()) {
        OuvrirDossier();
    }
}

// The facts found, with those of the whitelist as it is now, on screen.
void FenetreJournal::Exposer() {
    chemin_.clear();
    entree_.clear();
    entreeContenu_.clear();
    FaitsSelection faits = faits_;
    if (!longue_.empty()) {
        // The whitelist is ANSI: a path that does not come back whole from it
        // would name another file, or none. Entered as the picker gives it:
        // the full path in its long form.
        const std::string ansi = AnsiDepuisLarge(longue_);
        faits.cheminEcrivable = LargeDepuisAnsi(ansi) == longue_;
        if (faits.cheminEcrivable) {
            entree_ = ansi;
            faits.dejaListe = hote_.Nomme(entree_);
            faits.contenuDejaListe = !empreinte_.empty() && hote_.NommeContenu(entree_, empreinte_);
            faits.ajoute =
                (faits.dejaListe || faits.contenuDejaListe) &&
                std::find(ajoutees_.begin(), ajoutees_.end(), entree_) != ajoutees_.end();
        }
    }
    const EtatSelection etat = DeciderSelection(faits);
    if (etat.autoriserContenu) entreeContenu_ = entree_;
    if (!etat.autoriser) entree_.clear();
    if (etat.ouvrirDossier) chemin_ = LargeDepuisUtf8(evenements_[rang_].script);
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
    EnableWindow(Element(kAutoriserContenu), etat.autoriserContenu);
    EnableWindow(Element(kOuvrirDossier), etat.ouvrirDossier);
    if (focus != nullptr && !IsWindowEnabled(focus)) SetFocus(Element(kEvenements));
}

// What is true once the row is looked at again, not at the click before.
void FenetreJournal::Autoriser() {
    Selectionner(Selection(), Action::Autoriser);
}

// Explorer from the Windows folder, never one found along the search path;
// what it does with the path, a plain local file, is its own business.
void FenetreJournal::OuvrirDossier() {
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
        case kAutoriserContenu:
            Selectionner(Selection(), Action::AutoriserContenu);
            break;
        case kOuvrirDossier:
            Selectionner(Selection(), Action::OuvrirDossier);
            break;
        case kFermerJournal:
        case IDOK:
        case IDCANCEL:
            Fermer();
            break;
    }
}

// The rows that stand out take their ink; the list draws everything else.
LRESULT FenetreJournal::Dessiner(NMLVCUSTOMDRAW& d) const {
    if (d.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (d.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && d.nmcd.dwItemSpec < evenements_.size())
        if (const auto encre = EncreLigne(evenements_[d.nmcd.dwItemSpec])) d.clrText = *encre;
    return CDRF_DODEFAULT;
}

void FenetreJournal::OnFin() {
    KillTimer(hwnd_, kMinuterieEnregistrement);
    Renouveler(*examens_);  // nothing more is posted to the window
}

LRESULT FenetreJournal::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kMinuterieEnregistrement) {
        if (AttendreEnregistrement(0)) {
            KillTimer(hwnd_, kMinuterieEnregistrement);
            Remplir();
        }
        return 0;
    }
    if (msg == kMessageExamen) {
        std::optional<Examen> x;
        {
            const Verrou::Garde garde(examens_->verrou);
            if (static_cast<unsigned>(wp) == examens_->generation) x.swap(examens_->dernier);
        }
        if (x) Examine(*x);
        return 0;
    }
    if (msg == WM_CLOSE) {
        Fermer();
        return 0;
    }
    if (msg == WM_NOTIFY) {
        const auto& n = *reinterpret_cast<const NMHDR*>(lp);
        if (n.idFrom == static_cast<UINT_PTR>(kEvenements) && n.code == NM_CUSTOMDRAW)
            return Dessiner(*reinterpret_cast<NMLVCUSTOMDRAW*>(lp));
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
