#include "system/compte_bureau.h"

#include "system/ascii.h"

namespace veldorin {
namespace {

bool Connu(const std::optional<std::string>& v) {
    return v && !v->empty();
}

// A name without its account part, "DOMAINE\\" alone, tells nothing.
bool NomEntier(const std::optional<std::string>& v) {
    return Connu(v) && !v->ends_with('\\');
}

CompteBureau Selon(bool meme) {
    return meme ? CompteBureau::Meme : CompteBureau::Autre;
}

}  // namespace

CompteBureau ComparerAuBureau(const ComptesVus& vus) {
    // A SID's text is ASCII, its letters in either case.
    if (Connu(vus.sidProcessus) && Connu(vus.sidBureau))
        return Selon(EgauxAscii(*vus.sidProcessus, *vus.sidBureau));
    if (NomEntier(vus.nomProcessus) && NomEntier(vus.nomSession))
        return Selon(*vus.nomProcessus == *vus.nomSession);
    return CompteBureau::Inconnu;
}

}  // namespace veldorin
