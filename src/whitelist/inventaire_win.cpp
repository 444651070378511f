#include "whitelist/inventaire_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "system/sha256.h"
#include "system/systeme_win.h"
#include "system/win_handles_win.h"
#include "veldorin_version.h"
#include "whitelist/file.h"
#include "whitelist/format.h"

namespace veldorin {
namespace {

// The list's own bound: past it the list is taken for damaged.
constexpr unsigned long long kTailleMaxListe = 256ull * 1024 * 1024;

std::wstring DossierProgramme() {
    std::wstring chemin = CheminProgrammeLarge();
    const size_t sep = chemin.find_last_of(L'\\');
    return sep == std::wstring::npos ? std::wstring() : chemin.substr(0, sep);
}

struct EtatListe {
    DWORD entrees = 0;
    std::string sha256;  // upper case, as Get-FileHash gives it
};

// The file as it is on disk: its bytes hashed, its entries counted.
std::optional<EtatListe> LireEtatListe() {
    Fichier f(CreateFileA(CheminListeBlanche().c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER taille;
    if (!f || !GetFileSizeEx(f.get(), &taille) || taille.QuadPart < 0 ||
        static_cast<unsigned long long>(taille.QuadPart) > kTailleMaxListe)
        return std::nullopt;
    std::string contenu(static_cast<size_t>(taille.QuadPart), '\0');
    size_t lu = 0;
    while (lu < contenu.size()) {
        DWORD n = 0;
        const DWORD bloc = static_cast<DWORD>(std::min<size_t>(contenu.size() - lu, 1 << 20));
        if (!ReadFile(f.get(), contenu.data() + lu, bloc, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        lu += n;
    }
    contenu.resize(lu);
    EtatListe etat;
    etat.entrees = static_cast<DWORD>(LireEntrees(contenu).size());
    etat.sha256 = Sha256Hexa(contenu);
    for (char& c : etat.sha256)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return etat;
}

bool EcrireTexte(HKEY cle, const wchar_t* nom, const std::wstring& texte) {
    return RegSetValueExW(cle, nom, 0, REG_SZ, reinterpret_cast<const BYTE*>(texte.c_str()),
                          static_cast<DWORD>((texte.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

bool EcrireListe(HKEY cle) {
    const std::optional<EtatListe> etat = LireEtatListe();
    if (!etat) {
        RegDeleteValueW(cle, kValeurEntreesLocales);
        RegDeleteValueW(cle, kValeurSha256Liste);
        return true;
    }
    const std::wstring sha(etat->sha256.begin(), etat->sha256.end());
    return RegSetValueExW(cle, kValeurEntreesLocales, 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&etat->entrees),
                          sizeof etat->entrees) == ERROR_SUCCESS &&
           EcrireTexte(cle, kValeurSha256Liste, sha);
}

// The key opened for `acces` when its folder is this program's.
Cle CleDeCeProgramme(REGSAM acces) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCleInventaire, 0,
                      acces | KEY_QUERY_VALUE | KEY_WOW64_64KEY, &h) != ERROR_SUCCESS)
        return Cle();
    Cle cle(h);
    wchar_t dossier[MAX_PATH + 1] = {};
    DWORD type = 0, taille = sizeof dossier - sizeof(wchar_t);
    if (RegQueryValueExW(cle.get(), kValeurDossier, nullptr, &type,
                         reinterpret_cast<BYTE*>(dossier), &taille) != ERROR_SUCCESS ||
        type != REG_SZ || lstrcmpiW(dossier, DossierProgramme().c_str()) != 0)
        return Cle();
    return cle;
}

}  // namespace

bool EcrireInventaire() {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCleInventaire, 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    const Cle cle(h);
    const std::string version = VELDORIN_VERSION_PRODUIT;
    return EcrireTexte(cle.get(), kValeurVersion, std::wstring(version.begin(), version.end())) &&
           EcrireTexte(cle.get(), kValeurDossier, DossierProgramme()) && EcrireListe(cle.get());
}

void ActualiserInventaire() {
    if (const Cle cle = CleDeCeProgramme(KEY_SET_VALUE)) EcrireListe(cle.get());
}

void RetirerInventaire() {
    if (!CleDeCeProgramme(0)) return;
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kCleInventaire, KEY_WOW64_64KEY, 0);
}

}  // namespace veldorin
