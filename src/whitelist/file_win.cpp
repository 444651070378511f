#include <windows.h>

#include <algorithm>

#include "system/win_handles.h"
#include "whitelist/file.h"
#include "whitelist/format.h"

namespace veldorin {
namespace {

// Past this a whitelist is taken for damaged rather than read into memory.
constexpr unsigned long long kTailleMax = 256ull * 1024 * 1024;

}  // namespace

std::string RepertoireProgramme() {
    std::string chemin(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0) return {};
        if (n < chemin.size()) {
            chemin.resize(n);
            break;
        }
        chemin.resize(chemin.size() * 2);
    }
    const size_t sep = chemin.find_last_of('\\');
    return sep == std::string::npos ? std::string() : chemin.substr(0, sep);
}

std::string CheminListeBlanche() { return RepertoireProgramme() + "\\LISTE-BLANCHE.DAT"; }

bool FileExists(const std::string& chemin) {
    const DWORD attributs = GetFileAttributesA(chemin.c_str());
    return attributs != INVALID_FILE_ATTRIBUTES && !(attributs & FILE_ATTRIBUTE_DIRECTORY);
}

bool CheminOccupe(const std::string& chemin) { return GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES; }

unsigned long long TailleFichier(const std::string& chemin) {
    WIN32_FILE_ATTRIBUTE_DATA donnees;
    if (!GetFileAttributesExA(chemin.c_str(), GetFileExInfoStandard, &donnees)) return 0;
    return (static_cast<unsigned long long>(donnees.nFileSizeHigh) << 32) | donnees.nFileSizeLow;
}

bool CreerVide(const std::string& chemin) {
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(f);
}

std::optional<std::vector<std::string>> LireTout(const std::string& chemin) {
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return std::nullopt;
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(f.get(), &taille) || taille.QuadPart < 0 ||
        static_cast<unsigned long long>(taille.QuadPart) > kTailleMax)
        return std::nullopt;
    std::string contenu(static_cast<size_t>(taille.QuadPart), '\0');
    size_t lu = 0;
    while (lu < contenu.size()) {
        DWORD n = 0;
        const DWORD demande = static_cast<DWORD>(std::min<size_t>(contenu.size() - lu, 1 << 20));
        if (!ReadFile(f.get(), contenu.data() + lu, demande, &n, nullptr)) return std::nullopt;
        if (n == 0) break;  // shorter than announced: it shrank meanwhile
        lu += n;
    }
    contenu.resize(lu);
    return LireEntrees(contenu);
}

bool EcrireTout(const std::string& chemin, const std::vector<std::string>& entrees) {
    // A read-only list stays as it is, as Windows itself refuses to replace it.
    const DWORD attributs = GetFileAttributesA(chemin.c_str());
    if (attributs != INVALID_FILE_ATTRIBUTES && (attributs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    const size_t sep = chemin.find_last_of('\\');
    const std::string dossier = sep == std::string::npos ? "." : chemin.substr(0, sep);
    char temporaire[MAX_PATH];
    if (GetTempFileNameA(dossier.c_str(), "VLD", 0, temporaire) == 0) return false;
    const std::string contenu = EcrireEntrees(entrees);
    bool ecrit = false;
    {
        Fichier f(CreateFileA(temporaire, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (f) {
            ecrit = true;
            for (size_t fait = 0; ecrit && fait < contenu.size();) {
                DWORD n = 0;
                const DWORD bloc = static_cast<DWORD>(std::min<size_t>(contenu.size() - fait, 1 << 20));
                ecrit = WriteFile(f.get(), contenu.data() + fait, bloc, &n, nullptr) && n == bloc;
                fait += n;
            }
            ecrit = ecrit && FlushFileBuffers(f.get());
        }
    }
    if (ecrit && MoveFileExA(temporaire, chemin.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporaire);
    return false;
}

bool Supprimer(const std::string& chemin) { return DeleteFileA(chemin.c_str()) != 0; }

}  // namespace veldorin
