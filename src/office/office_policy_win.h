// The values Office obeys, as this process reads them.
#pragma once

#include <string_view>

#include "office/office_policy.h"

namespace veldorin {

// One value under the application's Security key: the machine's policy, the
// user's policy, the user's own; read only, so that a user without rights
// reads the machine's as well.
ValeursOffice LireValeursOffice(std::string_view numVersion, std::string_view application,
                                std::string_view nom);

}  // namespace veldorin
