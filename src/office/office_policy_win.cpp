#include "office/office_policy_win.h"

#include <windows.h>

#include <string>

#include "office/office_levels.h"
#include "system/registre_win.h"

namespace veldorin {

ValeursOffice LireValeursOffice(std::string_view numVersion, std::string_view application,
                                std::string_view nom) {
    const std::string strategie = CleStrategieSecurite(numVersion, application);
    const std::string n(nom);
    return {LireValeurRegistre(HKEY_LOCAL_MACHINE, strategie, n),
            LireValeurRegistre(HKEY_CURRENT_USER, strategie, n),
            LireValeurRegistre(HKEY_CURRENT_USER, CleSecurite(numVersion, application), n)};
}

}  // namespace veldorin
