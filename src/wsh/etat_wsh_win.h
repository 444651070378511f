// The script host's settings as this process reads them: the machine's key in
// each view a host runs in, and the user's own Enabled.
#pragma once

#include <optional>
#include <vector>

#include "wsh/etat_wsh.h"

namespace veldorin {

struct LectureWsh {
    std::vector<VueWsh> vues;  // the 64-bit view then the 32-bit one, or the only one
    std::optional<ValeurRegistre> utilisateur;
};

// Read only: a user who may not change the machine's key still reads it.
LectureWsh LireWsh();

inline EtatWshUtilisateur EtatWshLu(const LectureWsh& l) {
    return EtatWshPourUtilisateur(l.vues, l.utilisateur);
}

}  // namespace veldorin
