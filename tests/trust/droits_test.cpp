/*
 * Checks how a chain of folders ending in a script is judged by its access rights, on descriptions
 * built in memory. Most tests take a fresh copy of one chain that passes, change an owner, an ACE
 * or a flag in it, and hand it to JugerChaine with a set of trusted accounts. The Verdict that
 * comes back carries a reason, an object and an account, which TexteRefus and TexteVerdict turn
 * into French text. CompteSur and NomCompteConnu are also called directly, on series of SIDs.
 */
#include "trust/droits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldorin {
namespace {

constexpr const wchar_t* kUtilisateurs = L"S-1-5-32-545";
constexpr const wchar_t* kAdministrateurs = L"S-1-5-32-544";
// The untrusted SID ending in 1001 used further down differs from this one by its last digit, so
// trust in this account must come from the whole SID and not from the shared prefix.
constexpr const wchar_t* kMoi = L"S-1-5-21-1-2-3-1000";
constexpr const wchar_t* kAutreAdmin = L"S-1-5-21-1-2-3-500";
constexpr std::uint32_t kLireExecuter = 0x1200A9;  // FILE_GENERIC_READ | FILE_EXECUTE

// With the default flags of 0 the ACE applies to the object itself and is not marked as inherited.
// The inheritance tests pass their own flags.
Ace Autorise(const wchar_t* sid, std::uint32_t masque, std::uint8_t drapeaux = 0) {
    return {TypeAce::Autorisation, drapeaux, masque, sid};
}

// A folder as a careful administrator leaves it: owned by Administrators,
// full control for SYSTEM and Administrators, read and execute for Users.
DescriptionObjet Sur(const std::wstring& chemin, bool dossier = true) {
    // pointAnalyse is not set here, so the tests that expect acceptance rely on its default
    // meaning no reparse point.
    DescriptionObjet o;
    o.chemin = chemin;
    o.dossier = dossier;
    o.lisible = true;
    o.proprietaire = kAdministrateurs;
    o.daclPresente = true;
    o.aces = {Autorise(L"S-1-5-18", 0x1F01FF), Autorise(kAdministrateurs, 0x1F01FF),
              Autorise(kUtilisateurs, kLireExecuter)};
    return o;
}

// Ordered from the rule's folder down to the script: index 0 is the top folder, 1 the middle one,
// 2 the file. Tests address objects by these indexes, and each call builds new objects, so a
// change made in one test never reaches another.
std::vector<DescriptionObjet> Chaine() {
    return {Sur(L"C:\\Outils\\Scripts"), Sur(L"C:\\Outils\\Scripts\\Logon"),
            Sur(L"C:\\Outils\\Scripts\\Logon\\a.vbs", false)};
}

// The three values are the listed administrators, the running account, and whether its token is in
// Administrators. kMoi is not in the list, so it is trusted here through the last flag alone.
const ComptesSurs kComptes{{kAutreAdmin}, kMoi, true};

TEST(JugerChaine, UneChaineSureEstSure) {
    const Verdict v = JugerChaine(Chaine(), kComptes);
    EXPECT_TRUE(v.Sur());
    EXPECT_EQ(TexteRefus(v, {}), L"");
    EXPECT_EQ(TexteVerdict(v, {}), L"sûr");
    EXPECT_FALSE(JugerChaine({}, kComptes).Sur()) << "nothing read is nothing proved";
}

// Each right that lets someone change what runs, granted to Users on the
// middle folder or on the script: refused where it is a write right of that
// kind of object, and then naming that object and Users.
TEST(JugerChaine, ChaqueDroitSurDossierOuFichier) {
    // dossier and fichier say whether the mask must be refused on a folder and on a file. They
    // differ for 0x40 alone, which is why the judgement has to know the kind of object.
    struct Cas {
        std::uint32_t masque;
        bool dossier, fichier;
    } const cas[] = {
        {0x2, true, true},           // FILE_ADD_FILE / FILE_WRITE_DATA
        {0x4, true, true},           // FILE_ADD_SUBDIRECTORY / FILE_APPEND_DATA
        {0x40, true, false},         // FILE_DELETE_CHILD: a folder's names, nothing on a file
        {0x10000, true, true},       // DELETE
        {0x40000, true, true},       // WRITE_DAC
        {0x80000, true, true},       // WRITE_OWNER
        {0x10000000, true, true},    // GENERIC_ALL
        {0x40000000, true, true},    // GENERIC_WRITE
        {0x02000000, true, true},    // MAXIMUM_ALLOWED
        {0x1, false, false},         // FILE_LIST_DIRECTORY / FILE_READ_DATA
        {0x8, false, false},         // FILE_READ_EA
        {0x10, false, false},        // FILE_WRITE_EA: not the content
        {0x20, false, false},        // FILE_TRAVERSE / FILE_EXECUTE
        {0x100, false, false},       // FILE_WRITE_ATTRIBUTES
        {0x20000, false, false},     // READ_CONTROL
        {0x100000, false, false},    // SYNCHRONIZE
        {0x80000000, false, false},  // GENERIC_READ
        {0x20000000, false, false},  // GENERIC_EXECUTE
        {kLireExecuter, false, false},
    };
    for (const Cas& c : cas) {
        // Index 1 is a folder and index 2 the script, so the 19 masks give 38 chains. For 0x40,
        // index 1 expects a refusal and index 2 expects acceptance.
        for (const size_t i : {size_t{1}, size_t{2}}) {
            const bool refuse = i == 1 ? c.dossier : c.fichier;
            SCOPED_TRACE(testing::Message() << std::hex << c.masque << " object " << i);
            auto chaine = Chaine();
            // Users already hold read and execute from Sur, so this second ACE for the same SID is
            // what changes the result.
            chaine[i].aces.push_back(Autorise(kUtilisateurs, c.masque));
            const Verdict v = JugerChaine(chaine, kComptes);
            EXPECT_EQ(v.Sur(), !refuse);
            if (refuse) {
                EXPECT_EQ(v.motif, MotifRefus::Ecriture);
                EXPECT_EQ(v.objet, chaine[i].chemin);
                EXPECT_EQ(v.compte, kUtilisateurs);
                // The empty name function makes the text fall back on the built-in French name for
                // the SID.
                EXPECT_EQ(TexteRefus(v, {}), L"règle de dossier refusée : " + chaine[i].chemin +
                                                 L" modifiable par Utilisateurs");
            }
        }
    }
}

TEST(JugerChaine, HeriteeSeulementNeCompteJamais) {
    // 0x08 is INHERIT_ONLY_ACE: the entry is a template for children and gives no right on the
    // object that carries it. The other bits must not cancel that, hence 0x0B and 0x18 beside
    // plain 0x08.
    for (const std::uint8_t drapeaux : {0x08, 0x08 | 0x01 | 0x02, 0x08 | 0x10}) {
        auto chaine = Chaine();
        chaine[0].aces.push_back(Autorise(kUtilisateurs, 0x1F01FF, drapeaux));
        chaine[0].aces.push_back(Autorise(L"S-1-3-0", 0x10000000, drapeaux));
        // Without int{} the flags would be printed as a character, since std::uint8_t is a
        // character type on the usual platforms.
        EXPECT_TRUE(JugerChaine(chaine, kComptes).Sur()) << int{drapeaux};
    }
    // Inherited (0x10) or to be inherited as well (0x01, 0x02): it applies here.
    for (const std::uint8_t drapeaux : {0x10, 0x01, 0x02, 0x03}) {
        auto chaine = Chaine();
        chaine[0].aces.push_back(Autorise(kUtilisateurs, 0x2, drapeaux));
        EXPECT_FALSE(JugerChaine(chaine, kComptes).Sur()) << int{drapeaux};
    }
    // CREATOR OWNER on an ACE that applies names nobody it can be trusted for.
    auto chaine = Chaine();
    chaine[1].aces.push_back(Autorise(L"S-1-3-0", 0x2));
    EXPECT_EQ(JugerChaine(chaine, kComptes).compte, L"S-1-3-0");
}

// A deny ACE before the grant does not make it safe; other kinds of ACE grant nothing.
TEST(JugerChaine, RefusIgnoreEtAutresTypes) {
    auto chaine = Chaine();
    // Placed first, this deny would win over the later grant in a Windows access check. The
    // judgement still refuses, because it weighs the grant on its own.
    chaine[1].aces.insert(chaine[1].aces.begin(), Ace{TypeAce::Refus, 0, 0x1F01FF, kUtilisateurs});
    chaine[1].aces.push_back(Autorise(kUtilisateurs, 0x2));
    EXPECT_EQ(JugerChaine(chaine, kComptes).motif, MotifRefus::Ecriture);

    chaine = Chaine();
    chaine[1].aces.push_back(Ace{TypeAce::Refus, 0, 0x1F01FF, L"S-1-1-0"});
    chaine[1].aces.push_back(Ace{TypeAce::Autre, 0, 0x1F01FF, L"S-1-1-0"});
    EXPECT_TRUE(JugerChaine(chaine, kComptes).Sur());
    // A grant whose SID could not be read names nobody trusted.
    chaine[1].aces.push_back(Autorise(L"", 0x2));
    EXPECT_FALSE(JugerChaine(chaine, kComptes).Sur());
}

TEST(JugerChaine, Proprietaire) {
    // Only the script's owner changes; its ACEs stay those of the accepted chain, so the owner
    // alone decides each row. An empty owner is untrusted too, and is reported as an empty
    // account.
    struct Cas {
        const wchar_t* proprietaire;
        bool sur;
    } const cas[] = {
        {kAdministrateurs, true}, {L"S-1-5-18", true},    {kMoi, true},
        {kAutreAdmin, true},      {kUtilisateurs, false}, {L"S-1-5-21-1-2-3-1001", false},
        {L"S-1-1-0", false},      {L"", false},
    };
    for (const Cas& c : cas) {
        auto chaine = Chaine();
        chaine[2].proprietaire = c.proprietaire;
        const Verdict v = JugerChaine(chaine, kComptes);
        EXPECT_EQ(v.Sur(), c.sur) << c.proprietaire;
        if (!c.sur) {
            EXPECT_EQ(v.motif, MotifRefus::Proprietaire);
            EXPECT_EQ(v.objet, chaine[2].chemin);
            EXPECT_EQ(v.compte, c.proprietaire);
        }
    }
    auto chaine = Chaine();
    chaine[0].proprietaire = L"S-1-5-21-1-2-3-1001";
    // Returns an empty string for a SID it does not know, which tells the text functions to use
    // their own fallback.
    const NomDeCompte nom = [](std::wstring_view sid) {
        return sid == L"S-1-5-21-1-2-3-1001" ? std::wstring(L"POSTE\\jean") : std::wstring();
    };
    EXPECT_EQ(TexteRefus(JugerChaine(chaine, kComptes), nom),
              L"règle de dossier refusée : C:\\Outils\\Scripts appartient à POSTE\\jean");
    // The same verdict in its short form: TexteVerdict leaves out the path that TexteRefus
    // includes.
    EXPECT_EQ(TexteVerdict(JugerChaine(chaine, kComptes), nom),
              L"refusé : appartient à POSTE\\jean");
}

TEST(JugerChaine, DaclAbsenteIllisibleEtPointDAnalyse) {
    auto chaine = Chaine();
    chaine[1].daclPresente = false;
    // An absent DACL and an empty one both have no ACEs, so daclPresente is all that separates
    // them. The second half of this check flips that flag and keeps the list empty.
    chaine[1].aces.clear();
    Verdict v = JugerChaine(chaine, kComptes);
    EXPECT_EQ(v.motif, MotifRefus::DaclAbsente);
    EXPECT_EQ(TexteRefus(v, {}),
              L"règle de dossier refusée : C:\\Outils\\Scripts\\Logon modifiable "
              L"par Tout le monde (aucune liste de contrôle d'accès)");
    // An empty DACL gives nobody anything but the owner's implicit rights.
    chaine[1].daclPresente = true;
    EXPECT_TRUE(JugerChaine(chaine, kComptes).Sur());

    chaine = Chaine();
    // The owner and ACEs remain acceptable, so the refusal shows that they are not relied on once
    // the object is marked unreadable.
    chaine[2].lisible = false;
    v = JugerChaine(chaine, kComptes);
    EXPECT_EQ(v.motif, MotifRefus::Illisible);
    EXPECT_EQ(TexteRefus(v, {}),
              L"règle de dossier refusée : C:\\Outils\\Scripts\\Logon\\a.vbs droits illisibles");

    // The rule's own top folder is included: a reparse point is refused there as well as below.
    // After the loop v holds the verdict for index 2, which the text checks then use.
    for (const size_t i : {size_t{0}, size_t{1}, size_t{2}}) {
        chaine = Chaine();
        chaine[i].pointAnalyse = true;
        v = JugerChaine(chaine, kComptes);
        EXPECT_EQ(v.motif, MotifRefus::PointAnalyse);
        EXPECT_EQ(v.objet, chaine[i].chemin);
    }
    EXPECT_EQ(TexteRefus(v, {}),
              L"règle de dossier refusée : C:\\Outils\\Scripts\\Logon\\a.vbs est "
              L"une jonction ou un lien symbolique");
    EXPECT_EQ(TexteVerdict(v, {}), L"refusé : jonction ou lien symbolique");
}

// The first reason on the way down is the one given.
TEST(JugerChaine, LaPremiereRaisonEnDescendant) {
    // The script's fault is added first but lies lowest, so the order of the chain must win over
    // the order of insertion. Within the middle folder the ACE order decides: S-1-5-11 comes
    // before Users and is the one named.
    auto chaine = Chaine();
    chaine[2].aces.push_back(Autorise(L"S-1-1-0", 0x2));
    chaine[1].aces.push_back(Autorise(L"S-1-5-11", 0x4));
    chaine[1].aces.push_back(Autorise(kUtilisateurs, 0x2));
    const Verdict v = JugerChaine(chaine, kComptes);
    EXPECT_EQ(v.objet, L"C:\\Outils\\Scripts\\Logon");
    EXPECT_EQ(v.compte, L"S-1-5-11");
    EXPECT_EQ(TexteVerdict(v, {}), L"refusé : modifiable par Utilisateurs authentifiés");
}

TEST(CompteSur, LesComptesIntegresEtLesAdministrateurs) {
    // The near misses guard against loose matching: S-1-5-800-1 and S-1-5-180 resemble the service
    // prefix S-1-5-80-, a bare prefix with nothing after it is not an account, and S-1-5-32-5440
    // merely begins like Administrators. The lower-case s-1-5-18 must match all the same.
    struct Cas {
        const wchar_t* sid;
        bool sur;
    } const cas[] = {
        {L"S-1-5-18", true},
        {L"S-1-5-19", true},
        {L"S-1-5-20", true},
        {L"S-1-5-32-544", true},
        {L"S-1-5-32-549", true},
        {L"S-1-5-32-550", true},
        {L"S-1-5-32-551", true},
        {L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
         true},  // TrustedInstaller
        {L"S-1-5-80-0", true},
        {L"s-1-5-18", true},
        {L"S-1-3-4", true},
        {kAutreAdmin, true},
        {L"S-1-5-32-545", false},
        {L"S-1-5-11", false},
        {L"S-1-1-0", false},
        {L"S-1-5-4", false},
        {L"S-1-3-0", false},
        {L"S-1-5-32-547", false},  // Power Users
        {L"S-1-5-32-548", false},  // Account Operators
        {L"S-1-5-800-1", false},
        {L"S-1-5-80", false},
        {L"S-1-5-80-", false},
        {L"S-1-5-180", false},
        {L"S-1-5-32-5440", false},
        {L"S-1-5-21-1-2-3-1001", false},
        {L"", false},
    };
    for (const Cas& c : cas) EXPECT_EQ(CompteSur(c.sid, kComptes), c.sur) << c.sid;
}

// The running account counts only while its own token is in Administrators.
TEST(CompteSur, LeCompteCourantSelonSonJeton) {
    // The administrator list is empty, so trust in kMoi depends on the flag alone, which the test
    // switches off and on again.
    ComptesSurs comptes{{}, kMoi, true};
    EXPECT_TRUE(CompteSur(kMoi, comptes));
    comptes.courantAdministrateur = false;
    EXPECT_FALSE(CompteSur(kMoi, comptes));
    auto chaine = Chaine();
    for (auto& o : chaine) o.proprietaire = kMoi;
    chaine[1].aces.push_back(Autorise(kMoi, 0x1F01FF));
    // The top folder's owner is met before the grant on the middle folder, so the reason is the
    // owner and not the write right.
    EXPECT_EQ(JugerChaine(chaine, comptes).motif, MotifRefus::Proprietaire);
    comptes.courantAdministrateur = true;
    EXPECT_TRUE(JugerChaine(chaine, comptes).Sur());
    // Listed among the group's members, it counts whatever its token.
    EXPECT_TRUE(JugerChaine(chaine, ComptesSurs{{kMoi}, kMoi, false}).Sur());
    // An unreadable SID must not become trusted by being equal to a running account that is empty
    // as well.
    EXPECT_FALSE(CompteSur(L"", ComptesSurs{{}, L"", true}));
}

TEST(TexteVerdict, DossierIntrouvable) {
    // Built by hand, since an absent folder has no description to judge. The account stays empty
    // and neither text mentions one.
    const Verdict v{MotifRefus::Absent, L"C:\\Outils\\Absent\\", L""};
    EXPECT_EQ(TexteVerdict(v, {}), L"refusé : dossier introuvable");
    EXPECT_EQ(TexteRefus(v, {}), L"règle de dossier refusée : C:\\Outils\\Absent\\ introuvable");
}

TEST(NomCompteConnu, NomsFrancaisSinonLeSid) {
    EXPECT_EQ(NomCompteConnu(L"S-1-5-32-545"), L"Utilisateurs");
    EXPECT_EQ(NomCompteConnu(L"S-1-1-0"), L"Tout le monde");
    EXPECT_EQ(NomCompteConnu(L"S-1-5-11"), L"Utilisateurs authentifiés");
    EXPECT_EQ(NomCompteConnu(L"S-1-5-4"), L"INTERACTIF");
    EXPECT_EQ(NomCompteConnu(L"S-1-5-21-1-2-3-1001"), L"S-1-5-21-1-2-3-1001");
    // The system's name comes first; without one, the fallback.
    Verdict v{MotifRefus::Ecriture, L"C:\\Outils\\Scripts", L"S-1-5-32-545"};
    // The name function knows the SID here, so its "Users" replaces the built-in "Utilisateurs";
    // returning an empty string below brings the French name back.
    EXPECT_EQ(TexteRefus(v, [](std::wstring_view) { return std::wstring(L"Users"); }),
              L"règle de dossier refusée : C:\\Outils\\Scripts modifiable par Users");
    EXPECT_EQ(TexteRefus(v, [](std::wstring_view) { return std::wstring(); }),
              L"règle de dossier refusée : C:\\Outils\\Scripts modifiable par Utilisateurs");
}

}  // namespace
}  // namespace veldorin
