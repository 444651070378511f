#include "settings/etat_win.h"

#include <algorithm>
#include <array>
#include <optional>

#include "journal/journal_win.h"
#include "policy/policy_win.h"
#include "protection/etat_protection_win.h"
#include "settings/elements_fenetres.h"
#include "system/decimal.h"
#include "system/hooks.h"
#include "system/texte_win.h"
#include "texts/texts.h"
#include "trust/droits.h"
#include "trust/droits_win.h"
#include "trust/regle_dossier.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

using namespace ids;

// Columns and rows, twips: each row holds two lines of its detail.
constexpr int kXNom = 120, kCxNom = 1500;
constexpr int kXEtat = 1680, kCxEtat = 2280;
constexpr int kXDetail = 4020, kCxDetail = 8460;
constexpr int kYLignes = 420, kPas = 465, kHauteurLigne = 450;
// The folder rules' section under the rows: a title, one line a rule.
constexpr int kYRegles = kYLignes + kEtatNombreLignes * kPas + 60;
constexpr int kTitreRegles = 300, kPasRegle = 300;
constexpr int kHauteurRegles = kTitreRegles + kEtatNombreRegles * kPasRegle + 60;
constexpr int kYBas = kYRegles + kHauteurRegles;
constexpr int kLargeur = 12600;
constexpr int kHauteur = kYBas + 375 + 180;
constexpr DWORD kDetail = SS_LEFTNOWORDWRAP | SS_NOPREFIX;  // shown with the row
constexpr int kFixes = 6;
constexpr int kElementsRegles = 1 + 2 * kEtatNombreRegles;
constexpr COLORREF kVertRegle = RGB(0, 128, 0);  // the rows' green
constexpr char kOuvrirSansControle[] = "« Ouvrir » lance encore le script sans contrôle";

// Posted by the worker once the repair is done.
constexpr UINT kMessageReparee = WM_APP + 1;

constexpr std::array<Element, kFixes + 3 * kEtatNombreLignes + kElementsRegles> FaireElements() {
    // clang-format off
    std::array<Element, kFixes + 3 * kEtatNombreLignes + kElementsRegles> t{{
        {kEtatEnteteNom, Genre::Label, 0, kXNom, 120, kCxNom, 255, L"Type", WS_VISIBLE, kBleuNuit, kTransparent},
        {kEtatEnteteEtat, Genre::Label, 0, kXEtat, 120, kCxEtat, 255, L"État", WS_VISIBLE, kBleuNuit, kTransparent},
        {kEtatEnteteDetail, Genre::Label, 0, kXDetail, 120, kCxDetail, 255, L"Ce qui décide", WS_VISIBLE, kBleuNuit, kTransparent},
        {kEtatMessage, Genre::Label, 0, kXNom, kYBas, 8040, 480, L"", SS_NOPREFIX | WS_VISIBLE, kBleuNuit, kTransparent},
        {kEtatReparer, Genre::Bouton, 0, 8400, kYBas, 1935, 375, L"Réparer", WS_DISABLED | WS_VISIBLE},
        {kEtatFermer, Genre::Bouton, 0, 10455, kYBas, 1935, 375, L"Fermer", BS_DEFPUSHBUTTON | WS_VISIBLE},
    }};
    // clang-format on
    for (int i = 0; i < kEtatNombreLignes; ++i) {
        const int y = kYLignes + i * kPas;
        const size_t n = kFixes + 3 * static_cast<size_t>(i);
        t[n] = {IdNomLigne(i), Genre::Label, 0,           kXNom, y,           kCxNom,
                kHauteurLigne, L"",          SS_NOPREFIX, kNoir, kTransparent};
        t[n + 1] = {IdEtatLigne(i), Genre::Label, 0,           kXEtat, y,           kCxEtat,
                    kHauteurLigne,  L"",          SS_NOPREFIX, kNoir,  kTransparent};
        t[n + 2] = {IdDetailLigne(i), Genre::Label, 0,       kXDetail,   y,           kCxDetail,
                    kHauteurLigne,    L"",          kDetail, kGrisFonce, kTransparent};
    }
    const size_t r = kFixes + 3 * static_cast<size_t>(kEtatNombreLignes);
    t[r] = {kEtatRegles, Genre::Label,
            0,           kXNom,
            kYRegles,    kCxNom + kCxEtat + kCxDetail,
            255,         kTitreReglesDossier,
            SS_NOPREFIX, kBleuNuit,
            kTransparent};
    for (int i = 0; i < kEtatNombreRegles; ++i) {
        const int y = kYRegles + kTitreRegles + i * kPasRegle;
        const size_t n = r + 1 + 2 * static_cast<size_t>(i);
        t[n] = {IdRegle(i),
                Genre::Label,
                0,
                kXNom,
                y,
                kXDetail - kXNom - 60,
                255,
                L"",
                SS_NOPREFIX | SS_PATHELLIPSIS,
                kNoir,
                kTransparent};
        t[n + 1] = {IdVerdictRegle(i), Genre::Label, 0,           kXDetail, y, kCxDetail, 255, L"",
                    kDetail,           kNoir,        kTransparent};
    }
    return t;
}
constexpr auto kElements = FaireElements();

