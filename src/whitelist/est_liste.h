// Whether a script is named by a whitelist entry: both paths reduced to their
// upper-cased short form must be equal, and then name the same file. The
// system's path functions come in as plain functions so the rule can be
// checked away from Windows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/chemins.h"
#include "whitelist/format.h"

namespace veldorin {

// Every entry is compared; the short form of an entry is only asked for when its
// last component could spell the script's long or short file name. Short names
// are made up by the file system and may be shared by two files: equal short
// forms allow only when both paths open the same file.
bool EstListe(const std::vector<std::wstring>& entrees, std::wstring_view script,
              const OutilsFichier& outils);

// EstListe with why a folder rule that covers the script did not allow it.
struct Correspondance {
    bool liste = false;
    std::wstring raison;  // the first refused folder rule's reason; "" otherwise
    // The script's long form as it was asked on the way; "" when not asked
    // or unknown.
    std::wstring cheminLong{};
};

// A folder rule ("C:\Outils\*", see DossierDeRegle) allows every script at
// or below its folder while `outils.regleDossier` finds the chain safe,
// asked at every call. Such an entry is never a path asked of the file
// system. Any other entry is compared as EstListe does.
Correspondance Correspondre(const std::vector<std::wstring>& entrees, std::wstring_view script,
                            const OutilsFichier& outils);

// The same on views: the start-up's list is read as views into its text.
Correspondance CorrespondreVues(const std::vector<std::wstring_view>& entrees,
                                std::wstring_view script, const OutilsFichier& outils);

// True when an entry written letter for letter as `chemin` names the
// script's own file whatever its other names: a drive's path with no stream
// and no "." or ".." as its name, that can name a file.
bool TexteSuffit(std::wstring_view chemin);

// False for a path that can name no file, which is then never passed to the
// file system: empty, or holding a control character or one of * ? < > " |
// (the path functions read the first five as wildcards, and would answer for
// some other file).
bool EntreeValide(std::wstring_view entree);

// A list as the decision reads it: the plain path rules, and the entries
// pinned to a content. An entry with a malformed pin is in neither: it never
// matches, and is never taken for a plain rule.
struct ListeScindee {
    std::vector<std::string> chemins;
    std::vector<EntreeListe> epinglees;  // each with a well-formed pin
};
// Taken by value: the start-up hands its list over, and nothing is copied.
ListeScindee ScinderListe(std::vector<EntreeListe> entrees);

struct EntreeEpinglee {
    std::wstring chemin;
    std::string empreinte;  // lower-case hex
};

// A list as the start-up reads it: its plain path rules as views into the
// text `texte` keeps alive, and its pinned entries.
struct ListeLue {
    std::shared_ptr<const void> texte;
    std::vector<std::wstring_view> chemins;
    std::vector<EntreeEpinglee> epinglees;
};
// Split as ScinderListe splits, from views into a text `texte` holds; a
// malformed pin's entry is in neither part.
ListeLue ScinderVues(std::shared_ptr<const void> texte,
                     const std::vector<VueEntree<wchar_t>>& entrees);
// Plain path rules held by the list itself.
ListeLue ListeDe(std::vector<std::wstring> chemins);

// The pins of the pinned entries that name the script, by the same rule as
// EstListe, in list order.
std::vector<std::string> EmpreintesDuScript(const std::vector<EntreeEpinglee>& epinglees,
                                            std::wstring_view script, const OutilsFichier& outils);

// Last path component, with the trailing dots and blanks the system ignores removed.
std::wstring_view NomFinal(std::wstring_view chemin);

}  // namespace veldorin
