#include "app_win.h"

#include "interception/interrupteurs_win.h"
#include "interception/lanceur_win.h"
#include "interception/splash_win.h"
#include "interception/startup_win.h"
#include "journal/journal_win.h"
#include "settings/browse_win.h"
#include "settings/config_win.h"
#include "settings/etat_win.h"
#include "settings/fenetre_journal_win.h"
#include "system/chemins_win.h"
#include "system/texte_win.h"
#include "texts/texts.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

// Loading the settings window installs the hooks; the command text is not
// looked at.
void PremierLancement(Programme& p) {
    const std::string cheminListe = CheminListeBlanche();
    CreerVide(cheminListe);
    Splash* banniere = p.Banniere();
    if (banniere == nullptr) Fermeture();
    banniere->SetTips(L"!");
    Config* config = p.Reglages();
    if (config == nullptr) {
        // Nothing was installed: the next start must be a first run again.
        Supprimer(cheminListe);
        Fermeture();
    }
    config->SetSpeech(kTexteBienvenue);
    config->Afficher();
}

// The picker and the list work in the list's code page: the script's own
// name when it holds it, else its short form (which it holds where the long
// name does not), else nothing, and the picker opens where it stands. Never a
// name the code page only spells alike: that is another file.
std::string PourLeSelecteur(std::wstring_view script) {
    if (auto exact = AnsiExact(script)) return *exact;
    if (auto court = AnsiExact(NomCourtLarge(script))) return *court;
    return {};
}

Evenement EvenementDuBlocage(MotifBlocage motif) {
    switch (motif) {
        case MotifBlocage::ListeIllisible:
            return Evenement::BloqueListeIllisible;
        case MotifBlocage::ContenuModifie:
            return Evenement::BloqueContenuModifie;
        case MotifBlocage::NonListe:
            break;
    }
    return Evenement::BloqueNonListe;
}

void Bloquer(Programme& p, std::wstring_view script, MotifBlocage motif,
             const TexteUtf8& pourquoi) {
    // The keep-on-top timer belongs to the banner, which only a blocked script
    // shows: it starts with it.
    p.theForce = true;
    p.cheminScript = std::wstring(script);
    p.cheminRetenu = PourLeSelecteur(script);
    Splash* banniere = p.Banniere();
    if (banniere == nullptr) Fermeture();
    banniere->Afficher();
    // The sound's DLLs load once the banner is on screen and painted: a few
    // milliseconds of sound later than the picture, the picture itself sooner.
    UpdateWindow(banniere->Hwnd());
    JouerAlerte();
    MessageBeep(MB_OK);
    // Shown first, recorded after.
    EnregistrerBlocageEnFond(script, EvenementDuBlocage(motif), pourquoi);
}

// Each window's own keys, asked of each in turn: a message belongs to one
// window at most.
bool MessageDeDialogue(const Programme& p, MSG& msg) {
    for (HWND fenetre : p.Dialogues())
        if (fenetre != nullptr && IsDialogMessageW(fenetre, &msg)) return true;
    return false;
}

}  // namespace

Programme::Programme() = default;
Programme::~Programme() = default;

Programme& LeProgramme() {
    static Programme programme;
    return programme;
}

Splash* Programme::Banniere() {
    if (!splash) splash = Splash::Creer(instance, *this);
    return splash.get();
}

Config* Programme::Reglages() {
    if (config) return config.get();
    if (Splash* banniere = Banniere())
        config = Config::Construire(instance, banniere->Hwnd(), *this);
    return config.get();
}

std::array<HWND, 4> Programme::Dialogues() const {
    // A window gone has no handle any more.
    return {config ? config->Hwnd() : nullptr, journal ? journal->Hwnd() : nullptr,
            etat ? etat->Hwnd() : nullptr, browse ? browse->Hwnd() : nullptr};
}

bool Programme::AfficherReglages() {
    Config* c = Reglages();
    if (c == nullptr) return false;
    c->Afficher();
    return true;
}

void Programme::Fermer() {
    Fermeture();
}

bool Programme::PremierLancement() const {
    return splash && splash->PremierLancement();
}

void Programme::ArreterTheForce() {
    theForce = false;
    if (splash) splash->ArreterTheForce();
}

void Programme::AfficherSelecteur() {
    if (browse && browse->Hwnd() != nullptr) {
        SetForegroundWindow(browse->Hwnd());
        return;
    }
    browse.reset();
    if (config) browse = Browse::Ouvrir(instance, config->Hwnd(), *config, cheminRetenu);
}

void Programme::AfficherEtat(bool droits) {
    if (etat) {
        etat->Presenter();
        return;
    }
    if (config) etat = Etat::Ouvrir(instance, config->Hwnd(), *config, droits);
}

void Programme::AfficherJournal() {
    if (journal && journal->Hwnd() != nullptr) {
        journal->Devant();
        return;
    }
    journal.reset();
    if (config) journal = FenetreJournal::Ouvrir(instance, config->Hwnd(), *config);
}

void Demarrage(std::wstring_view texteCommande) {
    Programme& p = LeProgramme();
    const Action action = DeciderDemarrage(texteCommande, FaitsDuSysteme());
    switch (action.geste) {
        case Geste::PremierLancement:
            PremierLancement(p);
            return;
        case Geste::Reglages:
            if (!p.AfficherReglages()) Fermeture();
            return;
        case Geste::Bloquer:
            Bloquer(p, texteCommande, action.motif, action.pourquoi);
            return;
        case Geste::Lancer: {
            // Started or not, there is nothing more to do. An unlisted script
            // audit mode runs (no sound, no banner) is recorded as the block it
            // would have been, never as a listed one. The record is made ready
            // while the host starts, and written after.
            EnregistrementPrepare record =
                action.audit
                    ? PreparerAudit(texteCommande, action.motif == MotifBlocage::ListeIllisible,
                                    action.pourquoi)
                    : PreparerLancement(texteCommande, action.lancement.ligne,
                                        {action.cheminLong, action.taille, action.empreinte});
            const bool lance = LancerScript(action.lancement);
            record.Conclure(action.audit || lance);
            Fermeture();
        }
        case Geste::SansCommande:
            if (action.audit)
                EnregistrerAudit(texteCommande, action.motif == MotifBlocage::ListeIllisible);
            EnregistrerSansCommande(texteCommande, action.pourquoi);
            Fermeture();
        case Geste::Fin:
            Fermeture();
        case Geste::Interrupteur:
            // No window was made: the code is all it leaves.
            Fermeture(JouerInterrupteur(action.interrupteur));
    }
}

void BoucleDeMessages() {
    Programme& p = LeProgramme();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab, Enter for the default button, and the like in the dialogs.
        if (MessageDeDialogue(p, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Fermeture();
}

void Fermeture(unsigned code) {
    Programme& p = LeProgramme();
    // A window already gone makes DestroyWindow fail; that is fine here.
    if (p.config && p.config->Hwnd() != nullptr) DestroyWindow(p.config->Hwnd());
    if (p.browse && p.browse->Hwnd() != nullptr) DestroyWindow(p.browse->Hwnd());
    if (p.splash && p.splash->Hwnd() != nullptr) DestroyWindow(p.splash->Hwnd());
    // The banner is gone; a record of the block may still be being written.
    AttendreEnregistrement(10000);
    ArreterAlerte();
    ExitProcess(code);
}

}  // namespace veldorin
