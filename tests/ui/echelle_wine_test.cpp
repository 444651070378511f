// The four windows laid out again when the monitor they are on changes scale
// (WM_DPICHANGED, as Windows sends it to a per-monitor aware program), and
// back.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/parcours_win.h"

namespace veldorin::test {
namespace {

struct Morceau {
    HWND h;
    RECT r;      // in the top-level window's client area
    int police;  // font height in pixels, 0 for the system font
    bool combo;  // a drop-down's height follows its font, not its place
};

struct Disposition {
    SIZE client;
    int hauteur;  // outer
    std::vector<Morceau> morceaux;
};

BOOL CALLBACK AjouterMorceau(HWND h, LPARAM lp) {
    auto* d = reinterpret_cast<std::pair<HWND, Disposition*>*>(lp);
    // A list view's header is placed by the list itself, wider or narrower as
    // its scroll bar comes and goes: the columns are checked on their own.
    wchar_t genre[32] = {};
    GetClassNameW(h, genre, 32);
    if (lstrcmpiW(genre, L"SysHeader32") == 0) return TRUE;
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, d->first, reinterpret_cast<POINT*>(&r), 2);
    int police = 0;
    if (HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0))) {
        LOGFONTW lf{};
        if (GetObjectW(f, sizeof lf, &lf)) police = std::abs(lf.lfHeight);
    }
    wchar_t classe[32] = {};
    GetClassNameW(h, classe, 32);
    d->second->morceaux.push_back({h, r, police, lstrcmpiW(classe, L"ComboBox") == 0});
    return TRUE;
}

Disposition Relever(HWND fenetre) {
    Disposition d;
    RECT c;
    GetClientRect(fenetre, &c);
    d.client = {c.right, c.bottom};
    RECT r;
    GetWindowRect(fenetre, &r);
    d.hauteur = r.bottom - r.top;
    std::pair<HWND, Disposition*> contexte{fenetre, &d};
    EnumChildWindows(fenetre, AjouterMorceau, reinterpret_cast<LPARAM>(&contexte));
    return d;
}

// 1.5 times, give or take the pixel each rounding may cost.
void AUneFoisEtDemie(int avant, int apres, const char* quoi) {
    EXPECT_NEAR(apres, avant * 3 / 2, 2) << quoi << " " << avant;
}

// `exterieure`: the window's height is given outside its frame (the settings
// window shortened when no Office is found), else that of its client area.
void Comparer(const Disposition& avant, const Disposition& apres, bool agrandie, bool exterieure) {
    ASSERT_EQ(avant.morceaux.size(), apres.morceaux.size());
    if (agrandie) {
        AUneFoisEtDemie(avant.client.cx, apres.client.cx, "client width");
        if (exterieure)
            AUneFoisEtDemie(avant.hauteur, apres.hauteur, "outer height");
        else
            AUneFoisEtDemie(avant.client.cy, apres.client.cy, "client height");
    } else {
        EXPECT_EQ(apres.client.cx, avant.client.cx);
        EXPECT_EQ(apres.client.cy, avant.client.cy);
    }
    for (size_t i = 0; i < avant.morceaux.size(); ++i) {
        const Morceau& a = avant.morceaux[i];
        const Morceau& b = apres.morceaux[i];
        SCOPED_TRACE(GetDlgCtrlID(a.h));
        ASSERT_EQ(a.h, b.h);
        if (!agrandie) {
            EXPECT_EQ(b.r.left, a.r.left);
            EXPECT_EQ(b.r.top, a.r.top);
            EXPECT_EQ(b.r.right, a.r.right);
            if (!a.combo) {
                EXPECT_EQ(b.r.bottom, a.r.bottom);
            }
            EXPECT_EQ(b.police, a.police);
            continue;
        }
        AUneFoisEtDemie(a.r.left, b.r.left, "left");
        AUneFoisEtDemie(a.r.top, b.r.top, "top");
        AUneFoisEtDemie(a.r.right - a.r.left, b.r.right - b.r.left, "width");
        if (!a.combo) AUneFoisEtDemie(a.r.bottom - a.r.top, b.r.bottom - b.r.top, "height");
        if (a.police != 0) AUneFoisEtDemie(a.police, b.police, "font");
    }
}