// Owned by the settings window, so out of the taskbar; centred on its monitor.
constexpr ModeleFenetre kModele{.classe = VELDORIN_CLASSE_ETAT,
                                .titre = kTitreEtat,
                                .style = WS_OVERLAPPED | kStyleDialogue,
                                .exStyle = kStyleExDialogue,
                                .cx = kLargeur,
                                .cy = kHauteur,
                                .fond = kGris,
                                .elements = kElements,
                                .icone = false,
                                .police = true,
                                .placeDuSysteme = false,
                                .centree = true,
                                .defaut = kEtatFermer};

}  // namespace

Etat::Etat(HoteEtat& hote, bool droits) : Fenetre(kModele), hote_(hote), droits_(droits) {}

std::unique_ptr<Etat> Etat::Ouvrir(HINSTANCE instance, HWND proprietaire, HoteEtat& hote,
                                   bool droits) {
    std::unique_ptr<Etat> e = Fabriquer(instance, proprietaire, hote, droits);
    if (!e) return nullptr;
    e->ChangerDpi(DpiDe(e->hwnd_), nullptr);
    e->Presenter();
    return e;
}

void Etat::Presenter() {
    Relire();
    Dire(TexteAvantReparation(plan_, droits_));
    Montrer();
}

// The message, and under it what the journal's folder allows.
void Etat::Dire(const std::string& texte) {
    std::string message = texte;
    const std::string journal = TexteEtatDossier(EtatDossierJournal());
    if (!journal.empty()) message += (message.empty() ? "" : "\n") + journal;
    SetWindowTextW(Element(kEtatMessage), LargeDepuisUtf8(message).c_str());
}

void Etat::MontrerLigne(int i, const LigneEtat& ligne) {
    SetWindowTextW(Element(IdNomLigne(i)), LargeDepuisUtf8(ligne.nom).c_str());
    SetWindowTextW(Element(IdEtatLigne(i)), LargeDepuisUtf8(ligne.etat).c_str());
    SetWindowTextW(Element(IdDetailLigne(i)), LargeDepuisUtf8(ligne.detail).c_str());
    couleurs_.Changer(IdEtatLigne(i), ligne.couleur, kTransparent);
}

