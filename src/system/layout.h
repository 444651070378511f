// Windows laid out from tables of elements in twips, scaled to the screen's DPI.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

namespace veldorin {

enum class Genre { Label, Image, Bouton, Cadre, Liste };

struct Element {
    int id;               // control identifier, also how tests find the element
    Genre genre;
    int parent;           // id of the parent element, 0 for the window itself
    int x, y, cx, cy;     // twips, relative to the parent's client area
    const wchar_t* texte;
    DWORD style;          // added to the kind's own style
    DWORD exStyle;
};

int DpiEcran();
inline int Pixels(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

// The outer size giving a client area of cx x cy twips for these styles.
SIZE TailleExterieure(int cx, int cy, DWORD style, DWORD exStyle, int dpi);

// Creates every element of the table in order (a parent before its children).
// Returns false, with nothing left half-built, when one cannot be created.
bool CreerElements(HWND fenetre, std::span<const Element> table, int dpi);

// Centres the window on the screen's work area.
void Centrer(HWND fenetre);

}  // namespace veldorin
