#include "whitelist/est_liste.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "whitelist/est_liste_naif.h"

namespace veldorin {
namespace {

// ASCII and the Cyrillic letters, as the system's upper case has them.
std::wstring Maj(std::wstring_view s) {
    std::wstring r(s);
    for (wchar_t& c : r) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c >= 0x0430 && c <= 0x044F) c = static_cast<wchar_t>(c - 0x20);
    }
    return r;
}

// How the path functions read a name holding wildcards (what the file
// system does with them): * and < any run of characters, ? and > any one,
// " a dot.
bool Motif(std::wstring_view m, std::wstring_view n) {
    if (m.empty()) return n.empty();
    const wchar_t c = m[0];
    if (c == L'*' || c == L'<')
        return Motif(m.substr(1), n) || (!n.empty() && Motif(m, n.substr(1)));
    if (n.empty()) return false;
    if (c == L'?' || c == L'>') return Motif(m.substr(1), n.substr(1));
    if (c == L'"') return n[0] == L'.' && Motif(m.substr(1), n.substr(1));
    return c == n[0] && Motif(m.substr(1), n.substr(1));
}

// A small file system: each file has a long and a short spelling, and the
// system ignores trailing dots and blanks and takes either slash. Short names
// are made up, so two files may share one; a file's identity is its place in
// the table.
struct FauxSysteme {
    struct Fichier {
        std::wstring long_, court;
    };
    std::vector<Fichier> fichiers{
        {L"C:\\Program Files\\Outils\\sauve.vbs", L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS"},
        {L"C:\\Travail\\Rapport annuel.js", L"C:\\TRAVAIL\\RAPPOR~1.JS"},
        {L"C:\\Autre\\sauve.vbs", L"C:\\AUTRE\\SAUVE.VBS"},
        {L"C:\\s\\evil.vbs", L"C:\\S\\EVIL.VBS"},
        {L"C:\\s\\good.vbs", L"C:\\S\\GOOD.VBS"},
        {L"C:\\s\\\uFF47ood.vbs", L"C:\\S\\_OOD~1.VBS"},
        // Sibling folders whose made-up short names are the same.
        {L"C:\\Outils admin\\x.vbs", L"C:\\OUTI~TRH\\X.VBS"},
        {L"C:\\Outiacehj\\x.vbs", L"C:\\OUTI~TRH\\X.VBS"},
    };
    mutable int demandes = 0;

    std::wstring Normal(std::wstring_view p) const {
        std::wstring s(p);
        for (wchar_t& c : s)
            if (c == L'/') c = L'\\';
        while (!s.empty() && (s.back() == L'.' || s.back() == L' ')) s.pop_back();
        return Maj(s);
    }
    const Fichier* Trouver(std::wstring_view p) const {
        const std::wstring n = Normal(p);
        for (const auto& f : fichiers)
            if (Motif(n, Maj(f.long_)) || Motif(n, Maj(f.court))) return &f;
        return nullptr;
    }
    OutilsFichier Outils() const {
        return {[this](std::wstring_view p) {
                    ++demandes;
                    const Fichier* f = Trouver(p);
                    return f ? f->court : std::wstring();
                },
                [this](std::wstring_view p) {
                    const Fichier* f = Trouver(p);
                    return f ? f->long_ : std::wstring();
                },
                Maj,
                [this](std::wstring_view p) -> std::optional<IdentiteFichier> {
                    const Fichier* f = Trouver(p);
                    if (f == nullptr) return std::nullopt;
                    return IdentiteFichier{7, static_cast<std::uint64_t>(f - fichiers.data())};
                },
                {}};
    }
};

TEST(EstListe, MemeDecisionQueLaReference) {
    FauxSysteme fs;
    const std::wstring script = L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS";
    struct Cas {
        std::wstring entree;
        bool liste;
    } const cas[] = {
        {L"C:\\Program Files\\Outils\\sauve.vbs", true},
        {L"c:\\program files\\outils\\SAUVE.vbs", true},
        {L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS", true},
        {L"C:\\Program Files\\OUTILS\\sauve~1.vbs", false},  // no such short name
        {L"C:\\PROGRA~1\\Outils\\sauve.vbs...", true},
        {L"C:/Program Files/Outils/sauve.vbs  ", true},
        {L"C:\\Autre\\sauve.vbs", false},
        {L"C:\\Disparu\\sauve.vbs", false},
        {L"", false},
        {std::wstring(L"C:\\Program Files\\Outils\\sauve.vbs\0x", 36), false},
        // Characters no file name may hold: never a file, even where the
        // rest spells the script.
        {L"C:\\Program Files\\Outils\\sauve.vbs\t", false},
        {L"C:\\Program Files\\Outils\x01\\sauve.vbs", false},
        {L"C:\\Program Files|\\Outils\\sauve.vbs", false},
        {L"sauve.vbs", false},
        // Wildcards, which the path functions would match against the script.
        {L"C:\\Program Files\\Outils\\sauve>vbs", false},
        {L"C:\\Program Files\\Outils\\sauve\"vbs", false},
        {L"C:\\Program Files\\Outils\\sauve.vb?", false},
        {L"C:\\Program Files\\Outils\\s<", false},
        {L"C:\\Program Files\\*\\sauve.vbs", false},
    };
    for (const auto& c : cas) {
        const std::vector<std::wstring> une{c.entree};
        EXPECT_EQ(EstListe(une, script, fs.Outils()), c.liste) << testing::PrintToString(c.entree);
        EXPECT_EQ(EstListeNaif(une, script, fs.Outils()), c.liste)
            << testing::PrintToString(c.entree);
    }
}

// The names of other files: a look-alike letter, a folder whose short name
// another folder was given too, an entry the path functions would read as a
// pattern. Each is its own file and allows no other.
TEST(EstListe, SeulementLeFichierNomme) {
    FauxSysteme fs;
    struct Cas {
        std::wstring script, entree;
        bool liste;
    } const cas[] = {
        {L"C:\\s\\\uFF47ood.vbs", L"C:\\s\\good.vbs", false},
        {L"C:\\s\\good.vbs", L"C:\\s\\\uFF47ood.vbs", false},
        {L"C:\\s\\\uFF47ood.vbs", L"C:\\s\\\uFF47ood.vbs", true},
        {L"C:\\s\\\uFF47ood.vbs", L"C:\\S\\_OOD~1.VBS", true},
        {L"C:\\Outiacehj\\x.vbs", L"C:\\Outils admin\\x.vbs", false},
        {L"C:\\Outils admin\\x.vbs", L"C:\\Outiacehj\\x.vbs", false},
        {L"C:\\Outils admin\\x.vbs", L"C:\\Outils admin\\x.vbs", true},
        {L"C:\\Outiacehj\\x.vbs", L"C:\\Outiacehj\\x.vbs", true},
        {L"C:\\s\\evil.vbs", L"C:\\s\\evil>vbs", false},
        {L"C:\\s\\evil.vbs", L"C:\\s\\evil\"vbs", false},
        {L"C:\\s\\evil.vbs", L"C:\\s\\evi?.vbs", false},
        {L"C:\\s\\evil.vbs", L"C:\\s\\<", false},
        {L"C:\\s\\evil.vbs", L"C:\\s\\evil.vbs", true},
        // Nor is a script named by a pattern asked for.
        {L"C:\\s\\evil>vbs", L"C:\\s\\evil.vbs", false},
        {L"C:\\s\\evil>vbs", L"C:\\s\\evil>vbs", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.script) + " / " + testing::PrintToString(c.entree));
        const std::vector<std::wstring> une{c.entree};
        EXPECT_EQ(EstListe(une, c.script, fs.Outils()), c.liste);
        EXPECT_EQ(EstListeNaif(une, c.script, fs.Outils()), c.liste);
    }
    // An entry holding a wildcard is never asked for.
    fs.demandes = 0;
    EXPECT_FALSE(EstListe({L"C:\\s\\evil>vbs", L"C:\\s\\*", L"C:\\s\\evi?.vbs"}, L"C:\\s\\evil.vbs",
                          fs.Outils()));
    EXPECT_EQ(fs.demandes, 1);  // the script only
}

// The same short forms and a file that cannot be opened: nothing allows it.
TEST(EstListe, FormeCourteEgaleSansIdentite) {
    FauxSysteme fs;
    OutilsFichier outils = fs.Outils();
    outils.identite = [](std::wstring_view) { return std::optional<IdentiteFichier>(); };
    EXPECT_FALSE(EstListe({L"C:\\Program Files\\Outils\\sauve.vbs"},
                          L"C:\\Program Files\\Outils\\sauve.vbs", outils));
}

// Names outside ASCII are whole characters: a Cyrillic small letter names
// the file its capital does, and another letter ending alike does not.
TEST(EstListe, CaracteresHorsAscii) {
    FauxSysteme fs;
    fs.fichiers = {
        {L"C:\\Outils\\\u30DD.vbs", L"C:\\OUTILS\\_IWF~1.VBS"},
        {L"C:\\Outils\\\u042Ba.vbs", L"C:\\OUTILS\\_A5MO~1.VBS"},
        {L"C:\\Outils\\\u30BDa.vbs", L"C:\\OUTILS\\_A7QX~1.VBS"},
        {L"C:\\\u30BD\u30D5\u30C8\\\u30DD\u30BD.vbs", L"C:\\_DRI~1\\_X2B~1.VBS"},
    };
    const std::wstring po = L"C:\\Outils\\\u30DD.vbs";
    const std::wstring yeru = L"C:\\Outils\\\u042Ba.vbs";
    const std::wstring soa = L"C:\\Outils\\\u30BDa.vbs";
    const std::wstring profond = L"C:\\\u30BD\u30D5\u30C8\\\u30DD\u30BD.vbs";
    struct Cas {
        std::wstring script, entree;
        bool liste;
        bool demandee;  // the reference asks for the entry's short form
    } const cas[] = {
        {po, po, true, true},
        {po, L"c:\\OUTILS\\\u30DD.VBS", true, true},
        {po, L"C:\\OUTILS\\_IWF~1.VBS", true, true},
        {L"C:\\OUTILS\\_IWF~1.VBS", po + L". ", true, true},
        {yeru, yeru, true, true},
        {yeru, L"C:\\Outils\\\u044Ba.vbs", true, true},  // the small letter
        {L"C:\\OUTILS\\_A5MO~1.VBS", L"c:\\outils\\\u044BA.VBS", true, true},
        {L"C:\\Outils\\\u044Ba.vbs", yeru, true, true},
        {yeru, soa, false, true},
        {soa, yeru, false, true},
        {profond, profond, true, true},
        {L"C:\\_DRI~1\\_X2B~1.VBS", profond + L" ", true, true},
        // A '|' or a control character of its own names no file.
        {po, L"C:\\Outils\\\u30DD|.vbs", false, false},
        {po, L"C:\\Outils|\\\u30DD.vbs", false, false},
        {po, L"C:\\Outils\\\u30DD.vbs\x01", false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.script) + " / " + testing::PrintToString(c.entree));
        const std::vector<std::wstring> une{c.entree};
        EXPECT_EQ(EstListe(une, c.script, fs.Outils()), c.liste);
        fs.demandes = 0;
        EXPECT_EQ(EstListeNaif(une, c.script, fs.Outils()), c.liste);
        EXPECT_EQ(fs.demandes, c.demandee ? 2 : 1);
    }
}

