/*
 * Builds the child controls of a window from a table of elements, then finds, moves, shows and
 * colours them from the same table. Nearly everything rests on PlaceDe, which turns an element's
 * place in its frames into a real parent window and a position there; creation, lookup and
 * rescaling must agree on it. OrdreDeCreation decides which control is made first, hence which
 * lies on top, and CreerALaDemande rebuilds that order for elements made later. The rest sizes and
 * centres windows, makes fonts and answers painting messages through Couleurs, which owns the
 * brushes it hands out.
 */
#include "ui/layout_win.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system/dll_win.h"

namespace veldorin {
namespace {

// A frame is a group box, which Windows provides as a style of its button class. The return after
// the switch serves a value outside the enumeration.
const wchar_t* Classe(Genre g) {
    switch (g) {
        case Genre::Label:
        case Genre::LabelCliquable:
        case Genre::Image:
            return L"STATIC";
        case Genre::Bouton:
        case Genre::Cadre:
            return L"BUTTON";
        case Genre::Liste:
            return L"LISTBOX";
        case Genre::Combo:
            return L"COMBOBOX";
        case Genre::Tableau:
            return WC_LISTVIEWW;
    }
    return L"STATIC";
}

// CreerUn joins these styles to those of the row, so a row gives only what is its own, such as
// WS_VISIBLE or BS_OWNERDRAW. SS_NOTIFY is what makes a static control report clicks, and
// LBS_NOINTEGRALHEIGHT keeps a list at the height asked for instead of a whole number of lines.
DWORD StyleDeGenre(Genre g) {
    switch (g) {
        case Genre::Label:
            return 0;
        case Genre::LabelCliquable:
            return SS_NOTIFY;
        case Genre::Image:
            return SS_OWNERDRAW;
        case Genre::Bouton:
            return WS_TABSTOP;
        case Genre::Cadre:
            return BS_GROUPBOX | WS_CLIPSIBLINGS;
        case Genre::Liste:
            return LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | WS_BORDER;
        case Genre::Combo:
            return CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
        case Genre::Tableau:
            return LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER;
    }
    return 0;
}

// The kinds made after the others of their round, and so lying under them.
bool Decor(Genre g) {
    return g == Genre::Label || g == Genre::Image || g == Genre::Cadre;
}

// Null is what ends the walks up the parents, so no element may have the id 0, which stands for
// the window. With a duplicate id, the first row wins.
const Element* Trouver(std::span<const Element> table, int id) {
    for (const Element& e : table)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

int DpiEcran() {
    using GetDpiForSystemFn = UINT(WINAPI*)();
    // Looked up while running, because older Windows does not export it and a direct import would
    // keep the program from starting. The static keeps the answer for later calls.
    static const auto getDpiForSystem =
        FonctionSysteme<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem");
    if (getDpiForSystem != nullptr) {
        const UINT dpi = getDpiForSystem();
        if (dpi != 0) return static_cast<int>(dpi);
    }
    // Without that function, the screen's device context gives the DPI; 96 is the unscaled value
    // when even this fails.
    const DcEcran ecran(GetDC(nullptr));
    const int dpi = ecran ? GetDeviceCaps(ecran.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

int DpiDe(HWND fenetre) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        FonctionSysteme<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    // A result of 0 means that the function is absent or the handle is not valid; the system's DPI
    // then stands in.
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(fenetre) : 0;
    return dpi != 0 ? static_cast<int>(dpi) : DpiEcran();
}

SIZE TailleExterieure(int cx, int cy, DWORD style, DWORD exStyle, int dpi) {
    // The call moves the edges outwards from a client area at 0,0, so left and top turn negative
    // and the size has to be taken as a difference. FALSE means no menu bar is counted.
    RECT r{0, 0, Pixels(cx, dpi), Pixels(cy, dpi)};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

namespace {

// Where an element goes: the element it is really a child of (0 for the window;
// frames only group their siblings), its place there in twips, and whether a
// hidden frame keeps it hidden.
struct Place {
    int parent = 0;
    int x, y, cx, cy;
    bool cache = false;
};

Place PlaceDe(std::span<const Element> table, const Element& e) {
    Place p{0, e.x, e.y, e.cx,
            e.genre == Genre::Combo ? e.cy * 8 : e.cy};  // a drop-down: with its open list
    // Climbs through the frames, adding their offsets, up to the first element that is not one. A
    // button at x = 120 in a frame at x = 240 of the window gets x = 360 and parent 0. The offset
    // of the real parent is not added, since Windows counts from its client area.
    for (const Element* q = Trouver(table, e.parent); q != nullptr; q = Trouver(table, q->parent)) {
        if (!(q->style & WS_VISIBLE)) p.cache = true;
        if (q->genre != Genre::Cadre) {
            p.parent = q->id;
            break;
        }
        p.x += q->x;
        p.y += q->y;
    }
    return p;
}

}  // namespace

namespace {

// Whether the element, or one it is placed in at any depth, answers `f`.
template <typename F>
bool DansLaLignee(std::span<const Element> table, const Element& e, F f) {
    if (f(e)) return true;
    for (const Element* p = Trouver(table, e.parent); p != nullptr; p = Trouver(table, p->parent))
        if (f(*p)) return true;
    return false;
}

// Whether the element is `id` or placed in it, at any depth.
bool Dans(std::span<const Element> table, const Element& e, int id) {
    return DansLaLignee(table, e, [id](const Element& x) { return x.id == id; });
}

bool LaisseDeCote(std::span<const Element> table, const Element& e) {
    return DansLaLignee(table, e, [](const Element& x) { return x.aLaDemande; });
}

// A new child goes below its elder siblings: a frame, or a red label round a
// button, would lie over the controls made after it. So the window's own
// elements come first, then theirs, and so on; each round makes the controls
// first, then the decorations, each in table order, and nothing needs moving
// after. The rows in that order; empty when some element sits in itself.
std::vector<size_t> OrdreDeCreation(std::span<const Element> table) {
    std::vector<size_t> tours(table.size(), 1);
    size_t dernier = 1;
    // The round of an element is its number of real parents plus one: a button in a frame of the
    // window is in round 1, an element in a label of the window in round 2.
    for (size_t i = 0; i < table.size(); ++i) {
        for (Place p = PlaceDe(table, table[i]); p.parent != 0;
             p = PlaceDe(table, *Trouver(table, p.parent)))
            if (++tours[i] > table.size()) return {};
        dernier = std::max(dernier, tours[i]);
    }
    std::vector<size_t> ordre;
    ordre.reserve(table.size());
    for (size_t tour = 1; tour <= dernier; ++tour)
        for (const bool decor : {false, true})
            for (size_t i = 0; i < table.size(); ++i)
                if (tours[i] == tour && Decor(table[i].genre) == decor) ordre.push_back(i);
    return ordre;
}

HWND CreerUn(HWND fenetre, std::span<const Element> table, const Element& e, int dpi,
             HFONT police) {
    const Place p = PlaceDe(table, e);
    // The real parent has to exist already, which the creation order provides; otherwise the
    // element is refused.
    HWND parent = p.parent == 0 ? fenetre : ElementDe(fenetre, table, p.parent);
    if (parent == nullptr) return nullptr;
    // A frame is not the parent window of its elements, so hiding it would not hide them: they
    // have to be made hidden themselves.
    const DWORD style = p.cache ? e.style & ~WS_VISIBLE : e.style;
    HWND h = CreateWindowExW(
        0, Classe(e.genre), e.texte, WS_CHILD | StyleDeGenre(e.genre) | style, Pixels(p.x, dpi),
        Pixels(p.y, dpi), Pixels(p.cx, dpi), Pixels(p.cy, dpi), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(fenetre, GWLP_HINSTANCE)), nullptr);
    if (h != nullptr && police != nullptr)
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(police), FALSE);
    return h;
}

}  // namespace

bool CreerElements(HWND fenetre, std::span<const Element> table, int dpi, HFONT police) {
    const std::vector<size_t> ordre = OrdreDeCreation(table);
    // An empty order for a table with rows is refused before any window is made.
    if (ordre.size() != table.size()) return false;
    std::vector<HWND> faits;  // as made, to undo
    for (const size_t i : ordre) {
        if (LaisseDeCote(table, table[i])) continue;
        HWND h = CreerUn(fenetre, table, table[i], dpi, police);
        if (h == nullptr) {
            // From last to first, so children go before their parents: destroying a parent
            // destroys its children, and their handles would no longer be valid here.
            for (auto it = faits.rbegin(); it != faits.rend(); ++it) DestroyWindow(*it);
            return false;
        }
        faits.push_back(h);
    }
    return true;
}

// Goes through the whole creation order rather than the one element, so that a parent is made
// before what it holds. Elements already there are passed over, so a second call makes nothing
// twice, and after a failure a new call goes on from what is missing.
bool CreerALaDemande(HWND fenetre, std::span<const Element> table, int id, int dpi, HFONT police) {
    if (Trouver(table, id) == nullptr) return false;
    const std::vector<size_t> ordre = OrdreDeCreation(table);
    for (size_t k = 0; k < ordre.size(); ++k) {
        const Element& e = table[ordre[k]];
        if (!Dans(table, e, id) || ElementDe(fenetre, table, e.id) != nullptr) continue;
        HWND h = CreerUn(fenetre, table, e, dpi, police);
        if (h == nullptr) return false;
        // Under the sibling made last before it, as if made with the rest.
        const int parent = PlaceDe(table, e).parent;
        HWND dessus = HWND_TOP;
        // Searches backwards for the nearest earlier element with the same real parent whose
        // window exists. The new window goes just under it, or on top when there is none. Without
        // this it would stay under its siblings, over which it may have to lie.
        for (size_t j = k; j-- > 0 && dessus == HWND_TOP;) {
            const Element& avant = table[ordre[j]];
            if (PlaceDe(table, avant).parent != parent) continue;
            if (HWND a = ElementDe(fenetre, table, avant.id)) dessus = a;
        }
        SetWindowPos(h, dessus, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return ElementDe(fenetre, table, id) != nullptr;
}

// GetDlgItem looks only at direct children, so the real parents are found first, from the window
// downwards. An id outside the table gives null, even if the window has such a control.
HWND ElementDe(HWND fenetre, std::span<const Element> table, int id) {
    const Element* e = Trouver(table, id);
    if (e == nullptr) return nullptr;
    const int parent = PlaceDe(table, *e).parent;
    HWND h = parent == 0 ? fenetre : ElementDe(fenetre, table, parent);
    return h != nullptr ? GetDlgItem(h, id) : nullptr;
}

bool EstClic(std::span<const Element> table, int id, int code) {
    const Element* e = Trouver(table, id);
    if (e == nullptr) return code == BN_CLICKED;
    // The kind comes first because the codes overlap between classes: 1 is STN_DBLCLK from a label
    // but LBN_SELCHANGE from a list.
    switch (e->genre) {
        case Genre::Bouton:
            return code == BN_CLICKED || code == BN_DOUBLECLICKED;
        case Genre::LabelCliquable:
            return code == STN_CLICKED || code == STN_DBLCLK;
        default:
            return false;
    }
}

// Computes the places again from the twips, not from the present pixels, so rounding does not add
// up over several changes of DPI. Elements not made yet are skipped, and the stacking order is
// kept.
void Redisposer(HWND fenetre, std::span<const Element> table, int dpi, HFONT police) {
    for (const Element& e : table) {
        HWND h = ElementDe(fenetre, table, e.id);
        if (h == nullptr) continue;
        const Place p = PlaceDe(table, e);
        SetWindowPos(h, nullptr, Pixels(p.x, dpi), Pixels(p.y, dpi), Pixels(p.cx, dpi),
                     Pixels(p.cy, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        if (police != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(police), TRUE);
    }
}

void AfficherElement(HWND fenetre, std::span<const Element> table, int id, bool visible) {
    for (const Element& e : table) {
        if (!Dans(table, e, id)) continue;
        // Elements hidden by their own row stay hidden when their frame shows.
        if (visible && e.id != id && !(e.style & WS_VISIBLE)) continue;
        ShowWindow(GetDlgItem(fenetre, e.id), visible ? SW_SHOWNA : SW_HIDE);
    }
}

const wchar_t* TexteDuModele(std::span<const Element> table, int id) {
    const Element* e = Trouver(table, id);
    return e != nullptr && e->texte != nullptr ? e->texte : L"";
}

namespace {

// In a work area of 1920 x 1040 at 0,0, a window of 800 x 600 gets 560,220. Adding left and top
// matters for a monitor or a taskbar that moves the area away from 0,0. If the monitor gives no
// answer, the primary work area is used, then the whole screen.
POINT CoinSur(HMONITOR ecran, SIZE taille) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT travail;
    if (GetMonitorInfoW(ecran, &info))
        travail = info.rcWork;
    else if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &travail, 0))
        travail = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return POINT{travail.left + (travail.right - travail.left - taille.cx) / 2,
                 travail.top + (travail.bottom - travail.top - taille.cy) / 2};
}

}  // namespace

void Centrer(HWND fenetre) {
    RECT r;
    GetWindowRect(fenetre, &r);
    // The work area of the monitor the window is on: one moved to another
    // monitor (and rescaled for it) stays there.
    const POINT coin = CoinSur(MonitorFromWindow(fenetre, MONITOR_DEFAULTTOPRIMARY),
                               SIZE{r.right - r.left, r.bottom - r.top});
    SetWindowPos(fenetre, nullptr, coin.x, coin.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT CoinCentre(SIZE taille) {
    return CoinSur(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), taille);
}

// Only the corner of the suggested rectangle is used; its size gives way to taille.
void PlacerFenetre(HWND fenetre, SIZE taille, const RECT* suggere) {
    RECT r;
    GetWindowRect(fenetre, &r);
    if (suggere != nullptr) r = *suggere;
    SetWindowPos(fenetre, nullptr, r.left, r.top, taille.cx, taille.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void AjusterClient(HWND fenetre, int cx, int cy) {
    RECT dehors, client;
    if (!GetWindowRect(fenetre, &dehors) || !GetClientRect(fenetre, &client)) return;
    // A client rectangle starts at 0,0, so right and bottom are its size. Adding the difference to
    // the outer size leaves the frame as it is: an outer width of 416 around 400, asked for 500,
    // becomes 516.
    const int dx = cx - client.right;
    const int dy = cy < 0 ? 0 : cy - client.bottom;
    if (dx == 0 && dy == 0) return;
    SetWindowPos(fenetre, nullptr, 0, 0, dehors.right - dehors.left + dx,
                 dehors.bottom - dehors.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HauteurExterieure(HWND fenetre, int twips, int dpi) {
    RECT r;
    GetWindowRect(fenetre, &r);
    SetWindowPos(fenetre, nullptr, 0, 0, r.right - r.left, Pixels(twips, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

void DessinerBouton(const DRAWITEMSTRUCT& d, COLORREF encre, COLORREF fond) {
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    const bool enfonce = (d.itemState & ODS_SELECTED) != 0;
    // Neither special value is a real colour, so both have to be replaced before a brush is made.
    const Brosse brosse(CreateSolidBrush(
        fond == kParDefaut || fond == kTransparent ? GetSysColor(COLOR_BTNFACE) : fond));
    FillRect(dc, &r, brosse.get());
    DrawEdge(dc, &r, enfonce ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    RECT texte = r;
    // The text moves with the pressed face, by one pixel each way.
    if (enfonce) OffsetRect(&texte, 1, 1);
    {
        // The control's font is only borrowed: it leaves the device context at the end of this
        // block. When the control has none, the context's own font serves.
        const Selection police(
            dc, reinterpret_cast<HGDIOBJ>(SendMessageW(d.hwndItem, WM_GETFONT, 0, 0)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, (d.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                         : encre == kParDefaut        ? GetSysColor(COLOR_BTNTEXT)
                                                      : encre);
        DrawTextW(dc, TexteFenetre(d.hwndItem).c_str(), -1, &texte,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // ODS_NOFOCUSRECT is set while the system hides the focus cues, until the keyboard is used.
    // DrawFocusRect inverts what it covers, so it relies on the face having just been filled.
    if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) {
        RECT cadre = r;
        InflateRect(&cadre, -3, -3);
        DrawFocusRect(dc, &cadre);
    }
}

}  // namespace

Police PoliceMessage(int dpi) {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) {
        // The system gives it at its own DPI.
        m.lfMessageFont.lfHeight = MulDiv(m.lfMessageFont.lfHeight, dpi, DpiEcran());
        return Police(CreateFontIndirectW(&m.lfMessageFont));
    }
    return Police(CreateFontW(-MulDiv(11, dpi, 96), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                              0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
}

// An inch has 720 tenths of a point, so 90 (9 points) at 96 DPI gives 12 pixels.
Police PoliceNommee(const wchar_t* nom, int dixiemesDePoint, int dpi) {
    return Police(CreateFontW(-MulDiv(dixiemesDePoint, dpi, 720), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                              DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, nom));
}

Couleurs::Couleurs(std::span<const Element> table, COLORREF fondFenetre)
    : fondFenetre_(fondFenetre) {
    for (const Element& e : table) paires_[e.id] = {e.encre, e.fond};
}

// Records the colours without repainting: they show the next time the element is drawn. An id not
// in the table is added.
void Couleurs::Changer(int id, COLORREF encre, COLORREF fond) {
    paires_[id] = {encre, fond};
}

// One brush a colour, made at its first use and kept as long as this object. The caller of Peindre
// gets a borrowed handle that it must not delete, and repeated painting makes no new brush.
HBRUSH Couleurs::BrosseDe(COLORREF c) {
    auto& b = brosses_[c];
    if (!b) b.reset(CreateSolidBrush(c));
    return b.get();
}

HBRUSH Couleurs::Peindre(HWND element, HDC dc) {
    const auto it = paires_.find(GetDlgCtrlID(element));
    if (it == paires_.end()) return nullptr;
    const Paire p = it->second;
    if (p.encre != kParDefaut) SetTextColor(dc, p.encre);
    if (p.fond == kParDefaut) {
        // With a text colour alone a brush must still be returned, since null leaves both colours
        // to the system. The one used belongs to the system, so it stays out of brosses_.
        if (p.encre == kParDefaut) return nullptr;
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    // kTransparent is a marker and not a colour: the element is filled with the window's own
    // ground, which looks the same as letting it through as long as that ground is plain.
    const COLORREF fond = p.fond == kTransparent ? fondFenetre_ : p.fond;
    SetBkColor(dc, fond);
    if (p.fond == kTransparent) SetBkMode(dc, TRANSPARENT);
    return BrosseDe(fond);
}

void Couleurs::DessinerBouton(const DRAWITEMSTRUCT& d) const {
    const auto it = paires_.find(static_cast<int>(d.CtlID));
    const Paire p = it == paires_.end() ? Paire{kParDefaut, kParDefaut} : it->second;
    // The namespace is needed: the bare name would find this method, which takes a single
    // argument.
    veldorin::DessinerBouton(d, p.encre, p.fond);
}

std::wstring TexteFenetre(HWND h) {
    // One more character for the terminating null that GetWindowTextW writes. The second resize
    // cuts to the length really copied, and gives an empty string when there is no text.
    std::wstring t(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    t.resize(static_cast<size_t>(GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
    return t;
}

}  // namespace veldorin
