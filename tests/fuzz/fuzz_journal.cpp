// Any bytes as journal.txt and journal.1.txt: the reader ends, keeps at most
// what the window shows, hands back well-formed UTF-8, and each event it reads
// is written and read back the same.
#include <cstdint>
#include <cstdlib>

#include "journal/record.h"
#include "journal/utf8.h"

namespace {

bool BienForme(const std::string& s) {
    return veldorin::Utf8Repare(s) == s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte says where the current file ends and the old one begins.
    const std::string_view tout(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t coupure = tout.size() * data[0] / 255;
    const auto lus = veldorin::DerniersEvenements(tout.substr(0, coupure), tout.substr(coupure));
    if (lus.size() > veldorin::kEvenementsAffiches) std::abort();
    for (const auto& e : lus) {
        for (const std::string* texte :
             {&e.dateUtc, &e.dateLocale, &e.utilisateur, &e.script, &e.cheminLong, &e.empreinte,
              &e.ouvertPar, &e.ligneCommande, &e.detail}) {
            if (!BienForme(*texte)) std::abort();
        }
        std::string ligne = veldorin::LigneJournal(e);
        ligne.resize(ligne.size() - 2);  // CR LF
        const auto relu = veldorin::LireLigne(ligne);
        if (!relu || !(*relu == e)) std::abort();
        for (const auto& insertion : veldorin::Insertions(e))
            if (insertion.empty() || insertion.size() > veldorin::kTailleMaxInsertion) std::abort();
    }
    return 0;
}