TEST(EstListe, ScriptDonneEnFormeLongueOuCourte) {
    FauxSysteme fs;
    const std::vector<std::wstring> liste{L"C:\\TRAVAIL\\RAPPOR~1.JS"};
    EXPECT_TRUE(EstListe(liste, L"c:\\travail\\rapport annuel.js", fs.Outils()));
    EXPECT_TRUE(
        EstListe({L"C:\\Travail\\Rapport annuel.js"}, L"C:\\TRAVAIL\\RAPPOR~1.JS", fs.Outils()));
    EXPECT_FALSE(EstListe(liste, L"C:\\Autre\\sauve.vbs", fs.Outils()));
    EXPECT_FALSE(EstListe({}, L"C:\\Autre\\sauve.vbs", fs.Outils()));
    // A script the system cannot find matches nothing, not even a missing entry.
    EXPECT_FALSE(EstListe({L"C:\\Disparu\\x.vbs"}, L"C:\\Disparu\\x.vbs", fs.Outils()));
}

TEST(EstListe, NeDemandeQueLesEntreesQuiPeuventNommerLeScript) {
    FauxSysteme fs;
    std::vector<std::wstring> liste;
    for (int i = 0; i < 1000; ++i)
        liste.push_back(L"C:\\Absent\\script" + std::to_wstring(i) + L".vbs");
    // Damaged lines: control characters and wildcards, which alone would have
    // each entry asked for.
    for (int i = 0; i < 1000; ++i)
        liste.push_back(L"C:\\Absent\x07\\*" + std::to_wstring(i) + L":?");
    liste.push_back(L"C:\\Autre\\sauve.vbs");
    liste.push_back(L"C:\\Program Files\\Outils\\sauve.vbs");
    ASSERT_TRUE(EstListe(liste, L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS", fs.Outils()));
    EXPECT_LE(fs.demandes, 3);  // the script, then the two entries named sauve.vbs
}

// Folder rules against a rights check that knows which folders are safe: the
// script is covered when its long form lies under the rule's folder.
struct FauxDroits {
    std::vector<std::wstring> refuses;  // upper-cased folders whose chain is not safe
    std::vector<std::wstring> vus;      // the folders asked about
    std::vector<std::wstring> longs;    // the script's long form each was given
    OutilsFichier Outils(const FauxSysteme& fs) {
        OutilsFichier o = fs.Outils();
        o.regleDossier = [this, &fs](std::wstring_view dossier, std::wstring_view script,
                                     std::wstring_view scriptLong) {
            vus.emplace_back(dossier);
            longs.emplace_back(scriptLong);
            const auto* f = fs.Trouver(script);
            const std::wstring d = fs.Normal(dossier);
            AvisRegleDossier a;
            a.couvert = f != nullptr && Maj(f->long_).starts_with(d);
            if (!a.couvert) return a;
            for (const auto& r : refuses)
                if (r == d) {
                    a.raison = L"règle de dossier refusée : " + std::wstring(dossier) +
                               L" modifiable par Utilisateurs";
                    return a;
                }
            a.sur = true;
            return a;
        };
        return o;
    }
};

TEST(Correspondre, ReglesDeDossier) {
    const std::wstring script = L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS";
    const std::wstring refus =
        L"règle de dossier refusée : C:\\Program Files\\ modifiable par Utilisateurs";
    struct Cas {
        std::vector<std::wstring> entrees;
        bool refuse;  // the Program Files chain is not safe
        bool liste;
        std::wstring raison;
    } const cas[] = {
        {{L"C:\\Program Files\\*"}, false, true, L""},
        {{L"C:\\*"}, false, true, L""},
        {{L"c:\\program files\\outils\\*"}, false, true, L""},
        {{L"C:\\Program Files/*"}, false, true, L""},
        {{L"C:\\Autre\\*"}, false, false, L""},  // not below it
        {{L"C:\\Program Files\\Outils\\sauve.vbs\\*"}, false, false, L""},
        // Refused: blocked and why, unless another entry allows it.
        {{L"C:\\Program Files\\*"}, true, false, refus},
        {{L"C:\\Program Files\\*", L"C:\\Program Files\\Outils\\sauve.vbs"}, true, true, L""},
        {{L"C:\\Program Files\\*", L"C:\\*"}, true, true, L""},
        {{L"C:\\Program Files\\*", L"C:\\Autre\\*"}, true, false, refus},
        {{L"C:\\Autre\\*", L"C:\\Autre\\sauve.vbs"}, true, false, L""},
        // Wildcards anywhere but a last "\\*" make no rule.
        {{L"C:\\Program Files\\*\\*"}, false, false, L""},
        {{L"C:\\Program Files\\Outils\\*.vbs"}, false, false, L""},
        {{L"C:\\Program Files\\Outils\\?\\*"}, false, false, L""},
        {{L"*"}, false, false, L""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.entrees));
        FauxSysteme fs;
        FauxDroits droits;
        if (c.refuse) droits.refuses = {L"C:\\PROGRAM FILES\\"};
        OutilsFichier outils = droits.Outils(fs);
        std::vector<std::wstring> demandes;
        const auto nomCourt = outils.nomCourt;
        outils.nomCourt = [&](std::wstring_view p) {
            demandes.emplace_back(p);
            return nomCourt(p);
        };
        const Correspondance r = Correspondre(c.entrees, script, outils);
        EXPECT_EQ(r.liste, c.liste);
        EXPECT_EQ(r.raison, c.raison);
        EXPECT_EQ(EstListe(c.entrees, script, outils), c.liste);
        // A rule's folder goes to the rights check only, never as a wildcard
        // to the path questions.
        for (const auto& p : demandes)
            EXPECT_EQ(p.find(L'*'), std::wstring::npos) << testing::PrintToString(p);
        // Each rule is given the long form the decision read: the rights
        // check does not walk the script's folders again.
        droits.longs.clear();
        Correspondre(c.entrees, script, outils);
        for (const auto& l : droits.longs) EXPECT_EQ(l, L"C:\\Program Files\\Outils\\sauve.vbs");
    }
}

// No rights check given: a folder rule allows nothing.
TEST(Correspondre, SansVerificationAucuneRegleNAutorise) {
    FauxSysteme fs;
    const Correspondance r = Correspondre({L"C:\\Program Files\\*"},
                                          L"C:\\Program Files\\Outils\\sauve.vbs", fs.Outils());
    EXPECT_FALSE(r.liste);
    EXPECT_EQ(r.raison, L"");
}

// The rights are asked at every decision: a folder made unsafe between two
// runs is refused at the second.
TEST(Correspondre, DroitsLusAChaqueDecision) {
    FauxSysteme fs;
    FauxDroits droits;
    const OutilsFichier outils = droits.Outils(fs);
    const std::vector<std::wstring> liste{L"C:\\Program Files\\*"};
    const std::wstring script = L"C:\\Program Files\\Outils\\sauve.vbs";
    EXPECT_TRUE(Correspondre(liste, script, outils).liste);
    droits.refuses = {L"C:\\PROGRAM FILES\\"};
    const Correspondance r = Correspondre(liste, script, outils);
    EXPECT_FALSE(r.liste);
    EXPECT_NE(r.raison.find(L"modifiable par Utilisateurs"), std::wstring::npos);
    EXPECT_EQ(droits.vus.size(), 2u);
}

TEST(NomFinal, IgnoreLesPointsEtBlancsFinaux) {
    EXPECT_EQ(NomFinal(L"C:\\a\\b.vbs"), L"b.vbs");
    EXPECT_EQ(NomFinal(L"C:/a/b.vbs. . "), L"b.vbs");
    EXPECT_EQ(NomFinal(L"b.vbs"), L"b.vbs");
    EXPECT_EQ(NomFinal(L"C:\\a\\"), L"");
    EXPECT_EQ(NomFinal(L"C:\\a\\.."), L"..");
}

// Only the two separators separate: their fullwidth look-alikes are letters
// of the name.
TEST(NomFinal, SeparateursSosies) {
    EXPECT_EQ(NomFinal(L"C:\\a\\b\uFF3Cc.vbs"), L"b\uFF3Cc.vbs");
    EXPECT_EQ(NomFinal(L"C:\\a\\b\uFF0Fc.vbs"), L"b\uFF0Fc.vbs");
    EXPECT_EQ(NomFinal(L"C:\\a\\\u30BD\\b.vbs"), L"b.vbs");
    EXPECT_EQ(NomFinal(L"C:\\a\\b\uFF0E"), L"b\uFF0E");
}

}  // namespace
}  // namespace veldorin

