#include "settings/config_win.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_win.h"
#include "office/office_levels.h"
#include "office/office_policy.h"
#include "office/office_policy_win.h"
#include "policy/policy_win.h"
#include "protection/etat_protection_win.h"
#include "protection/installation.h"
#include "settings/elements_fenetres.h"
#include "settings/hote_config.h"
#include "system/chemins_win.h"
#include "system/elevation_win.h"
#include "system/hooks.h"
#include "system/process_win.h"
#include "system/registre_win.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/value_text.h"
#include "texts/texts.h"
#include "trust/droits.h"
#include "trust/droits_win.h"
#include "trust/regle_dossier.h"
#include "ui/controles_win.h"
#include "ui/travail_fond_win.h"
#include "whitelist/est_liste.h"
#include "whitelist/est_liste_win.h"
#include "whitelist/file.h"
#include "whitelist/lignes_texte.h"
#include "wsh/etat_wsh.h"
#include "wsh/etat_wsh_win.h"

namespace veldorin {
namespace {

const wchar_t* TexteMarque(EtatEmpreinte etat) {
    switch (etat) {
        case EtatEmpreinte::Epinglee:
            return kMarqueEmpreinte;
        case EtatEmpreinte::Malformee:
            return kMarqueEmpreinteIllisible;
        case EtatEmpreinte::Aucune:
            break;
    }
    return L"";
}

std::vector<EntreeEpinglee> Epinglees(const std::vector<EntreeListe>& entrees) {
    return EpingleesLarges(ScinderListe(entrees).epinglees);
}

using namespace ids;

constexpr int kHauteurReduite = 3780;  // outer height without the lower part, twips
constexpr const char* kCleVersionOffice = "\\Excel.Application\\CurVer";
// The protection strip sits under everything in the whole window, and just
// under the script host's frame in the shortened one.
constexpr int kBandeEntiere = 5010;
constexpr int kBandeReduite = 2985;

// Posted once the window shows: the summary's reads cost the opening nothing.
constexpr UINT kMessageResume = WM_APP + 1;
// Posted by the workers once reg.exe is done: the script host's switch, the
// internet-macro label.
constexpr UINT kMessageFinWsh = WM_APP + 2;
constexpr UINT kMessageFinInternet = WM_APP + 3;

// A REG_SZ or REG_DWORD value's bytes up to the first zero; "" for any other
// type or when nothing was read.
std::string TexteLu(const Cle& cle, const std::string& nom) {
    const auto valeur = LireValeur(cle.get(), nom);
    if (!valeur || (valeur->type != TypeValeur::Sz && valeur->type != TypeValeur::Dword)) return {};
    return TexteValeur(reinterpret_cast<const unsigned char*>(valeur->octets.data()),
                       valeur->octets.size());
}

constexpr DWORD kCentre = SS_CENTER;
constexpr DWORD kLibelleOffice = SS_CENTER | SS_CENTERIMAGE | WS_BORDER | WS_VISIBLE;

// The window's elements; those of a frame are placed relative to it.
// clang-format off
constexpr std::array<Element, 27> kElements{{
    {kSpeech, Genre::Label, 0, 240, 120, 4215, 2055, L"", kCentre | WS_VISIBLE, kNoir, kTransparent},
    {kBtnRouge, Genre::Label, 0, 1560, 2280, 1695, 615, L"", WS_BORDER | WS_CLIPSIBLINGS, kParDefaut, kRouge},
    {kDesinstaller, Genre::Bouton, 0, 1680, 2400, 1455, 375, L"DESINSTALLER", WS_DISABLED | WS_VISIBLE},
    {kLabel1, Genre::Label, 0, 4680, 120, 3975, 255, L"Liste blanche personnalisée", WS_VISIBLE, kBleuNuit, kGris},
    {kListeScripts, Genre::Liste, 0, 4680, 360, 4215, 1200, L"", WS_VISIBLE, kBleu, kBlanc},
    {kAjouter, Genre::Bouton, 0, 4800, 1680, 495, 255, L"+", BS_DEFPUSHBUTTON | WS_VISIBLE},
    // Drawn here: a plain push button keeps the system's face whatever its brush.
    {kRetirer, Genre::Bouton, 0, 5400, 1680, 495, 255, L"-", BS_OWNERDRAW | WS_VISIBLE, kParDefaut, kGris},
    {kSauver, Genre::Bouton, 0, 6240, 1680, 2415, 375, L"SAUVEGARDER", WS_VISIBLE},
    {kFWSH, Genre::Cadre, 0, 4680, 2160, 4335, 735, L"Configuration Windows Script Host", WS_VISIBLE, kNoir, kGris},
    {kEtatWSH, Genre::Label, kFWSH, 240, 360, 2415, 255, L"", WS_VISIBLE, kNoir, kTransparent},
    {kChangeWSH, Genre::Bouton, kFWSH, 2880, 240, 1215, 375, L"MODIFIER", WS_DISABLED | WS_VISIBLE},
    // Made with Office only, as are the rights' and audit's texts, when they show.
    {kFMacros, Genre::Cadre, 0, 4680, 3000, 4335, 1935, L"Gestion des macros", 0, kNoir, kGris, true},
    {kLibOff, Genre::Label, kFMacros, 120, 240, 4095, 615, L"", WS_VISIBLE, kGrisFonce, kTransparent},
    {kLibWord, Genre::LabelCliquable, kFMacros, 240, 960, 1815, 255, L"WORD", kLibelleOffice, kBlanc, kGrisFonce},
    {kLibExcel, Genre::LabelCliquable, kFMacros, 2040, 960, 1815, 255, L"EXCEL", kLibelleOffice, kBlanc, kGrisFonce},
    {kLibAccess, Genre::LabelCliquable, kFMacros, 240, 1200, 1815, 255, L"ACCESS", kLibelleOffice, kBlanc, kGrisFonce},
    {kLibPowerPoint, Genre::LabelCliquable, kFMacros, 2040, 1200, 1815, 255, L"POWERPOINT", kLibelleOffice, kBlanc, kGrisFonce},
    {kLibPublisher, Genre::LabelCliquable, kFMacros, 1200, 1440, 1815, 255, L"PUBLISHER", kLibelleOffice, kBlanc, kGrisFonce},
    // Office 2016 and later only: under PUBLISHER, clear of the frame's edge.
    {kLibInternet, Genre::LabelCliquable, kFMacros, 240, 1695, 3615, 210, L"", kLibelleOffice & ~WS_VISIBLE, kBlanc, kGrisFonce},
    {kDMacros, Genre::Label, 0, 720, 3600, 3375, 1215, L"", kCentre | WS_VISIBLE, kBleuNuit, kTransparent},
    // Without rights: on either side of DESINSTALLER, where the red frame
    // would be, above the cut of the shortened window.
    {kDroits, Genre::Label, 0, 3195, 2220, 1425, 660, kTexteDroitsRequis, kCentre, kBleuNuit, kTransparent, true},
    {kRelancer, Genre::Bouton, 0, 105, 2250, 1515, 600, L"Relancer en administrateur", BS_MULTILINE, kParDefaut, kParDefaut, true},
    // Elevated with another account: between the red frame and the instructions.
    {kAutreCompte, Genre::Label, 0, 240, 2955, 4215, 585, kTexteAutreCompte, kCentre, kRouge, kTransparent, true},
    // The protection strip: placed for the whole window, moved up when shortened.
    {kResume, Genre::Label, 0, 240, kBandeEntiere + 45, 2055, 255, L"", WS_VISIBLE, kNoir, kTransparent},
    {kEtat, Genre::Bouton, 0, 2400, kBandeEntiere, 975, 345, L"État…", WS_VISIBLE},
    {kJournal, Genre::Bouton, 0, 3480, kBandeEntiere, 975, 345, L"Journal…", WS_VISIBLE},
    // Audit mode only: right of the strip, where the macro frame ends, and
    // under the script host's frame in the shortened window.
    {kAudit, Genre::Label, 0, 4680, kBandeEntiere - 30, 4335, 420, kTexteModeAudit, SS_NOPREFIX, kRouge, kTransparent, true},
}};
// clang-format on

// With the policy's entries, the list is drawn here to give them their ink;
// without, the system draws it as it always has.
constexpr std::array<Element, 27> ListeDessinee(std::array<Element, 27> t) {
    for (Element& e : t)
        if (e.id == kListeScripts) e.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return t;
}
constexpr auto kElementsStrategie = ListeDessinee(kElements);

// Owned by the banner: kept out of the taskbar, and above the banner when both
// show.
constexpr ModeleFenetre kModele{.classe = VELDORIN_CLASSE_CONFIG,
                                .titre = kTitreReglages,
                                .style = WS_POPUP | kStyleDialogue,
                                .exStyle = kStyleExDialogue,
                                .cx = 9165,
                                .cy = 5430,
                                .fond = kGris,
                                .elements = kElements,
                                .icone = true,
                                .police = true,
                                .placeDuSysteme = false,
                                .centree = true,
                                .defaut = kAjouter};
constexpr ModeleFenetre kModeleStrategie = [] {
    ModeleFenetre m = kModele;
    m.elements = kElementsStrategie;
    return m;
}();

const ModeleFenetre& ModeleDe(const Strategie& strategie) {
    return strategie.listeBlanche.empty() ? kModele : kModeleStrategie;
}

constexpr std::array<int, 5> kLibOffice{kLibWord, kLibExcel, kLibAccess, kLibPowerPoint,
                                        kLibPublisher};
// The tooltips are made once the window is painted: a timer's message comes
// only when no paint is waiting, and no one points at a control sooner.
constexpr UINT_PTR kMinuterieInfobulles = 1;
constexpr int kCache = 0;                // SW_HIDE
constexpr DWORD kAttenteReg = 2000;      // ms
constexpr int kLargeurInfobulle = 9000;  // twips

struct Infobulle {
    int id;
    const wchar_t* texte;
};
constexpr std::array<Infobulle, 4> kInfobulles{{
    {kAjouter, kInfobulleAjouter},
    {kRetirer, kInfobulleRetirer},
    {kSauver, kInfobulleSauver},
    {kDesinstaller, kInfobulleDesinstaller},
}};

// One after the other, each waited for a while: on a worker, never on the
// window's thread.
void ExecuterReg(const std::string& reg, const std::vector<std::string>& commandes) {
    for (const std::string& commande : commandes)
        ExecuterEtAttendre(reg, commande, kCache, kAttenteReg);
}

// The internet label as the registry has it now, for the five.
AffichageBlocage BlocageLu(const std::string& numVersion) {
    std::vector<BlocageApplique> blocages;
    for (const ApplicationOffice& a : ApplicationsOffice)
        blocages.push_back(BlocageInternetApplique(
            numVersion, a.nom, LireValeursOffice(numVersion, a.nom, kValeurBlocageInternet)));
    return AffichageBlocageInternet(BlocageDesApplications(blocages));
}

// Gives an element of the window its tip (TTM_ADDTOOLW), or the tip a new text
// (TTM_UPDATETIPTEXTW).
void DonnerInfobulle(HWND infobulle, UINT message, HWND fenetre, HWND element,
                     const wchar_t* texte) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = fenetre;
    ti.uId = reinterpret_cast<UINT_PTR>(element);
    ti.lpszText = const_cast<wchar_t*>(texte);
    SendMessageW(infobulle, message, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

// What shortens the window is known before it is made: it is made short.
Config::Config(HoteConfig& hote)
    : Fenetre(ModeleDe(StrategieMachine())),
      hote_(&hote),
      strategie_(StrategieMachine()),
      droits_(MushiMushi()) {
    if (!droits_ || !OuvrirCleTousDroits(HKEY_CLASSES_ROOT, kCleVersionOffice))
        Raccourcir(kHauteurReduite);
    // Read while the window is made, the summary is there when it shows. A
    // first run installs the hooks before it is read.
    if (!hote.PremierLancement()) resumeAvance_ = LancerResume(nullptr);
}

Config::~Config() = default;

std::unique_ptr<Config> Config::Construire(HINSTANCE instance, HWND proprietaire,
                                           HoteConfig& hote) {
    // The first of the settings windows: the others are made after it, on
    // this thread, and take the same controls.
    ActiverStylesVisuels(instance);
    std::unique_ptr<Config> config = Fabriquer(instance, proprietaire, hote);
    if (!config) return nullptr;
    // The list's own procedure stays with the list, behind ours.
    HWND liste = config->Element(kListeScripts);
    config->procListe_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(liste, GWLP_WNDPROC));
    SetWindowLongPtrW(liste, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(config->procListe_));
    SetWindowLongPtrW(liste, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcListe));
    config->ChangerDpi(DpiDe(config->hwnd_), nullptr);
    if (!config->Charger()) return nullptr;
    return config;
}

bool Config::Charger() {
    hote_->ArreterTheForce();

    // Made short, it stays so, whatever the registry says by now.
    if (Raccourcie()) Reduire();
    if (droits_) {
        ShowWindow(Element(kBtnRouge), SW_SHOWNA);
        EnableWindow(Element(kDesinstaller), TRUE);
        EnableWindow(Element(kChangeWSH), TRUE);
    } else {
        ShowWindow(Element(kBtnRouge), SW_HIDE);
        EnableWindow(Element(kDesinstaller), FALSE);
        EnableWindow(Element(kChangeWSH), FALSE);
        Reduire();
        // Says why, and offers the way round.
        SendMessageW(ElementCree(kRelancer), BCM_SETSHIELD, 0, TRUE);
        ShowWindow(ElementCree(kDroits), SW_SHOWNA);
        ShowWindow(Element(kRelancer), SW_SHOWNA);
    }
    SetSpeech(kTexteIntroduction);
    if (hote_->PremierLancement() && InstallerCrochets() == Reglage::Refuse) return false;

    MontrerStrategie();
    const std::string liste = CheminListeBlanche();
    if (IgnoreListeLocale(strategie_)) {
        // Neither read nor offered: what is shown empty cannot be saved over
        // the file either.
        for (const int id : {kAjouter, kRetirer, kSauver}) EnableWindow(Element(id), FALSE);
        SetSpeech(kTexteListeLocaleIgnoree);
    } else if (const auto entrees = LireTout(liste)) {
        // Room for the whole list at once, and one redraw at the end: a long
        // list otherwise takes seconds to fill.
        size_t octets = 0;
        for (const auto& e : *entrees)
            octets += (e.chemin.size() + std::size(kMarqueEmpreinte)) * sizeof(wchar_t);
        AListe(WM_SETREDRAW, FALSE, 0);
        AListe(LB_INITSTORAGE, entrees->size(), static_cast<LPARAM>(octets));
        entrees_.reserve(entrees->size());
        for (const auto& e : *entrees) Ajouter(e);
        AListe(WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Element(kListeScripts), nullptr, TRUE);
    } else {
        listeIllisible_ = CheminOccupe(liste);
    }
    chargees_ = entrees_;
    VersionOffice();
    return true;
}

void Config::Reduire() {
    if (raccourcie_) return;
    Raccourcir(kHauteurReduite);
    raccourcie_ = true;
    PlacerBande();
    // The strip now runs beside the macro frame's top: the cut would leave a
    // slice of it in sight.
    AfficherElement(hwnd_, kElements, kFMacros, false);
    ShowWindow(Element(kDMacros), SW_HIDE);
}

// The strip's elements, from their rows, moved up together when the window is
// shortened.
void Config::PlacerBande() {
    const int decalage = raccourcie_ ? kBandeEntiere - kBandeReduite : 0;
    for (const veldorin::Element& e : kElements) {
        if (e.id != kResume && e.id != kEtat && e.id != kJournal && e.id != kAudit) continue;
        HWND h = Element(e.id);
        if (h == nullptr) continue;  // not made yet
        SetWindowPos(h, nullptr, Pixels(e.x, dpi_), Pixels(e.y - decalage, dpi_),
                     Pixels(e.cx, dpi_), Pixels(e.cy, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Config::OnDpi() {
    // Laid out again from the table: the strip goes back where it belongs.
    PlacerBande();
    HauteurLignes();
    if (infobulle_ != nullptr)
        SendMessageW(infobulle_, TTM_SETMAXTIPWIDTH, 0, Pixels(kLargeurInfobulle, dpi_));
}

// A list drawn here keeps the height it was made with: its rows take the
// font's height, as the system's own list gives them.
void Config::HauteurLignes() {
    if (NombreStrategie() == 0) return;
    HWND liste = Element(kListeScripts);
    HDC dc = GetDC(liste);
    if (dc == nullptr) return;
    const HGDIOBJ avant = SelectObject(dc, reinterpret_cast<HFONT>(AListe(WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    const bool lu = GetTextMetricsW(dc, &tm) != 0;
    SelectObject(dc, avant);
    ReleaseDC(liste, dc);
    if (lu) AListe(LB_SETITEMHEIGHT, 0, tm.tmHeight);
}

// The rows as the system draws its own, but the policy's in their own ink.
bool Config::OnDessin(const DRAWITEMSTRUCT& d) {
    if (d.CtlID != static_cast<UINT>(kListeScripts)) return false;
    if (d.itemAction == ODA_FOCUS || d.itemID == static_cast<UINT>(-1)) {
        if (d.itemState & ODS_FOCUS || d.itemAction == ODA_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
        return true;
    }
    const LRESULT longueur = AListe(LB_GETTEXTLEN, d.itemID, 0);
    std::wstring texte(longueur > 0 ? static_cast<size_t>(longueur) : 0, L'\0');
    if (longueur > 0) AListe(LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(texte.data()));
    const bool choisie = (d.itemState & ODS_SELECTED) != 0;
    const COLORREF encre = choisie                        ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                           : d.itemID < NombreStrategie() ? kEncreEntreeStrategie
                                                          : kBleu;
    const COLORREF fondAvant = SetBkColor(d.hDC, choisie ? GetSysColor(COLOR_HIGHLIGHT) : kBlanc);
    const COLORREF encreAvant = SetTextColor(d.hDC, encre);
    ExtTextOutW(d.hDC, d.rcItem.left + 1, d.rcItem.top, ETO_OPAQUE | ETO_CLIPPED, &d.rcItem,
                texte.c_str(), static_cast<UINT>(texte.size()), nullptr);
    SetBkColor(d.hDC, fondAvant);
    SetTextColor(d.hDC, encreAvant);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
    return true;
}

void Config::CreerInfobulles() {
    if (!ChargerControlesCommuns(ICC_WIN95_CLASSES)) return;
    infobulle_ = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
    if (infobulle_ == nullptr) return;
    OnDpi();
    for (const Infobulle& i : kInfobulles)
        DonnerInfobulle(infobulle_, TTM_ADDTOOLW, hwnd_, Element(i.id), i.texte);
    // The list's tip shows the selected entry whole.
    DonnerInfobulle(infobulle_, TTM_ADDTOOLW, hwnd_, Element(kListeScripts), L"");
    TexteSelection();
    for (size_t i = 0; i < kLibOffice.size(); ++i)
        DonnerInfobulleNiveau(kLibOffice[i], textesNiveaux_[i]);
}

void Config::Afficher() {
    // Read off the window's thread while it paints: eight types' registry
    // keys, and whatever a slow registry costs, never hold back its paint.
    if (!std::exchange(resumeAvance_, false))
        RafraichirResume();
    else if (resumeFond_.Fini())
        MontrerResume();  // read meanwhile: in the window's first paint
    else
        resumeFond_.Adresser(hwnd_);
    Montrer();
    // Before the first paint of a styled control, which comes from the loop.
    ChargerMelangeDuTheme();
    if (infobulle_ == nullptr) SetTimer(hwnd_, kMinuterieInfobulles, USER_TIMER_MINIMUM, nullptr);
}

void Config::RafraichirResume() {
    // Asked again while a reading runs: read once more after it, since the
    // running one may predate what changed.
    if (!LancerResume(hwnd_)) resumeARelire_ = true;
}

bool Config::LancerResume(HWND fenetre) {
    return resumeFond_.Lancer(fenetre, kMessageResume, [audit = EnAudit(strategie_)] {
        return ResumeProtection(LireEtatTypes(), audit);
    });
}

void Config::MontrerResume() {
    const std::optional<Resume> resume = resumeFond_.Recevoir();
    if (std::exchange(resumeARelire_, false)) RafraichirResume();
    if (!resume) return;
    SetWindowTextW(Element(kResume), LargeDepuisUtf8(resume->texte).c_str());
    couleurs_.Changer(kResume, resume->couleur, kTransparent);
    InvalidateRect(Element(kResume), nullptr, TRUE);
}

void Config::SetSpeech(const std::wstring& texte) {
    SetWindowTextW(Element(kSpeech), texte.c_str());
}

// The policy's entries come first, marked, and are never saved: the file
// keeps the local ones only.
void Config::MontrerStrategie() {
    if (EnAudit(strategie_)) {
        ElementCree(kAudit);
        PlacerBande();
        ShowWindow(Element(kAudit), SW_SHOWNA);
    }
    HauteurLignes();
    for (const std::wstring& e : strategie_.listeBlanche) {
        // Shown as a file entry is: its path, marked when pinned.
        const EntreeDeListe<wchar_t> lue = EntreeDeTexte(e);
        std::wstring texte = lue.chemin;
        if (!lue.suite.empty()) texte += TexteMarque(EmpreinteDe<wchar_t>(lue.suite).etat);
        AListe(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((texte + kMarqueEntreeStrategie).c_str()));
    }
}

size_t Config::NombreStrategie() const {
    return strategie_.listeBlanche.size();
}

// A folder rule shows its verdict as its folder's rights are now; the saved
// list holds the entry alone.
std::wstring Config::TexteEntree(const std::string& entree) {
    std::wstring texte = LargeDepuisAnsi(entree);
    if (const auto dossier = DossierDeRegle(texte))
        texte += L" — " + TexteVerdict(VerifierDossierRegle(*dossier), NomSysteme);
    return texte;
}

void Config::AjouterEntree(const std::string& entree) {
    if (IgnoreListeLocale(strategie_)) {
        SetSpeech(kTexteListeLocaleIgnoree);
        return;
    }
    Ajouter(EntreeListe{entree, {}});
}

void Config::Ajouter(EntreeListe entree) {
    // The list shows the entry; the exact bytes are kept beside it, so that an
    // entry the list cannot show whole is written back unchanged.
    std::wstring texte = TexteEntree(entree.chemin);
    if (!entree.suite.empty()) texte += TexteMarque(EmpreinteDe(entree.suite).etat);
    entrees_.push_back(std::move(entree));
    AListe(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texte.c_str()));
}

bool Config::Nomme(const std::string& script) const {
    const std::optional<std::wstring> large = LargeExactDepuisAnsi(script);
    if (!large) return false;
    return EstListe(ScinderTextes(strategie_.listeBlanche).chemins, *large, OutilsListeSysteme()) ||
           EstListe(EntreesLarges(ScinderListe(entrees_).chemins), *large, OutilsListeSysteme());
}

bool Config::NommeContenu(const std::string& script, const std::string& empreinte) const {
    if (Nomme(script)) return true;
    auto epinglees = Epinglees(entrees_);
    const auto politiques = ScinderTextes(strategie_.listeBlanche).epinglees;
    epinglees.insert(epinglees.end(), politiques.begin(), politiques.end());
    const std::optional<std::wstring> large = LargeExactDepuisAnsi(script);
    if (!large) return false;
    const auto pins = EmpreintesDuScript(epinglees, *large, OutilsListeSysteme());
    return std::find(pins.begin(), pins.end(), empreinte) != pins.end();
}

bool Config::AutoriserContenu(const std::string& script, const std::string& empreinte) {
    if (IgnoreListeLocale(strategie_)) {
        SetSpeech(kTexteListeLocaleIgnoree);
        return false;
    }
    if (NommeContenu(script, empreinte)) return false;
    const EntreeListe epinglee{script, SuiteEpinglee(empreinte)};
    const std::optional<std::wstring> large = LargeExactDepuisAnsi(script);
    // The content the entry was pinned to no longer runs: the new one replaces it.
    for (size_t i = 0; large && i < entrees_.size(); ++i) {
        EntreeListe& e = entrees_[i];
        if (EmpreinteDe(e.suite).etat != EtatEmpreinte::Epinglee) continue;
        const auto chemin = LargeExactDepuisAnsi(e.chemin);
        if (!chemin || !EstListe({*chemin}, *large, OutilsListeSysteme())) continue;
        e.suite = epinglee.suite;
        return true;
    }
    Ajouter(epinglee);
    return true;
}

bool Config::Autoriser(const std::string& script) {
    if (IgnoreListeLocale(strategie_)) {
        SetSpeech(kTexteListeLocaleIgnoree);
        return false;
    }
    if (Nomme(script)) return false;
    AjouterEntree(script);
    return true;
}

void Config::Retirer() {
    HWND liste = Element(kListeScripts);
    const LRESULT i = SendMessageW(liste, LB_GETCURSEL, 0, 0);
    if (i == LB_ERR) return;
    const size_t n = static_cast<size_t>(i);
    if (n < NombreStrategie()) {
        SetSpeech(kTexteEntreeStrategie);
        return;
    }
    if (n - NombreStrategie() >= entrees_.size()) return;
    SendMessageW(liste, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    entrees_.erase(entrees_.begin() + static_cast<std::ptrdiff_t>(n - NombreStrategie()));
}

void Config::Sauver() {
    if (!listeIllisible_ && EcrireTout(CheminListeBlanche(), entrees_)) {
        EnregistrerSauvegarde(static_cast<std::uint32_t>(entrees_.size()));
        hote_->Fermer();
        return;
    }
    MessageBoxW(hwnd_, kMessageListeNonEnregistree, kTitreReglages, MB_OK | MB_ICONERROR);
}

void Config::OnClic(int id) {
    switch (id) {
        case kAjouter:
            hote_->AfficherSelecteur();
            break;
        case kRetirer:
            Retirer();
            break;
        case kSauver:
            Sauver();
            break;
        case kDesinstaller:
            // Refused or not, the list is forgotten and the run is over.
            RestaurerEtOublier();
            hote_->Fermer();
            break;
        case kChangeWSH:
            ClicWSH();
            break;
        case kRelancer:
            Relancer();
            break;
        case kEtat:
            hote_->AfficherEtat(droits_);
            break;
        case kJournal:
            hote_->AfficherJournal();
            break;
        case kLibWord:
        case kLibExcel:
        case kLibAccess:
        case kLibPowerPoint:
        case kLibPublisher:
            ClicOffice(id);
            break;
        case kLibInternet:
            ClicInternet();
            break;
    }
}

// The new process opens its own window from the file: edits not saved here
// would be lost, so they are dropped only when the user says so.
void Config::Relancer() {
    if (entrees_ != chargees_ && MessageBoxW(hwnd_, kQuestionModificationsPerdues, kTitreReglages,
                                             MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const DWORD erreur = RelancerEnAdministrateur(hwnd_);
    if (erreur == ERROR_SUCCESS) {
        hote_->Fermer();
        return;
    }
    // Refused at the prompt: the user chose to stay as is.
    if (erreur != ERROR_CANCELLED)
        MessageBoxW(hwnd_, kMessageRelanceImpossible, kTitreReglages, MB_OK | MB_ICONERROR);
}

void Config::OnNotification(int id, int code) {
    if (id != kListeScripts) return;
    if (code == LBN_DBLCLK) Retirer();
    if (code == LBN_SELCHANGE) TexteSelection();
}

// The list's tip: the selected entry whole.
void Config::TexteSelection() {
    if (infobulle_ == nullptr) return;
    const LRESULT i = SendMessageW(Element(kListeScripts), LB_GETCURSEL, 0, 0);
    const size_t n = i == LB_ERR ? SIZE_MAX : static_cast<size_t>(i);
    const std::wstring texte = n < NombreStrategie()
                                   ? EntreeDeTexte(strategie_.listeBlanche[n]).chemin
                               : n != SIZE_MAX && n - NombreStrategie() < entrees_.size()
                                   ? LargeDepuisAnsi(entrees_[n - NombreStrategie()].chemin)
                                   : L"";
    DonnerInfobulle(infobulle_, TTM_UPDATETIPTEXTW, hwnd_, Element(kListeScripts), texte.c_str());
}

LRESULT Config::AListe(UINT msg, WPARAM wp, LPARAM lp) {
    // Straight to the list box's own procedure: the subclasses in front of it
    // (ours, the tooltip's) have nothing to do with these messages, and under
    // Wine each one costs a round trip to the server per message.
    HWND liste = Element(kListeScripts);
    return procListe_ != nullptr ? CallWindowProcW(procListe_, liste, msg, wp, lp)
                                 : SendMessageW(liste, msg, wp, lp);
}

// The settings window may be gone, or detached, before its list.
LRESULT CALLBACK Config::ProcListe(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_KEYUP && wp == VK_DELETE)
        if (Config* self = De(GetParent(h))) self->Retirer();
    const auto propre = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_USERDATA));
    return CallWindowProcW(propre != nullptr ? propre : DefWindowProcW, h, msg, wp, lp);
}

// Gone while reg runs: what was started is let finish, so that the machine
// is not left half switched; the process ends after.
void Config::OnFin() {
    wshFond_.Attendre();
    internetFond_.Attendre();
}

LRESULT Config::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CLOSE:
            hote_->Fermer();
            return 0;
        case kMessageResume:
            MontrerResume();
            return 0;
        case WM_TIMER:
            if (wp != kMinuterieInfobulles) break;
            KillTimer(hwnd_, kMinuterieInfobulles);
            if (infobulle_ == nullptr) CreerInfobulles();
            return 0;
        case kMessageFinWsh:
            FinWSH();
            return 0;
        case kMessageFinInternet:
            FinInternet();
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

// Without Office, the labels are not made: nothing to show.
void Config::AppliquerNiveau(int id, const std::optional<AffichageNiveau>& niveau) {
    HWND libelle = Element(id);
    if (!niveau || libelle == nullptr) return;
    SetWindowTextW(libelle, LargeDepuisUtf8(niveau->texte).c_str());
    couleurs_.Changer(id, kBlanc, niveau->fond);
    InvalidateRect(libelle, nullptr, TRUE);
}

// Reads everything again: the registry holds the levels, the labels only
// mirror them. Each step that fails is skipped.
void Config::VersionOffice() {
    if (const Cle cle = OuvrirCleTousDroits(HKEY_CLASSES_ROOT, kCleVersionOffice)) {
        const std::string texte = TexteLu(cle, "");
        if (!texte.empty()) {
            numVersion_ = NumVersionDepuisCurVer(texte);
            if (EstNombre(numVersion_)) {
                ElementCree(kFMacros);
                SetWindowTextW(Element(kLibOff),
                               LargeDepuisUtf8(TexteLabelVersion(numVersion_)).c_str());
                if (!raccourcie_) AfficherElement(hwnd_, kElements, kFMacros, true);
                SetWindowTextW(Element(kDMacros), kTexteInstructionOffice);
                // HKEY_CURRENT_USER is the elevating account's, not the desktop user's;
                // an account that cannot be told is not taken for the user's.
                // Its line is made with the frame, in case: it shows at once
                // when the account is another one.
                if (droits_) {
                    ElementCree(kAutreCompte);
                    const CompteBureau compte = CompteFaceAuBureau();
                    if (compte != CompteBureau::Meme) {
                        SetWindowTextW(Element(kAutreCompte), compte == CompteBureau::Autre
                                                                  ? kTexteAutreCompte
                                                                  : kTexteCompteInconnu);
                        ShowWindow(Element(kAutreCompte), SW_SHOWNA);
                    }
                }
            }
        }
    } else {
        Reduire();
    }

    // Without Office its labels are not made, and their levels show nowhere.
    if (Element(kFMacros) != nullptr) AfficherNiveaux();
    AfficherEtatWSH();
}

void Config::AfficherNiveaux() {
    const std::string nomValeur(NomValeurSecurite(numVersion_));
    for (size_t i = 0; i < ApplicationsOffice.size(); ++i) {
        const std::string_view application = ApplicationsOffice[i].nom;
        const int id = kLibOffice[i];
        const ValeursOffice valeurs = LireValeursOffice(numVersion_, application, nomValeur);
        const std::string texte =
            valeurs.utilisateur ? TexteNiveau(*valeurs.utilisateur, nomValeur) : "";
        // A policy wins over the user's value: the label shows it, and a
        // click on it finds no step.
        const NiveauApplique applique =
            NiveauOfficeApplique(numVersion_, application, nomValeur, valeurs);
        const bool impose = EstStrategie(applique.source);
        if (!valeurs.utilisateur) {
            if (nomValeur == "VBAWarnings")
                Executer(CheminSysteme("reg.exe"),
                         CommandeChangement(numVersion_, application, kSuiteVbaAbsente), kCache);
            if (!impose) AppliquerNiveau(id, OfficeLevelAbsent(application, nomValeur));
        } else if (!texte.empty() && !impose) {
            AppliquerNiveau(id, OfficeLevel(application, nomValeur, CodeNiveau(texte)));
        }
        if (impose) AppliquerNiveau(id, LibelleNiveauApplique(application, nomValeur, applique));
        const auto complet = AffichageNiveauApplique(application, nomValeur, applique);
        DonnerInfobulleNiveau(id, impose && complet ? complet->texte + "\r\n" + applique.cle : "");
    }
    AfficherBlocageInternet();
}

void Config::ClicOffice(int id) {
    const std::wstring avant = TexteFenetre(Element(id));
    for (size_t i = 0; i < ApplicationsOffice.size(); ++i) {
        if (kLibOffice[i] != id) continue;
        const std::string_view application = ApplicationsOffice[i].nom;
        // The refresh shows the level actually written: wait for reg to have
        // written it, but never long.
        if (const auto suite =
                SuiteCommandeClic(application, Utf8DepuisLarge(TexteFenetre(Element(id)))))
            ExecuterEtAttendre(CheminSysteme("reg.exe"),
                               CommandeChangement(numVersion_, application, *suite), kCache,
                               kAttenteReg);
    }
    VersionOffice();
    // The label shows the level read back: a change there is one in the registry.
    const std::wstring apres = TexteFenetre(Element(id));
    if (apres != avant && avant.find(L" - ") != std::wstring::npos) EnregistrerNiveauOffice(apres);
}

// The whole imposed text and the key that imposes it, where the label has
// room for neither; no tip on a label the user steps.
void Config::DonnerInfobulleNiveau(int id, const std::string& texte) {
    // Kept for the tooltips made after the first paint.
    for (size_t i = 0; i < kLibOffice.size(); ++i)
        if (kLibOffice[i] == id) textesNiveaux_[i] = texte;
    if (infobulle_ == nullptr || Element(id) == nullptr) return;
    DonnerInfobulle(infobulle_, TTM_DELTOOLW, hwnd_, Element(id), nullptr);
    if (!texte.empty())
        DonnerInfobulle(infobulle_, TTM_ADDTOOLW, hwnd_, Element(id),
                        LargeDepuisUtf8(texte).c_str());
}

// Office 2016 and later: the block of macros in files from the internet, one
// label for the five applications.
void Config::AfficherBlocageInternet() {
    blocageVoulu_.reset();
    const bool connu = EstNombre(numVersion_) && BlocageInternetConnu(numVersion_);
    // The frame's own style: the window itself may not show yet.
    const bool cadre = (GetWindowLongPtrW(Element(kFMacros), GWL_STYLE) & WS_VISIBLE) != 0;
    ShowWindow(Element(kLibInternet), connu && cadre ? SW_SHOWNA : SW_HIDE);
    if (!connu) return;
    const AffichageBlocage affichage = BlocageLu(numVersion_);
    blocageVoulu_ = affichage.clic;
    // While reg writes the five, the label keeps saying so.
    if (!internetFond_.EnCours())
        AppliquerNiveau(kLibInternet, AffichageNiveau{affichage.texte, affichage.fond});
}

// The five applications together, each waited for as a level is, on a
// worker: the window goes on answering, and the label says it is at work
// and takes no click until the last reg is done. The change is recorded
// there, so that a window closed meanwhile does not lose it. Imposed by a
// policy, nothing to run, and the refresh shows it unchanged.
void Config::ClicInternet() {
    if (internetFond_.EnCours()) return;
    const std::optional<bool> voulu = blocageVoulu_;
    if (!voulu) {
        VersionOffice();
        return;
    }
    std::vector<std::string> commandes;
    for (const ApplicationOffice& a : ApplicationsOffice)
        commandes.push_back(CommandeBlocageInternet(numVersion_, a.nom, *voulu));
    HWND libelle = Element(kLibInternet);
    const std::string avant = Utf8DepuisLarge(TexteFenetre(libelle));
    SetWindowTextW(libelle, kTexteEnCours);
    InvalidateRect(libelle, nullptr, TRUE);
    internetFond_.Lancer(hwnd_, kMessageFinInternet,
                         [reg = CheminSysteme("reg.exe"), commandes = std::move(commandes),
                          num = numVersion_, avant] {
                             ExecuterReg(reg, commandes);
                             const std::string apres = BlocageLu(num).texte;
                             if (apres != avant && !avant.empty())
                                 EnregistrerNiveauOffice(LargeDepuisUtf8(apres));
                             return true;
                         });
}

// The label shows the registry as reg left it.
void Config::FinInternet() {
    internetFond_.Recevoir();
    VersionOffice();
}

void Config::MontrerEtatWSH(const AffichageWsh& etat) {
    SetWindowTextW(Element(kEtatWSH), LargeDepuisUtf8(etat.texte).c_str());
    couleurs_.Changer(kEtatWSH, etat.encre, kTransparent);
    InvalidateRect(Element(kEtatWSH), nullptr, TRUE);
}

void Config::AfficherEtatWSH() {
    // Shown as the host applies it to this user, whose own Enabled may undo
    // the machine's; both hosts on a 64-bit system.
    wsh_ = EtatWshLu(LireWsh());
    MontrerEtatWSH(AffichageEtatWsh(wsh_.etat));
}

// Driven by what was last shown, on a worker: the button says it is at work
// and takes no click until reg is done; the label then says what the
// registry holds, so a reg that could not start or was refused leaves it as
// it was.
void Config::ClicWSH() {
    if (wshFond_.EnCours()) return;
    const EtatWsh voulu = BasculeWsh(wsh_);
    // Both views on a 64-bit system: the 64-bit host and the 32-bit one.
    std::vector<std::string> commandes = CommandesBasculeWsh(voulu, Wow64());
    HWND bouton = Element(kChangeWSH);
    SetWindowTextW(bouton, kTexteEnCours);
    EnableWindow(bouton, FALSE);
    wshFond_.Lancer(hwnd_, kMessageFinWsh,
                    [reg = CheminSysteme("reg.exe"), commandes = std::move(commandes), voulu] {
                        ExecuterReg(reg, commandes);
                        // Recorded only when the machine now holds what was
                        // asked; here, so that a window closed meanwhile does
                        // not lose it.
                        const bool tenu = MachineTient(EtatWshLu(LireWsh()), voulu);
                        if (tenu) EnregistrerWsh(voulu == EtatWsh::Active);
                        return tenu;
                    });
}

void Config::FinWSH() {
    wshFond_.Recevoir();
    HWND bouton = Element(kChangeWSH);
    SetWindowTextW(bouton, TexteDuModele(kElements, kChangeWSH));
    EnableWindow(bouton, droits_);
    AfficherEtatWSH();
}

}  // namespace veldorin
