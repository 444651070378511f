// The whitelist file beside the executable.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "whitelist/est_liste.h"
#include "whitelist/format.h"

namespace veldorin {

// The whitelist file beside the executable: the program's directory +
// "\LISTE-BLANCHE.DAT".
std::string CheminListeBlanche();

// True for an existing path that is not a directory.
bool FileExists(const std::string& chemin);
// True when anything at all is at the path: a file or a directory.
bool CheminOccupe(const std::string& chemin);
// Size in bytes, 0 when unknown.
unsigned long long TailleFichier(const std::string& chemin);

bool CreerVide(const std::string& chemin);
// The file's bytes, or nothing when it cannot be read (opened for reading
// only).
std::optional<std::string> LireContenu(const std::string& chemin);
// The same bytes in memory that only the read writes: a long list's pages are
// touched once, not filled first.
struct OctetsLus {
    std::unique_ptr<char[]> octets;
    std::size_t taille = 0;
    std::string_view Vue() const { return {octets.get(), taille}; }
};
std::optional<OctetsLus> LireOctets(const std::string& chemin);
// Every entry, or nothing when the file cannot be read. The file is opened for
// reading only and never changed.
std::optional<std::vector<EntreeListe>> LireTout(const std::string& chemin);
// Replaces the file with these entries, whole or not at all: the new list is
// written beside it first, given the old file's DACL and hidden, system and
// archive attributes, and only then put in its place.
bool EcrireTout(const std::string& chemin, const std::vector<EntreeListe>& entrees);
bool Supprimer(const std::string& chemin);

// The entries as text, each read from the list's code page (the ANSI one); an
// entry that is no text of it becomes "", which names no file.
std::vector<std::wstring> EntreesLarges(const std::vector<std::string>& entrees);

// Pinned entries with their paths as text, as EntreesLarges reads them.
std::vector<EntreeEpinglee> EpingleesLarges(const std::vector<EntreeListe>& epinglees);

// A list's bytes read as ScinderListe, EntreesLarges and EpingleesLarges read
// them, without a copy of each entry where the code page allows it.
ListeLue ListeDuContenu(std::string_view contenu);

}  // namespace veldorin