void Etat::Relire() {
    const EtatProtection etat = LireEtatProtection();
    auto lignes = LignesEtat(etat, Desaccords(etat), [](std::string_view ansi) {
        return Utf8DepuisLarge(LargeDepuisAnsi(ansi));
    });
    // The first rows are the types: what a program asking for "open" by name
    // still runs unchecked (the policy's ProtegerOuvrir guards it), on the
    // detail's second line when it has none.
    const std::vector<bool> ouvrir = OuvrirSansControle();
    for (size_t i = 0; i < ouvrir.size() && i < lignes.size(); ++i)
        if (ouvrir[i])
            lignes[i].detail += (lignes[i].detail.find('\n') == std::string::npos ? "\n" : " ; ") +
                                std::string(kOuvrirSansControle);
    AjouterStrategie(lignes);
    for (int i = 0; i < kEtatNombreLignes; ++i) {
        const bool montree = static_cast<size_t>(i) < lignes.size();
        if (montree) MontrerLigne(i, lignes[i]);
        for (const int id : {IdNomLigne(i), IdEtatLigne(i), IdDetailLigne(i)})
            ShowWindow(Element(id), montree ? SW_SHOWNA : SW_HIDE);
    }
    plan_ = PlanifierReparation(etat);
    EnableWindow(Element(kEtatReparer), !reparation_.EnCours() && Reparable(plan_, droits_));
    lignes_ = static_cast<int>(std::min<size_t>(lignes.size(), kEtatNombreLignes));
    RelireRegles();
    PlacerPied();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// ---- The machine's policy: its rows after the others, in the rows left.

void Etat::AjouterStrategie(std::vector<LigneEtat>& lignes) {
    const size_t libres = kEtatNombreLignes - std::min<size_t>(lignes.size(), kEtatNombreLignes);
    for (LigneEtat& l : LignesStrategie(
             StrategieMachine(), [](std::wstring_view t) { return Utf8DepuisLarge(t); }, libres))
        lignes.push_back(std::move(l));
}

// The saved list's folder rules, each judged as its folder's rights are now:
// the section is left out when the list has none.
void Etat::RelireRegles() {
    std::vector<std::wstring> regles;
    if (const auto entrees = LireTout(CheminListeBlanche()))
        for (const std::wstring& e : EntreesLarges(ScinderListe(*entrees).chemins))
            if (DossierDeRegle(e)) regles.push_back(e);
    const size_t montrees = std::min<size_t>(regles.size(), kEtatNombreRegles);
    for (size_t i = 0; i < montrees; ++i) {
        const int n = static_cast<int>(i);
        const Verdict v = VerifierDossierRegle(*DossierDeRegle(regles[i]));
        std::wstring regle = regles[i];
        // The last line says how many more the list holds.
        if (i + 1 == montrees && regles.size() > montrees)
            regle = L"… et " + DecimalLarge(regles.size() - montrees + 1) + L" autres règles";
        SetWindowTextW(Element(IdRegle(n)), regle.c_str());
        SetWindowTextW(Element(IdVerdictRegle(n)), i + 1 == montrees && regles.size() > montrees
                                                       ? L""
                                                       : TexteVerdict(v, NomSysteme).c_str());
        couleurs_.Changer(IdVerdictRegle(n), v.Sur() ? kVertRegle : kRouge, kTransparent);
    }
    regles_ = static_cast<int>(montrees);
    ShowWindow(Element(kEtatRegles), regles_ > 0 ? SW_SHOWNA : SW_HIDE);
    for (int i = 0; i < kEtatNombreRegles; ++i)
        for (const int id : {IdRegle(i), IdVerdictRegle(i)})
            ShowWindow(Element(id), i < regles_ ? SW_SHOWNA : SW_HIDE);
}

void Etat::OnDpi() {
    // Laid out again from the table: the foot goes back under the rows shown.
    PlacerPied();
}

void Etat::PlacerPied() {
    // The folder rules' section rises with the rows, the foot with both.
    const int decalageRegles = (kEtatNombreLignes - lignes_) * kPas;
    const int decalage = decalageRegles + (kEtatNombreRegles - regles_) * kPasRegle +
                         (regles_ == 0 ? kTitreRegles + 60 : 0);
    for (const veldorin::Element& e : kElements) {
        const bool regles = e.id >= kEtatRegles && e.id <= IdVerdictRegle(kEtatNombreRegles - 1);
        if (e.id != kEtatMessage && e.id != kEtatReparer && e.id != kEtatFermer && !regles)
            continue;
        const int y = e.y - (regles ? decalageRegles : decalage);
        SetWindowPos(Element(e.id), nullptr, Pixels(e.x, dpi_), Pixels(y, dpi_), Pixels(e.cx, dpi_),
                     Pixels(e.cy, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The client area's height, as an outer height that holds at every DPI.
    RECT dehors, client;
    if (!GetWindowRect(hwnd_, &dehors) || !GetClientRect(hwnd_, &client)) return;
    const int cadre = (dehors.bottom - dehors.top) - client.bottom;
    Raccourcir(kHauteur - decalage + MulDiv(cadre, 1440, dpi_));
}

// On a worker: the IgnoreUserSettings lock waits for reg, and the window
// goes on answering meanwhile; the button says it is at work and takes no
// click until the repair is done.
void Etat::ToutReparer() {
    if (reparation_.EnCours()) return;
    HWND bouton = Element(kEtatReparer);
    SetWindowTextW(bouton, kTexteEnCours);
    EnableWindow(bouton, FALSE);
    // Recorded by the worker with what the window says of it, so that closing
    // the window mid-repair loses no record.
    reparation_.Lancer(hwnd_, kMessageReparee, [plan = plan_, droits = droits_] {
        const BilanReparation bilan = Reparer(plan, droits);
        if (bilan.retirees > 0 || bilan.crochets || bilan.wsh)
            EnregistrerReparation(TexteBilan(bilan));
        return bilan;
    });
}

void Etat::FinReparation() {
    const std::optional<BilanReparation> bilan = reparation_.Recevoir();
    SetWindowTextW(Element(kEtatReparer), TexteDuModele(kElements, kEtatReparer));
    Relire();
    if (bilan) Dire(TexteBilan(*bilan));
    hote_.RafraichirResume();
}

void Etat::Cacher() {
    ShowWindow(hwnd_, SW_HIDE);
    // Back to the window it came from.
    if (HWND proprietaire = GetWindow(hwnd_, GW_OWNER)) SetForegroundWindow(proprietaire);
}

void Etat::OnClic(int id) {
    switch (id) {
        case kEtatReparer:
            ToutReparer();
            break;
        case kEtatFermer:
        case IDCANCEL:
            Cacher();
            break;
    }
}

// Gone while the repair runs (the program ends): the repair is let finish.
void Etat::OnFin() {
    reparation_.Attendre();
}

// Closed, it is only hidden: the settings window keeps it for the next click;
// a repair still running ends there all the same.
LRESULT Etat::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        Cacher();
        return 0;
    }
    if (msg == kMessageReparee) {
        FinReparation();
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veldorin
