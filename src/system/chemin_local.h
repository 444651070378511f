// What a path read from a file anyone may write is, from its text alone:
// whether it can name a file on a drive of this machine, before anything
// touches it.
#pragma once

#include <string_view>

namespace veldorin {

enum class GenreChemin {
    Local,         // X:\ then plain names: the only kind that may be looked at
    Reseau,        // \\host\share, \\?\UNC\host\share, forward slashes alike
    Peripherique,  // a device name anywhere (CON, NUL.txt, COM1 .vbs), \\?\ \\.\ \??\ forms
    Incomplet,     // relative, drive-relative (C:x.vbs), rooted on no drive (\x.vbs)
    // A name Windows would change or refuse (. and .., a trailing dot or blank,
    // a stream, wildcards, control characters), or one with characters that
    // change how it reads on screen (bidirectional marks, zero-width blanks).
    Irregulier,
};

// The path in UTF-8, as the journal holds it.
GenreChemin ClasserChemin(std::string_view chemin);

// CON, PRN, AUX, NUL, COM0..9, LPT0..9 (and ¹²³), CONIN$, CONOUT$, whatever
// follows a dot or a colon, trailing blanks ignored, case-blind.
bool EstNomDePeripherique(std::string_view composant);

// Whether `longue` can be the long form of `montre`, both Local: the same
// names one by one, case-blind, where `montre` may hold short (8.3) names.
// The system's own answer is still needed for those.
bool PeutEtreFormeLongue(std::string_view montre, std::string_view longue);

}  // namespace veldorin
