#include "whitelist/file.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "whitelist/format.h"
#include "whitelist/inventaire_win.h"

namespace veldorin {
namespace {

// Past this a whitelist is taken for damaged rather than read into memory.
constexpr unsigned long long kTailleMax = 256ull * 1024 * 1024;

// What a saved list keeps of the old file's attributes (read-only is refused).
constexpr DWORD kAttributsGardes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file's DACL as a security descriptor to give another file; empty when
// it cannot be read.
std::string DaclDe(const std::string& chemin) {
    DWORD taille = 0;
    GetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &taille);
    std::string sd(taille, '\0');
    if (taille == 0 ||
        !GetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, sd.data(), taille, &taille))
        return {};
    sd.resize(taille);
    return sd;
}

}  // namespace

std::string CheminListeBlanche() {
    return RepertoireProgramme() + "\\LISTE-BLANCHE.DAT";
}

bool FileExists(const std::string& chemin) {
    const DWORD attributs = GetFileAttributesA(chemin.c_str());
    return attributs != INVALID_FILE_ATTRIBUTES && !(attributs & FILE_ATTRIBUTE_DIRECTORY);
}

bool CheminOccupe(const std::string& chemin) {
    return GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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

namespace {

// Opened for reading only, with its size; nothing past kTailleMax.
Fichier OuvrirLecture(const std::string& chemin, size_t& taille) {
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER t;
    if (!f || !GetFileSizeEx(f.get(), &t) || t.QuadPart < 0 ||
        static_cast<unsigned long long>(t.QuadPart) > kTailleMax)
        return Fichier();
    taille = static_cast<size_t>(t.QuadPart);
    return f;
}

// Up to n bytes: how many were there, nothing when a read failed.
std::optional<size_t> LireDans(HANDLE f, char* tampon, size_t n) {
    size_t lu = 0;
    while (lu < n) {
        DWORD recus = 0;
        const DWORD demande = static_cast<DWORD>(std::min<size_t>(n - lu, 1 << 20));
        if (!ReadFile(f, tampon + lu, demande, &recus, nullptr)) return std::nullopt;
        if (recus == 0) break;  // shorter than announced: it shrank meanwhile
        lu += recus;
    }
    return lu;
}

}  // namespace

std::optional<std::string> LireContenu(const std::string& chemin) {
    size_t taille = 0;
    const Fichier f = OuvrirLecture(chemin, taille);
    if (!f) return std::nullopt;
    std::string contenu(taille, '\0');
    const std::optional<size_t> lu = LireDans(f.get(), contenu.data(), contenu.size());
    if (!lu) return std::nullopt;
    contenu.resize(*lu);
    return contenu;
}

std::optional<OctetsLus> LireOctets(const std::string& chemin) {
    size_t taille = 0;
    const Fichier f = OuvrirLecture(chemin, taille);
    if (!f) return std::nullopt;
    // Not value-initialised: the read is the only write.
    OctetsLus lus{std::unique_ptr<char[]>(new char[taille]), 0};
    const std::optional<size_t> lu = LireDans(f.get(), lus.octets.get(), taille);
    if (!lu) return std::nullopt;
    lus.taille = *lu;
    return lus;
}

std::optional<std::vector<EntreeListe>> LireTout(const std::string& chemin) {
    const std::optional<std::string> contenu = LireContenu(chemin);
    if (!contenu) return std::nullopt;
    return LireListe(*contenu);
}

namespace {

// Every separator of the list format is an ASCII byte that no character of
// these code pages uses inside a longer one: the whole text read at once
// splits as each entry read on its own. In a double-byte code page a lead
// byte before a quote could take it in: there each entry is read alone.
bool LectureEntiere() {
    CPINFO info;
    return GetACP() == CP_UTF8 || (GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1);
}

}  // namespace

ListeLue ListeDuContenu(std::string_view contenu) {
    if (LectureEntiere()) {
        // Read as text once; the entries are views into it.
        if (auto texte = LargeExactDepuisAnsi(contenu)) {
            // Not make_shared: without run-time types it brings the library's
            // exception machinery back in.
            std::shared_ptr<const std::wstring> tenu(new std::wstring(std::move(*texte)));
            return ScinderVues(tenu, LireVues<wchar_t>(*tenu));
        }
    }
    // Some bytes are no text of the code page: each entry on its own, so
    // that only those entries name no file.
    ListeScindee liste = ScinderListe(LireListe(contenu));
    ListeLue l = ListeDe(EntreesLarges(liste.chemins));
    l.epinglees = EpingleesLarges(liste.epinglees);
    return l;
}

bool EcrireTout(const std::string& chemin, const std::vector<EntreeListe>& entrees) {
    // A read-only list stays as it is, as Windows itself refuses to replace it.
    const DWORD attributs = GetFileAttributesA(chemin.c_str());
    if (attributs != INVALID_FILE_ATTRIBUTES &&
        (attributs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    const bool existe = attributs != INVALID_FILE_ATTRIBUTES;
    // The new list is given the old one's DACL and attributes before it takes
    // its place in one rename, so that it is never less protected, not even
    // for a moment. ReplaceFile would not do: Wine's keeps neither, and moves
    // the old list away before the new one comes, so a save cut short there
    // leaves no list at all.
    std::string securite;
    if (existe && (securite = DaclDe(chemin)).empty()) return false;
    const size_t sep = chemin.find_last_of('\\');
    const std::string dossier = sep == std::string::npos ? "." : chemin.substr(0, sep);
    char temporaire[MAX_PATH];
    if (GetTempFileNameA(dossier.c_str(), "VLD", 0, temporaire) == 0) return false;
    const std::string contenu = EcrireListe(entrees);
    bool ecrit = false;
    {
        Fichier f(CreateFileA(temporaire, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (f) {
            ecrit = true;
            for (size_t fait = 0; ecrit && fait < contenu.size();) {
                DWORD n = 0;
                const DWORD bloc =
                    static_cast<DWORD>(std::min<size_t>(contenu.size() - fait, 1 << 20));
                ecrit = WriteFile(f.get(), contenu.data() + fait, bloc, &n, nullptr) && n == bloc;
                fait += n;
            }
            ecrit = ecrit && FlushFileBuffers(f.get());
        }
    }
    if (ecrit && existe) {
        const DWORD gardes = attributs & kAttributsGardes;
        ecrit = SetFileSecurityA(temporaire, DACL_SECURITY_INFORMATION, securite.data()) &&
                SetFileAttributesA(temporaire, gardes != 0 ? gardes : FILE_ATTRIBUTE_NORMAL);
    }
    // A list made meanwhile by someone else, with its own protection, is not
    // replaced unseen.
    const DWORD remplacer = existe ? MOVEFILE_REPLACE_EXISTING : 0;
    if (ecrit && MoveFileExA(temporaire, chemin.c_str(), remplacer | MOVEFILE_WRITE_THROUGH)) {
        // Every save of the program's list goes through here: the window's, the switches'.
        if (lstrcmpiA(chemin.c_str(), CheminListeBlanche().c_str()) == 0) ActualiserInventaire();
        return true;
    }
    DeleteFileA(temporaire);
    return false;
}

bool Supprimer(const std::string& chemin) {
    return DeleteFileA(chemin.c_str()) != 0;
}

std::vector<std::wstring> EntreesLarges(const std::vector<std::string>& entrees) {
    std::vector<std::wstring> larges;
    larges.reserve(entrees.size());
    for (const std::string& e : entrees) larges.push_back(LargeExactDepuisAnsi(e).value_or(L""));
    return larges;
}

std::vector<EntreeEpinglee> EpingleesLarges(const std::vector<EntreeListe>& epinglees) {
    std::vector<EntreeEpinglee> larges;
    for (const auto& e : epinglees)
        larges.push_back({LargeExactDepuisAnsi(e.chemin).value_or(L""), EmpreinteDe(e.suite).hexa});
    return larges;
}

}  // namespace veldorin
