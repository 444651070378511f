/*
 * Drives the program from outside, one window at a time: each step waits up to kDelai for what the
 * previous one should bring up, and the first that fails ends the path.
 */
#include "support/parcours_win.h"

#include "settings/elements_fenetres.h"

namespace veldorin::test {

testing::AssertionResult PremierLancement(const Installation& inst) {
    const Processus p = Lancer(inst.exe, "");
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    if (config == nullptr) return testing::AssertionFailure() << "no settings window";
    PostMessageW(config, WM_CLOSE, 0, 0);
    const DWORD code = AttendreFin(p, kDelai);
    if (code != 0) return testing::AssertionFailure() << "first run ended with " << code;
    return testing::AssertionSuccess();
}

HWND ReglagesDepuisBanniere(const Processus& p, HWND banniere) {
    // A null banner returns at once, without spending kDelai on a wait that could not succeed.
    if (banniere == nullptr || !Attendre([&] { return GetForegroundWindow() == banniere; }, kDelai))
        return nullptr;
    Touche(VK_F1);
    return AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
}

Selecteur SelecteurDepuisBanniere(const Processus& p, HWND banniere) {
    Selecteur s;
    s.config = ReglagesDepuisBanniere(p, banniere);
    // When this fails, config tells where: null if the settings window never came, set if the
    // click or the picker failed.
    if (s.config != nullptr && Cliquer(GetDlgItem(s.config, ids::kAjouter)))
        s.browse = AttendreFenetre(p.pid, VELDORIN_CLASSE_BROWSE, kDelai);
    return s;
}

}  // namespace veldorin::test
