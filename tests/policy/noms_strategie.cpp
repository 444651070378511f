// The key and value names the program reads, one "kind name" a line, for the
// check of the administrative templates: "cle", "liste" (the ListeBlanche
// key), "valeur", and "longueur" the banner line's limit.
#include <cstdio>
#include <string>

#include "policy/policy.h"

namespace {

bool Ecrire(const char* genre, const std::wstring& nom) {
    std::string ascii;
    for (wchar_t c : nom) {
        if (c <= 0 || c >= 0x80) return false;  // the registry names of the templates are ASCII
        ascii += static_cast<char>(c);
    }
    std::printf("%s %s\n", genre, ascii.c_str());
    return true;
}

}  // namespace

int main() {
    using namespace veldorin;
    bool ok = Ecrire("cle", kCleStrategie) &&
              Ecrire("liste", std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche);
    for (const wchar_t* v : kValeursStrategie) ok = ok && Ecrire("valeur", v);
    std::printf("longueur %zu\n", kLongueurMessageBandeau);
    return ok ? 0 : 1;
}
