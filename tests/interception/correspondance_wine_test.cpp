// The whitelist decision on Wine's real file system: the fast path decides as
// asking every entry's short form would.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "system/chemins_win.h"
#include "whitelist/est_liste.h"
#include "whitelist/est_liste_naif.h"
#include "whitelist/file.h"

namespace veldorin::test {
namespace {

// The decision as the program takes it: entries read from the list's code
// page, the script's name as the shell gives it.
bool Liste(const std::vector<std::string>& entrees, const std::string& script, bool naif = false) {
    const std::vector<std::wstring> larges = EntreesLarges(entrees);
    const std::wstring s = Large(script, CP_ACP);
    return naif ? EstListeNaif(larges, s, OutilsFichierSysteme())
                : EstListe(larges, s, OutilsFichierSysteme());
}

TEST(Correspondance, MemeDecisionQueLaReferenceSurDeVraisFichiers) {
    const std::string d = NouveauDossier();
    const std::string script = d + "\\Dossier Tr\xE8s Long\\Fichier de sauvegarde.vbs";
    const std::string voisin = d + "\\Dossier Tr\xE8s Long\\Fichier de sauvegarde2.vbs";
    const std::string ailleurs = d + "\\Autre\\Fichier de sauvegarde.vbs";
    for (const auto& f : {script, voisin, ailleurs}) EcrireFichier(f, "' x\r\n");
    const std::string court = NomCourt(script);
    ASSERT_FALSE(court.empty());
    ASSERT_NE(Majuscules(court), Majuscules(script)) << "Wine gave no short form";
    const std::string nomCourt = court.substr(court.find_last_of('\\') + 1);
    const std::string dossierCourt = court.substr(0, court.find_last_of('\\'));

    struct Cas {
        std::string entree;
        bool liste;
    } const cas[] = {
        {script, true},
        {court, true},
        {Majuscules(script), true},
        {Majuscules(court), true},
        {dossierCourt + "\\Fichier de sauvegarde.vbs", true},
        {d + "\\Dossier Tr\xE8s Long\\" + nomCourt, true},
        {d + "\\DOSSIER TR\xC8S LONG\\fichier DE sauvegarde.VBS", true},
        {script + ".", true},
        {script + " . ", true},
        {voisin, false},
        {ailleurs, false},
        {d + "\\Disparu\\Fichier de sauvegarde.vbs", false},
        {d + "\\Dossier Tr\xE8s Long", false},
        {d + "\\Dossier Tr\xE8s Long\\", false},
        {d + "\\Dossier Tr\xE8s Long\\.", false},
        // Short forms are compared as spelled: ".." is not resolved away.
        {d + "\\Dossier Tr\xE8s Long\\..\\Dossier Tr\xE8s Long\\Fichier de sauvegarde.vbs", false},
        {"Fichier de sauvegarde.vbs", false},
        {"", false},
    };
    for (const auto& c : cas) {
        const std::vector<std::string> une{c.entree};
        const bool reference = Liste(une, script, true);
        EXPECT_EQ(Liste(une, script), reference) << c.entree;
        EXPECT_EQ(reference, c.liste) << c.entree;
        EXPECT_EQ(Liste(une, court), Liste(une, court, true)) << c.entree;
    }
    std::vector<std::string> toutes;
    for (const auto& c : cas) toutes.push_back(c.entree);
    EXPECT_TRUE(Liste(toutes, script));
    EXPECT_FALSE(Liste({voisin, ailleurs}, script));
}

// What lets the decision pass over entries holding control characters or '|'
// without asking for them: no file may be named so, and no search finds one.
TEST(Correspondance, AucunFichierNeSeNommeAvecUnCaractereDeControle) {
    const std::string d = NouveauDossier();
    const std::string script = d + "\\Fichier de sauvegarde.vbs";
    EcrireFichier(script, "' x\r\n");
    ASSERT_FALSE(NomCourt(script).empty());
    for (const char c : {'\x01', '\t', '\x1f', '|'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const std::string nom = d + "\\Fichier de" + c + "sauvegarde.vbs";
        HANDLE f = CreateFileA(nom.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        EXPECT_EQ(f, INVALID_HANDLE_VALUE);
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        for (const std::string& entree :
             {nom, d + "\\Fichier de sauvegarde.vbs" + c, d + "\\*" + c + "*",
              d + c + "\\Fichier de sauvegarde.vbs"})
            EXPECT_EQ(NomCourt(entree), "") << entree;
    }
}

// A system answer longer than the first buffer: asked again, never compared
// from a buffer the call did not fill.
std::string g_reponse;
DWORD WINAPI FausseApi(LPCSTR, LPSTR tampon, DWORD taille) {
    if (g_reponse.size() >= taille) return static_cast<DWORD>(g_reponse.size() + 1);
    lstrcpyA(tampon, g_reponse.c_str());
    return static_cast<DWORD>(g_reponse.size());
}

TEST(Correspondance, NomCourtAuDelaDeTroisCentsCaracteres) {
    for (size_t longueur : {0u, 1u, 298u, 299u, 300u, 301u, 450u, 5000u}) {
        g_reponse.assign(longueur, 'a');
        if (longueur > 0) g_reponse.back() = 'z';
        EXPECT_EQ(DemanderChemin(FausseApi, "x"), g_reponse) << longueur;
    }

    // On the real system: two deep files whose paths differ only past the
    // 300th character must never match.
    const std::string d = NouveauDossier();
    std::wstring w = L"\\\\?\\";
    for (char c : d) w += static_cast<wchar_t>(c);
    std::string chemin = "\\\\?\\" + d;
    while (chemin.size() < 420) {
        w += L"\\abcdefgh";
        chemin += "\\abcdefgh";
        CreateDirectoryW(w.c_str(), nullptr);
    }
    for (const wchar_t* nom : {L"\\a.vbs", L"\\b.vbs"}) {
        HANDLE h =
            CreateFileW((w + nom).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    const std::string a = chemin + "\\a.vbs";
    const std::string b = chemin + "\\b.vbs";
    const std::string courtA = NomCourt(a);
    if (!courtA.empty()) {
        EXPECT_GT(courtA.size(), 300u);
        EXPECT_TRUE(Liste({a}, a));
    }
    EXPECT_FALSE(Liste({b}, a));
    EXPECT_FALSE(Liste({b}, a, true));
}

}  // namespace
}  // namespace veldorin::test
