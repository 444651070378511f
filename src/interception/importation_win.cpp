/*
 * Turns a path into whitelist entries, or into the one reason it gives none. The checks run from
 * the handle to the text (file type, size, bytes, then encoding) and the first that fails returns
 * at once. Entries are therefore filled only on the two returns that leave echec at Aucun.
 */
#include "interception/importation_win.h"

#include <windows.h>

#include <algorithm>

#include "interception/importation.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "whitelist/format.h"

namespace veldorin {

ListeAImporter LireListeAImporter(const std::string& chemin) {
    ListeAImporter liste;
    // Sharing writes lets a list that another program holds open for writing be read, so its size
    // may change during the loop below.
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) {
        liste.echec = EchecImport::Illisible;
        return liste;
    }
    // CON, NUL, COM1 or a pipe open as files, and reading them may never end.
    if (GetFileType(f.get()) != FILE_TYPE_DISK) {
        liste.echec = EchecImport::PasUnFichier;
        return liste;
    }
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(f.get(), &taille) || taille.QuadPart < 0) {
        liste.echec = EchecImport::Illisible;
        return liste;
    }
    // The bound is inclusive: 67,108,864 bytes pass, one more is TropGrand. It comes before the
    // allocation, which takes the size as given.
    if (static_cast<unsigned long long>(taille.QuadPart) > kTailleMaxImport) {
        liste.echec = EchecImport::TropGrand;
        return liste;
    }
    std::string octets(static_cast<size_t>(taille.QuadPart), '\0');
    size_t lu = 0;
    while (lu < octets.size()) {
        DWORD n = 0;
        // At most 1 MiB a turn: a 2.5 MiB file takes three reads, of 1, 1 and 0.5 MiB.
        const DWORD bloc = static_cast<DWORD>(std::min<size_t>(octets.size() - lu, 1 << 20));
        if (!ReadFile(f.get(), octets.data() + lu, bloc, &n, nullptr)) {
            liste.echec = EchecImport::Illisible;
            return liste;
        }
        if (n == 0) break;  // it shrank meanwhile: what is there is read
        lu += n;
    }
    octets.resize(lu);
    // The result holds a view, not a copy: octets must stay alive and unchanged until the entries
    // are read.
    const TexteImport texte = AnalyserImport(octets);
    if (texte.defaut != DefautImport::Aucun) {
        liste.echec = texte.defaut == DefautImport::Binaire ? EchecImport::Binaire
                                                            : EchecImport::GuillemetOuvert;
        return liste;
    }
    if (!texte.utf8) {
        liste.entrees = LireListe(texte.texte);
        return liste;
    }
    // Notepad saves UTF-8 with its mark: taken when the ANSI code page holds
    // every character, so that no path is stored as another one.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texte.texte.data(),
                                      static_cast<int>(texte.texte.size()), nullptr, 0);
    std::wstring large(static_cast<size_t>(std::max(n, 0)), L'\0');
    // An empty text also makes the conversion return 0, so it is let through here: a file holding
    // only the mark is an empty list, not an Encodage failure.
    if (!texte.texte.empty() &&
        (n <= 0 ||
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texte.texte.data(),
                             static_cast<int>(texte.texte.size()), large.data(), n) != n)) {
        liste.echec = EchecImport::Encodage;
        return liste;
    }
    const std::optional<std::string> ansi = AnsiExact(large);
    if (!ansi) {
        liste.echec = EchecImport::Encodage;
        return liste;
    }
    liste.entrees = LireListe(*ansi);
    return liste;
}

}  // namespace veldorin
