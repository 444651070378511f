// /importer and /installer /liste: another list file's entries taken into the
// local whitelist. The file comes from elsewhere (a share, a deployment): it
// is checked as text of the list's format before anything is taken from it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "whitelist/format.h"

namespace veldorin {

// Past this a file to import is taken for something else than a list: ten
// times the longest list a settings window holds, read whole into memory.
inline constexpr std::size_t kTailleMaxImport = 64u * 1024 * 1024;

enum class DefautImport {
    Aucun,
    Binaire,          // a NUL byte: UTF-16 text, or no text at all
    GuillemetOuvert,  // a line with an odd number of '"': one entry would run into the next
};

// What the bytes of a file to import are, before they are read as entries.
// A UTF-8 byte order mark says so and is left out of `texte`.
struct TexteImport {
    DefautImport defaut = DefautImport::Aucun;
    bool utf8 = false;
    std::string_view texte;
};
TexteImport AnalyserImport(std::string_view octets);

// The local list with the imported entries it lacked, in the file's order.
// Blank entries are left out, and one the list already has (by `cle`, the
// decision's case-blind form) is counted, not added again. Any entry
// `refusee` says could never match refuses the whole import: `premierRefus`
// names the first, and `entrees` is then the local list unchanged. Entries
// are paths, or whole lines of the file (EntreeListe), what follows each
// closing quote carried byte for byte.
template <class E>
struct BilanImportDe {
    std::vector<E> entrees;
    std::size_t ajoutees = 0;
    std::size_t deja = 0;
    std::size_t refusees = 0;
    E premierRefus;
};
using BilanImport = BilanImportDe<std::string>;
using BilanImportListe = BilanImportDe<EntreeListe>;

template <class E>
BilanImportDe<E> Fusionner(std::vector<E> locales, const std::vector<E>& importees,
                           const std::function<std::string(const E&)>& cle,
                           const std::function<bool(const E&)>& refusee);
inline BilanImport Fusionner(std::vector<std::string> locales,
                             const std::vector<std::string>& importees,
                             const std::function<std::string(const std::string&)>& cle,
                             const std::function<bool(const std::string&)>& refusee) {
    return Fusionner<std::string>(std::move(locales), importees, cle, refusee);
}

// An entry's comparison key for an import: its path as `majuscules` gives it,
// and its pin when it has one, so that a script pinned to another content is
// another entry (both contents then run), while a plain rule is one only.
std::string CleImport(const EntreeListe& e,
                      const std::function<std::string(const std::string&)>& majuscules);

// A control character in an entry: the file's line ends are CR LF, and a
// switch refuses them too.
bool ContientControle(std::string_view entree);

}  // namespace veldorin
