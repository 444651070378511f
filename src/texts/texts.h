// The texts of the settings window's speech label, UTF-8.
#pragma once

#include <string>

namespace veldorin {

inline const std::string kCorpsIntroduction =
    "VELDORIN est un petit utilitaire en français qui vise à limiter les exécutions accidentelles "
    "de scripts. \r\n\r\n\r\n"
    "Les scripts sont tous bloqués donc si vous souhaitez en autoriser "
    "vous devrez utiliser la liste blanche.\r\n\r\n"
    "Attention : ce programme ne remplace pas l'antivirus.";

inline const std::string kTexteBienvenue = "Bienvenue !\r\n\r\n" + kCorpsIntroduction;
inline const std::string kTexteIntroduction = "\r\n\r\n" + kCorpsIntroduction;

}  // namespace veldorin
