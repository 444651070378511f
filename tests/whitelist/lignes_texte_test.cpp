// A policy value's text means what one line of the file means.
#include "whitelist/lignes_texte.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace veldorin {
namespace {

const std::wstring kHexa = L"0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789ABCDEF";
const std::string kHexaMin = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

struct CasTexte {
    const char* nom;
    std::wstring texte;
    std::vector<std::wstring> chemins;
    std::vector<EntreeEpinglee> epinglees;
};

std::vector<std::pair<std::wstring, std::string>> Paires(const std::vector<EntreeEpinglee>& l) {
    std::vector<std::pair<std::wstring, std::string>> p;
    for (const auto& e : l) p.emplace_back(e.chemin, e.empreinte);
    return p;
}

class TexteListe : public testing::TestWithParam<CasTexte> {};

TEST_P(TexteListe, LuCommeUneLigneDuFichier) {
    const CasTexte& c = GetParam();
    const ListeTextes l = ScinderTextes({c.texte});
    EXPECT_EQ(l.chemins, c.chemins);
    EXPECT_EQ(Paires(l.epinglees), Paires(c.epinglees));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, TexteListe,
    testing::Values(
        CasTexte{"nu", L"C:\\a.vbs", {L"C:\\a.vbs"}, {}},
        CasTexte{"entre_guillemets", L"  \"C:\\a b.vbs\"  ", {L"C:\\a b.vbs"}, {}},
        CasTexte{"epinglee", L"\"C:\\p.vbs\" sha256=" + kHexa, {}, {{L"C:\\p.vbs", kHexaMin}}},
        CasTexte{"epinglee_avec_blancs",
                 L" \"C:\\p.vbs\"   SHA256=" + kHexa + L"  ",
                 {},
                 {{L"C:\\p.vbs", kHexaMin}}},
        // A pin the file would not match never matches here either.
        CasTexte{"empreinte_courte", L"\"C:\\p.vbs\" sha256=" + kHexa.substr(1), {}, {}},
        CasTexte{
            "empreinte_doublee", L"\"C:\\p.vbs\" sha256=" + kHexa + L" sha256=" + kHexa, {}, {}},
        CasTexte{"autre_texte_apres", L"\"C:\\p.vbs\" vu le 3 mai", {L"C:\\p.vbs"}, {}},
        CasTexte{"regle_de_dossier", L"\"C:\\Outils\\*\"", {L"C:\\Outils\\*"}, {}},
        CasTexte{"non_fermee", L"\"C:\\x.vbs", {L"C:\\x.vbs"}, {}},
        // One value is one row of the editor: a bare comma is the path's.
        CasTexte{"virgule_nue", L"C:\\a,b.vbs ", {L"C:\\a,b.vbs"}, {}},
        CasTexte{"vide", L"  ", {}, {}}, CasTexte{"guillemets_vides", L"\"\"", {}, {}}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace veldorin