TEST(Echelle, LesQuatreFenetresSuiventLeDpiDeLeurEcran) {
    const std::string dossier = NouveauDossier();
    const Installation inst = Installer(dossier + "\\Programme");
    EcrireFichier(inst.liste, "");
    const std::string script = dossier + "\\bloque.vbs";
    EcrireFichier(script, ScriptVbs(dossier + "\\marqueur.txt"));
    const Processus p = Lancer(inst.exe, script);
    HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    const Selecteur s = SelecteurDepuisBanniere(p, banniere);
    HWND config = s.config, browse = s.browse;
    ASSERT_NE(browse, nullptr);
    Cliquer(GetDlgItem(config, ids::kJournal));
    HWND journal = AttendreFenetre(p.pid, VELDORIN_CLASSE_JOURNAL, kDelai);
    ASSERT_NE(journal, nullptr);
    HWND tableau = GetDlgItem(journal, ids::kEvenements);
    auto colonnes = [&] {
        std::vector<int> largeurs;
        for (int c = 0; c < 4; ++c)
            largeurs.push_back(static_cast<int>(SendMessageW(tableau, LVM_GETCOLUMNWIDTH, c, 0)));
        return largeurs;
    };

    // The windows start at the screen's DPI; the other monitor has half as much again.
    HDC ecran = GetDC(nullptr);
    const int depart = GetDeviceCaps(ecran, LOGPIXELSY);
    ReleaseDC(nullptr, ecran);
    const int plus = depart * 3 / 2;
    const struct {
        const char* nom;
        HWND fenetre;
        bool exterieure;
    } fenetres[] = {{"bandeau", banniere, false},
                    {"reglages", config, true},
                    {"selecteur", browse, false},
                    {"journal", journal, false}};
    for (const auto& f : fenetres) {
        SCOPED_TRACE(f.nom);
        const Disposition avant = Relever(f.fenetre);
        ASSERT_FALSE(avant.morceaux.empty());
        const std::vector<int> colonnesAvant = colonnes();
        // The banner and the settings window stay centred on the work area at
        // every size.
        auto centree = [&] {
            if (f.fenetre == browse || f.fenetre == journal) return;
            RECT r, travail;
            GetWindowRect(f.fenetre, &r);
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &travail, 0);
            EXPECT_NEAR((r.left + r.right) / 2, (travail.left + travail.right) / 2, 1);
            EXPECT_NEAR((r.top + r.bottom) / 2, (travail.top + travail.bottom) / 2, 1);
        };
        SendMessageW(f.fenetre, WM_DPICHANGED, MAKEWPARAM(plus, plus), 0);
        Comparer(avant, Relever(f.fenetre), true, f.exterieure);
        // The journal's columns keep their share of its list.
        if (f.fenetre == journal) {
            for (int c = 0; c < 4; ++c) AUneFoisEtDemie(colonnesAvant[c], colonnes()[c], "column");
        }
        centree();
        Repeindre(f.fenetre);
        EXPECT_TRUE(Capturer(f.fenetre, std::string(f.nom) + "-dpi-" + std::to_string(plus)));
        SendMessageW(f.fenetre, WM_DPICHANGED, MAKEWPARAM(depart, depart), 0);
        Comparer(avant, Relever(f.fenetre), false, f.exterieure);
        if (f.fenetre == journal) {
            EXPECT_EQ(colonnes(), colonnesAvant);
        }
        centree();
    }
    EXPECT_FALSE(Existe(dossier + "\\marqueur.txt"));
}

}  // namespace
}  // namespace veldorin::test
