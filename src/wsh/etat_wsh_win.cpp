#include "wsh/etat_wsh_win.h"

#include <windows.h>

#include <string>

#include "system/registre_win.h"
#include "system/systeme_win.h"

namespace veldorin {

LectureWsh LireWsh() {
    // On a 64-bit system each view has its own host: the 64-bit one that a
    // double-click runs, the 32-bit one that 32-bit programs run.
    const std::vector<REGSAM> vues =
        Wow64() ? std::vector<REGSAM>{KEY_WOW64_64KEY, KEY_WOW64_32KEY} : std::vector<REGSAM>{0};
    const std::string cle(kCleWsh);
    const std::string enabled(kValeurWsh);
    const std::string ignorer(kValeurIgnorerUtilisateur);
    LectureWsh l;
    for (const REGSAM vue : vues)
        l.vues.push_back({LireValeurRegistre(HKEY_LOCAL_MACHINE, cle, enabled, vue),
                          LireValeurRegistre(HKEY_LOCAL_MACHINE, cle, ignorer, vue)});
    l.utilisateur = LireValeurRegistre(HKEY_CURRENT_USER, cle, enabled);
    return l;
}

}  // namespace veldorin
