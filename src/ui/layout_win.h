// Windows laid out from tables of elements in twips, scaled to the screen's DPI,
// with each element's colours kept beside it.
#pragma once

#include <windows.h>

#include <map>
#include <span>
#include <string>

#include "ui/gdi_win.h"

namespace veldorin {

// A label shows a text and lets clicks through to what lies under it; a
// clickable label reacts to a click (STN_CLICKED) as a button does. A table is
// a list in columns (the common controls' list view, in report view), which
// the common controls must have been loaded for.
enum class Genre { Label, LabelCliquable, Image, Bouton, Cadre, Liste, Combo, Tableau };

inline constexpr COLORREF kTransparent = 0xFF000000;  // draws on the window's own ground
inline constexpr COLORREF kParDefaut = 0xFE000000;    // the system's colour

struct Element {
    int id;  // control identifier, also how tests find the element
    Genre genre;
    int parent;        // id of the parent element, 0 for the window itself
    int x, y, cx, cy;  // twips, relative to the parent's client area
    const wchar_t* texte;
    DWORD style;  // added to the kind's own style
    COLORREF encre = kParDefaut;
    COLORREF fond = kParDefaut;
    // Hidden until some case needs it: made then (CreerALaDemande), with the
    // elements placed in it, rather than with the window.
    bool aLaDemande = false;
};

// The system's DPI, for a window not made yet.
int DpiEcran();
// The DPI of the monitor the window is on, as the system scales for it.
int DpiDe(HWND fenetre);
inline int Pixels(int twips, int dpi) {
    return MulDiv(twips, dpi, 1440);
}

// The outer size giving a client area of cx x cy twips for these styles.
SIZE TailleExterieure(int cx, int cy, DWORD style, DWORD exStyle, int dpi);

// Creates every element of the table in order (a parent before its children).
// Elements of a frame are its siblings, placed inside it, as Windows expects of
// group boxes. What a click does not reach (frames, pictures, plain labels)
// lies under the rest, so that at any point of a control the system finds that
// control. Returns false, with nothing left half-built, when one fails.
// Elements made on demand, and those placed in them, are left out.
bool CreerElements(HWND fenetre, std::span<const Element> table, int dpi, HFONT police);

// Makes an element left out by CreerElements, and those placed in it, as and
// where CreerElements would have made them, in the same place among their
// siblings. True when the element is there, made now or before.
bool CreerALaDemande(HWND fenetre, std::span<const Element> table, int id, int dpi, HFONT police);

// The element's window, wherever it sits under the window; null for one made
// on demand and not made yet.
HWND ElementDe(HWND fenetre, std::span<const Element> table, int id);

// Whether a notification of an element (WM_COMMAND) is a click on it. A quick
// second click on an owner-drawn button or a clickable label arrives as a
// double-click: it is one more click. An id outside the table (IDOK, IDCANCEL
// from the dialog keys) clicks with BN_CLICKED.
bool EstClic(std::span<const Element> table, int id, int code);

// Places every element again for another DPI, and gives it the font when there
// is one (the window moved to a monitor of another scale).
void Redisposer(HWND fenetre, std::span<const Element> table, int dpi, HFONT police);

// Shows or hides an element together with the elements placed in it.
void AfficherElement(HWND fenetre, std::span<const Element> table, int id, bool visible);
// The text the table gives the element (a button's own, put back after a
// while of another); "" for an id outside the table.
const wchar_t* TexteDuModele(std::span<const Element> table, int id);

// Centres the window on the work area of the monitor it is on.
void Centrer(HWND fenetre);
// Where a window of that size, not made yet, stands centred on the primary
// monitor's work area, where Centrer would put it.
POINT CoinCentre(SIZE taille);

// Gives the window that outer size, at the top-left corner the system suggests
// when its DPI changed, or where it stands.
void PlacerFenetre(HWND fenetre, SIZE taille, const RECT* suggere);

// Gives the window a client area of cx x cy pixels (cy < 0: keeps the outer
// height), from the frame it really has: at another DPI the system may draw a
// frame of another size than the one it was asked about.
void AjusterClient(HWND fenetre, int cx, int cy);

// Sets the outer height, in twips, keeping the width.
void HauteurExterieure(HWND fenetre, int twips, int dpi);

// The window's font: the system's message font, at that DPI.
Police PoliceMessage(int dpi);
Police PoliceNommee(const wchar_t* nom, int dixiemesDePoint, int dpi);

// Colours of the elements, changeable while the window lives, and the answer to
// WM_CTLCOLOR* messages.
class Couleurs {
  public:
    Couleurs(std::span<const Element> table, COLORREF fondFenetre);
    void Changer(int id, COLORREF encre, COLORREF fond);
    // Null when the system's colours apply.
    HBRUSH Peindre(HWND element, HDC dc);
    // An owner-drawn button (BS_OWNERDRAW) in the graphical style: its face in
    // its element's colour, raised or sunk when pressed, its text centred, and
    // the focus frame when it has the keyboard focus.
    void DessinerBouton(const DRAWITEMSTRUCT& d) const;

  private:
    HBRUSH BrosseDe(COLORREF c);
    struct Paire {
        COLORREF encre, fond;
    };
    std::map<int, Paire> paires_;
    std::map<COLORREF, Brosse> brosses_;
    COLORREF fondFenetre_;
};

std::wstring TexteFenetre(HWND h);

}  // namespace veldorin
