/*
 * Runs ComparerAuBureau over a table of account identities given as plain values, so each of its
 * three answers is checked without a real session.
 */
#include "system/compte_bureau.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

using C = CompteBureau;

TEST(ComparerAuBureau, SidsPuisNomsSinonInconnu) {
    const std::string moi = "S-1-5-21-1-2-3-1001", admin = "S-1-5-21-1-2-3-500";
    struct Cas {
        const char* nom;
        // Own SID, shell's SID, own name, session user's name. An empty SID or name must count as
        // unknown, not as a difference: {moi, "", "PC\\PAUL", {}} gives Inconnu, not Autre.
        ComptesVus vus;
        CompteBureau attendu;
    } const cas[] = {
        {"same SID", {moi, moi, {}, {}}, C::Meme},
        {"SID in another case", {moi, "s-1-5-21-1-2-3-1001", {}, {}}, C::Meme},
        {"another account's shell", {admin, moi, {}, {}}, C::Autre},
        {"the SIDs decide over the names", {admin, moi, "PC\\PAUL", "PC\\PAUL"}, C::Autre},
        {"shell's SID unknown: the session's user", {admin, {}, "PC\\ADMIN", "PC\\PAUL"}, C::Autre},
        {"shell's SID unknown, same name", {moi, {}, "PC\\PAUL", "PC\\PAUL"}, C::Meme},
        {"same name in another domain", {moi, {}, "PC\\PAUL", "DOMAINE\\PAUL"}, C::Autre},
        {"empty shell SID", {moi, "", "PC\\PAUL", {}}, C::Inconnu},
        {"nothing known", {}, C::Inconnu},
        {"own SID only", {moi, {}, {}, {}}, C::Inconnu},
        {"shell's SID only", {{}, moi, {}, {}}, C::Inconnu},
        {"no one logged on to the session", {moi, {}, "PC\\PAUL", ""}, C::Inconnu},
        {"a domain without its user", {moi, {}, "PC\\PAUL", "PC\\"}, C::Inconnu},
        {"own name unknown", {moi, {}, {}, "PC\\PAUL"}, C::Inconnu},
    };
    for (const Cas& c : cas) {
        // Names the row in a failure, which would otherwise show just the two results; EXPECT_EQ
        // lets the later rows still run.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ComparerAuBureau(c.vus), c.attendu);
    }
}

}  // namespace
}  // namespace veldorin
