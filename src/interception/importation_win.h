// A list file to import read from disk, as untrusted as any file from
// elsewhere: a bounded read of a plain file only, its text checked.
#pragma once

#include <string>
#include <vector>

#include "whitelist/format.h"

namespace veldorin {

enum class EchecImport {
    Aucun,
    Illisible,        // missing, a folder, or refused
    PasUnFichier,     // a device or a pipe: nothing to read to its end
    TropGrand,        // over kTailleMaxImport
    Binaire,          // a NUL byte
    GuillemetOuvert,  // a quote left open on a line
    Encodage,         // UTF-8 with a character the ANSI code page lacks
};

struct ListeAImporter {
    EchecImport echec = EchecImport::Aucun;
    // ANSI, as the whitelist holds them: each path with what follows its
    // closing quote (a pin), byte for byte.
    std::vector<EntreeListe> entrees;
};

ListeAImporter LireListeAImporter(const std::string& chemin);

}  // namespace veldorin