namespace veldorin {
namespace {

// A pin that cannot be read never falls back to a plain path rule.
TEST(ScinderListe, EpinglesAPartMalformeesNullePart) {
    const std::string pin(64, 'c');
    const std::vector<EntreeListe> liste = {
        {"C:\\a.vbs", ""},
        {"C:\\b.vbs", " sha256=" + pin},
        {"C:\\c.vbs", " sha256=" + pin.substr(1)},
        {"C:\\d.vbs", " sha256=" + pin + " sha256=" + pin},
        {"C:\\e.vbs", " note"},
        {"C:\\x\\*", ""},
    };
    const ListeScindee l = ScinderListe(liste);
    EXPECT_EQ(l.chemins, (std::vector<std::string>{"C:\\a.vbs", "C:\\e.vbs", "C:\\x\\*"}));
    ASSERT_EQ(l.epinglees.size(), 1u);
    EXPECT_EQ(l.epinglees[0], liste[1]);
}

// A name of another length cannot spell the script's: a long list of such
// entries costs no upper-casing each.
TEST(EstListe, NeMetEnMajusculesQueLesNomsDeLaBonneLongueur) {
    FauxSysteme fs;
    int majuscules = 0;
    OutilsFichier outils = fs.Outils();
    outils.majuscules = [&](std::wstring_view t) {
        ++majuscules;
        return Maj(t);
    };
    std::vector<std::wstring> liste;
    for (int i = 0; i < 1000; ++i)
        liste.push_back(L"C:\\Absent\\script" + std::to_wstring(i) + L".vbs");
    liste.push_back(L"C:\\Autre\\SAUVE.vbs");
    liste.push_back(L"c:\\program files\\outils\\sauve.VBS");
    ASSERT_TRUE(EstListe(liste, L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS", fs.Outils()));
    ASSERT_TRUE(EstListe(liste, L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS", outils));
    // The script's short form and its two names, then the name and the short
    // form of each of the two entries named sauve.vbs.
    EXPECT_LE(majuscules, 7);
}

// An entry spelt as the script is given names its file: only whether the
// file can be opened is asked, once.
TEST(EstListe, LeTexteDuScriptNeDemandeQueSonIdentite) {
    FauxSysteme fs;
    int identites = 0;
    OutilsFichier outils = fs.Outils();
    outils.identite = [&, base = outils.identite](std::wstring_view p) {
        ++identites;
        return base(p);
    };
    const std::wstring script = L"C:\\Program Files\\Outils\\sauve.vbs";
    ASSERT_TRUE(EstListe({L"C:\\Autre\\sauve.vbs", script}, script, outils));
    EXPECT_EQ(fs.demandes, 0);  // no short form, neither the script's nor the other entry's
    EXPECT_EQ(identites, 1);
    // Spelt otherwise, the entry is compared by its names and its file.
    fs.demandes = identites = 0;
    ASSERT_TRUE(EstListe({L"C:\\Autre\\sauve.vbs", L"c:\\program files\\outils\\SAUVE.vbs"}, script,
                         outils));
    EXPECT_EQ(fs.demandes, 3);  // the script's short form, and each entry's
    EXPECT_EQ(identites, 2);
    // A script that does not open is not allowed by its own text.
    const std::wstring absent = L"C:\\Absent\\sauve.vbs";
    EXPECT_FALSE(EstListe({absent}, absent, outils));
    EXPECT_FALSE(EstListe({L"C:\\s\\evil.vbs:flux"}, L"C:\\s\\evil.vbs:flux", outils));
}

// Lists drawn at random from spellings of the files, of absent ones and of
// damaged lines: the views decide as the reference does.
TEST(CorrespondreVues, MemeDecisionQueLaReferenceAuHasard) {
    FauxSysteme fs;
    const std::wstring pool[] = {
        L"C:\\Program Files\\Outils\\sauve.vbs",
        L"c:\\program files\\outils\\SAUVE.vbs",
        L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS",
        L"C:\\PROGRA~1\\Outils\\sauve.vbs. .",
        L"C:/Program Files/Outils/sauve.vbs",
        L"C:\\Autre\\sauve.vbs",
        L"C:\\Travail\\Rapport annuel.js",
        L"C:\\TRAVAIL\\RAPPOR~1.JS",
        L"C:\\s\\\uFF47ood.vbs",
        L"C:\\s\\good.vbs",
        L"C:\\Outils admin\\x.vbs",
        L"C:\\Outiacehj\\x.vbs",
        L"C:\\OUTI~TRH\\X.VBS",
        L"C:\\Absent\\sauve.vbs",
        L"C:\\Program Files\\Outils\\sauve.vb?",
        L"C:\\s\\evil>vbs",
        L"",
        L"sauve.vbs",
        L"C:\\Program Files\\Outils\\..",
        L"C:\\s\\evil.vbs:flux",
    };
    const std::wstring scripts[] = {
        L"C:\\Program Files\\Outils\\sauve.vbs",
        L"C:\\PROGRA~1\\OUTILS\\SAUVE.VBS",
        L"c:\\travail\\rapport annuel.js",
        L"C:\\s\\\uFF47ood.vbs",
        L"C:\\Outils admin\\x.vbs",
        L"C:\\Absent\\sauve.vbs",
        L"C:\\s\\evil.vbs",
    };
    std::mt19937 gen(20261224);
    for (int tour = 0; tour < 3000; ++tour) {
        std::vector<std::wstring> liste(gen() % 6);
        for (auto& e : liste) e = pool[gen() % std::size(pool)];
        const std::wstring& script = scripts[gen() % std::size(scripts)];
        const std::vector<std::wstring_view> vues(liste.begin(), liste.end());
        ASSERT_EQ(CorrespondreVues(vues, script, fs.Outils()).liste,
                  EstListeNaif(liste, script, fs.Outils()))
            << testing::PrintToString(liste) << " " << testing::PrintToString(script);
    }
}

// The views split as the entries do, pins and malformed pins alike, and
// hold their text.
TEST(ScinderVues, CommeScinderListe) {
    const std::string pin(64, 'c');
    const std::string suites[] = {"",
                                  " sha256=" + pin,
                                  " sha256=" + pin.substr(1),
                                  " SHA256=" + pin + " note",
                                  " sha256=" + pin + " sha256=" + pin,
                                  " note",
                                  "\tsha256=" + std::string(64, 'E')};
    const std::string chemins[] = {"C:\\a.vbs", "C:\\x\\*", "", "C:\\b c.js"};
    std::mt19937 gen(20261224);
    for (int tour = 0; tour < 500; ++tour) {
        std::vector<EntreeListe> liste(gen() % 8);
        for (auto& e : liste)
            e = {chemins[gen() % std::size(chemins)], suites[gen() % std::size(suites)]};
        const std::string texte = EcrireListe(liste);
        auto large = std::make_shared<std::wstring>(texte.begin(), texte.end());
        const std::vector<VueEntree<wchar_t>> vues = LireVues<wchar_t>(*large);
        const ListeLue l = ScinderVues(large, vues);
        large.reset();  // the list holds its text
        const ListeScindee attendue = ScinderListe(liste);
        ASSERT_EQ(l.chemins.size(), attendue.chemins.size());
        for (size_t i = 0; i < l.chemins.size(); ++i)
            EXPECT_EQ(std::wstring(l.chemins[i]),
                      std::wstring(attendue.chemins[i].begin(), attendue.chemins[i].end()));
        ASSERT_EQ(l.epinglees.size(), attendue.epinglees.size());
        for (size_t i = 0; i < l.epinglees.size(); ++i) {
            const auto& e = attendue.epinglees[i];
            EXPECT_EQ(l.epinglees[i].chemin, std::wstring(e.chemin.begin(), e.chemin.end()));
            EXPECT_EQ(l.epinglees[i].empreinte, EmpreinteDe(e.suite).hexa);
        }
    }
}

}  // namespace
}  // namespace veldorin
