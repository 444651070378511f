// Any command text: only a '/' and a word make a switch, an unknown one only
// when its word has no dot (no script's extension), and a path given to the
// whitelist holds no quote and no control character (either would break its
// line in the file). An entry /ajouter takes has a root and no wildcard.
#include <cstdint>
#include <cstdlib>

#include "interception/interrupteurs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view texte(reinterpret_cast<const char*>(data), size);
    const auto c = veldorin::LireInterrupteur(texte);
    if (!c) return 0;
    if (texte.empty() || texte[0] != '/') std::abort();
    using veldorin::Interrupteur;
    const bool entree = c->quoi == Interrupteur::Ajouter || c->quoi == Interrupteur::Retirer ||
                        c->quoi == Interrupteur::Importer;
    if (entree && c->chemin.empty()) std::abort();
    if (!entree && c->quoi != Interrupteur::Installer && !c->chemin.empty()) std::abort();
    if (c->remplacerListe && (c->quoi != Interrupteur::Installer || c->chemin.empty()))
        std::abort();
    for (const char ch : c->chemin)
        if (ch == '"' || static_cast<unsigned char>(ch) < 0x20) std::abort();
    if (c->garderListe && c->quoi != Interrupteur::Desinstaller) std::abort();
    const std::string_view mot = texte.substr(0, texte.find_first_of(" \t"));
    if (c->quoi == Interrupteur::Inconnu && mot.find_first_of(".\\:") != std::string_view::npos)
        std::abort();
    // An entry taken holds no wildcard, but a folder rule's final "\\*".
    const std::string_view p = c->chemin;
    const bool regle =
        p.size() >= 2 && p.back() == '*' && (p[p.size() - 2] == '\\' || p[p.size() - 2] == '/');
    if (veldorin::RefusAjout(c->chemin) == veldorin::RefusEntree::Aucun &&
        p.substr(0, regle ? p.size() - 1 : p.size()).find_first_of("*?<>|") != std::string::npos)
        std::abort();
    return 0;
}
