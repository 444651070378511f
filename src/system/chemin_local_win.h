// Whether a path that ClasserChemin finds Local is a plain file on a fixed
// drive of this machine, found out without following a link nor reaching
// anything but that drive. May wait on the disk: off the UI thread.
#pragma once

#include <windows.h>

#include <string>

#include "system/win_handles_win.h"

namespace veldorin {

enum class EtatLocal {
    Fichier,
    Absent,         // the drive, a folder on the way or the file is not there
    Reseau,         // a network drive letter
    DisqueNonFixe,  // removable, optical, RAM disk, unknown
    Lien,           // a reparse point on the way or at the end: link, junction, mount, cloud file
    PasUnFichier,   // a folder, a device
};

// Each name from the root, as the 64-bit system sees it.
EtatLocal ExaminerLocal(const std::wstring& chemin);

// The file opened for reading, once ExaminerLocal found it a Fichier; closed
// when, opened, it is not a plain file on disk (a link put in its place since).
Fichier OuvrirFichierLocal(const std::wstring& chemin);

}  // namespace veldorin
