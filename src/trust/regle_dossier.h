// Folder rules: a whitelist entry ending in "\*" allows every script in that
// folder and below it. Which scripts an entry covers, and the folders whose
// rights then decide, as plain texts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldorin {

// The folder a folder rule names ("C:\Outils\Scripts\*" gives "C:\Outils\Scripts",
// "C:\*" gives "C:\"); nothing for any other entry, one with a wildcard before
// its end included.
std::optional<std::wstring> DossierDeRegle(std::wstring_view entree);

// An absolute path as the system reads it before opening it: '/' as '\', runs
// of separators as one, "." and ".." resolved (never above the drive or the
// share), one final period of a folder's name dropped, and the final dots and
// blanks of the last name dropped. Nothing for a path that is not absolute
// (a drive and '\', or "\\server\share"), a device path ("\\?\", "\\.\") or
// one holding a character no name may hold.
std::optional<std::wstring> NormaliserChemin(std::wstring_view chemin);

// What a folder rule has to check for one script: the folders from the rule's
// down to the script's own, then the script, each spelt as in the script's
// path.
struct ChaineRegle {
    std::vector<std::wstring> dossiers;
    std::wstring script;
};

// Whether `script` lies in `dossier` or one of its subfolders, compared name
// by name in `majuscules`' upper case (the system's). Both come normalised as
// above, then in the same form (both long or both short); a path that is not
// so covers nothing.
std::optional<ChaineRegle> ChaineSousRegle(
    std::wstring_view dossier, std::wstring_view script,
    const std::function<std::wstring(std::wstring_view)>& majuscules);

}  // namespace veldorin
