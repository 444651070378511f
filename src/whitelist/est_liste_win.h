// The system's facts for the rule of a path in the list, the folder rules'
// rights check among them.
#pragma once

#include "system/chemins.h"

namespace veldorin {

// OutilsFichierSysteme's path questions, and the owners and DACLs of a folder
// rule's chain read by VerifierRegleDossier at every call.
const OutilsFichier& OutilsListeSysteme();

}  // namespace veldorin
