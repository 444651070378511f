// Text form of the whitelist file: one quoted path per CR LF line, ANSI bytes.
// An entry may be pinned to its script's content: ` sha256=<64 hex digits>`
// after the closing quote, which older versions read past.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veldorin {

// One entry: its path, and the text that followed the closing quote up to the
// separator, kept byte for byte so that an unchanged list is written back as
// it was read ("" for an unquoted entry).
template <class C>
struct EntreeDeListe {
    std::basic_string<C> chemin;
    std::basic_string<C> suite;
    bool operator==(const EntreeDeListe&) const = default;
};
using EntreeListe = EntreeDeListe<char>;

// An entry as views into the text it was read from.
template <class C>
struct VueEntree {
    std::basic_string_view<C> chemin;
    std::basic_string_view<C> suite;
};

enum class EtatEmpreinte {
    Aucune,     // a plain path rule
    Epinglee,   // one well-formed pin
    Malformee,  // a pin of the wrong length, not hex, or given twice: never matches
};

struct Empreinte {
    EtatEmpreinte etat = EtatEmpreinte::Aucune;
    std::string hexa;  // lower-case, 64 characters when pinned
};

// The pin written in what followed an entry's closing quote: every blank-
// separated word that starts with "sha256" (any case) is a pin; other words
// are ignored, as older versions ignore them all.
template <class C>
Empreinte EmpreinteDe(std::basic_string_view<C> suite);
inline Empreinte EmpreinteDe(std::string_view suite) {
    return EmpreinteDe<char>(suite);
}

// What a pinned entry carries after its closing quote.
std::string SuiteEpinglee(std::string_view hexa);

// One line's entry, as the file reader reads its first one: a machine
// policy's value reads with it too.
template <class C>
EntreeDeListe<C> LireLigne(std::basic_string_view<C> ligne);

// Reads every entry, accepting what the writer produces and lines typed by hand
// (unquoted, comma-separated, any line end). Blank lines are skipped.
std::vector<EntreeListe> LireListe(std::string_view contenu);
// The same entries as views into `contenu`: a long list read without a copy
// of each entry.
template <class C>
std::vector<VueEntree<C>> LireVues(std::basic_string_view<C> contenu);
// The paths alone.
std::vector<std::string> LireEntrees(std::string_view contenu);

// Whether LireVues finds `chemin`, byte for byte, as a plain path rule
// (nothing after its quote that pins it or spoils a pin): the commonest
// allowed launch is decided without building the list.
bool NommeEnClair(std::string_view contenu, std::string_view chemin);

// The exact bytes of the file holding these entries.
std::string EcrireListe(const std::vector<EntreeListe>& entrees);
std::string EcrireEntrees(const std::vector<std::string>& chemins);

}  // namespace veldorin
