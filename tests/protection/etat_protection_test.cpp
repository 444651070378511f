/*
 * Checks how the state of the registry becomes a verdict per script type, a one-line summary, a
 * repair plan and the rows of a report. Most tests fill an in-memory registry with Installe,
 * change a few keys, resolve it with Etat and compare what is derived from the result.
 * CompterVerbesOuvrir changes the resolved types in place, so it has to run before the summary and
 * the plan are asked for. Rows are found by index, so their order is part of what is checked:
 * eight types, the script host, then Office. The policy rows at the end come from a Strategie
 * filled by hand, with no registry.
 */
#include "protection/etat_protection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protection/registre_memoire.h"

namespace veldorin {
namespace {

using essai::RegistreMemoire;
// Short names for the tables below: the details show keys written under U as HKCU and those under
// M as HKLM.
constexpr Racine U = Racine::Utilisateur;
constexpr Racine M = Racine::Machine;
constexpr std::uint32_t kVert = CouleurRgb(0, 128, 0);
constexpr std::uint32_t kRouge = CouleurRgb(192, 0, 0);

// The program's path and the exact command its hooks must hold. A hook that names the program in
// another folder does not count as installed.
const IdentiteProgramme kProgramme{"C:\\Outils\\veldorin.exe", "\"C:\\Outils\\veldorin.exe\" %1"};
constexpr const char* kWscript = "%SystemRoot%\\System32\\WScript.exe \"%1\" %*";
constexpr const char* kNotepad = "%SystemRoot%\\System32\\Notepad.exe %1";
const std::string kChoix =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoice";
// Gives ...\.vbs\UserChoiceLatest, the key used below for Windows 11's choice.
const std::string kChoixRecent = kChoix + "Latest";

std::string Classes(std::string_view reste) {
    return "Software\\Classes\\" + std::string(reste);
}

// The eight types as Windows has them, hooked by the program.
RegistreMemoire Installe() {
    // The starting point of most tests: each extension leads to its class, whose Open verb runs
    // the script host while its Warn verb runs the program. All eight types are protected in this
    // state.
    RegistreMemoire r;
    r.Variable("SystemRoot", "C:\\Windows");
    for (const TypeScript& t : TypesScript) {
        const std::string classe(t.nomRegistre);
        r.Defaut(M, Classes(ExtensionDuType(t)), classe);
        r.Valeur(M, Classes(classe) + "\\Shell\\Open\\Command", "", ValeurEtendue(kWscript));
        // The default value of Shell names the verb a double-click uses. It is what sends the
        // script to Warn, and so to the program, although Open still runs the host.
        r.Defaut(M, Classes(classe) + "\\Shell", "Warn");
        r.Defaut(M, Classes(classe) + "\\Shell\\Warn\\Command", kProgramme.commande);
    }
    return r;
}

// Resolves the registry against kProgramme and adds the host's settings, which the tests pass
// directly instead of writing them as keys. By default there is one view with nothing set.
EtatProtection Etat(const RegistreMemoire& r, std::vector<VueWsh> vues = {{}},
                    std::optional<ValeurRegistre> utilisateur = {}) {
    EtatProtection e;
    e.types = ResoudreTypes(r.Lecteur(), kProgramme);
    e.vuesWsh = std::move(vues);
    // Two views mean a 64-bit Windows, the 64-bit one first. The size is read from e.vuesWsh
    // because vues has just been moved from.
    e.wow64 = e.vuesWsh.size() == 2;
    e.enabledUtilisateur = std::move(utilisateur);
    return e;
}

// The text function given to LignesEtat when a test wants keys and commands unchanged.
std::string Identite(std::string_view s) {
    return std::string(s);
}

// Each state of the registry, as the summary, the plan and the .vbs row see it.
TEST(EtatProtection, ResumePlanEtLigneParEtat) {
    // Each case changes a fresh Installe() and gives the number of protected types, the user's
    // keys to delete, whether the machine's hooks must be written again, and the .vbs row. An
    // empty detailVbs means that the detail is not compared.
    struct Cas {
        const char* nom;
        std::function<void(RegistreMemoire&)> faire;
        int proteges;
        std::vector<Suppression> suppressions;
        bool crochets;
        std::string etatVbs, detailVbs;
    } const cas[] = {
        {"installed",
         [](RegistreMemoire&) {},
         8,
         {},
         false,
         "protégé",
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command\r\n\"C:\\Outils\\veldorin.exe\" "
         "%1"},
        {"always open with the host",
         [](RegistreMemoire& r) {
             // The user's choice for .vbs outranks the machine's class, so one type falls and 8
             // becomes 7. The test writes no command for this ProgId, yet the expected detail
             // shows one that names wscript.exe.
             r.Defaut(U, kChoix, "")
                 .Valeur(U, kChoix, "ProgId", ValeurTexte("Applications\\wscript.exe"));
         },
         7,
         {{kChoix, std::nullopt}},
         false,
         "contourné",
         "HKCU\\" + kChoix + "\r\n\"wscript.exe\" \"%1\""},
        {"always open with Notepad, left as it is",
         [](RegistreMemoire& r) {
             // The choice leads to a class whose command is Notepad. The script is shown and not
             // run, so the type still counts as protected and the user's choice is not to be
             // deleted.
             r.Valeur(U, kChoix, "ProgId", ValeurTexte("VBSEdit"));
             r.Valeur(U, Classes("VBSEdit\\Shell\\Open\\Command"), "", ValeurEtendue(kNotepad));
         },
         8,
         {},
         false,
         "ouvert sans exécution",
         ""},
        {"per-user class and per-user command together",
         [](RegistreMemoire& r) {
             // Two types fall, hence 6: .vbs is sent to a class that runs the host, and the hook
             // of JSFile is hidden by a per-user command. The repair removes the link from .vbs
             // and leaves VBSPerso itself alone.
             r.Defaut(U, Classes(".vbs"), "VBSPerso");
             r.Valeur(U, Classes("VBSPerso\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
             r.Valeur(U, Classes("JSFile\\Shell\\Warn\\Command"), "", ValeurEtendue(kWscript));
         },
         6,
         {{Classes("JSFile\\Shell\\Warn\\Command"), std::nullopt}, {Classes(".vbs"), ""}},
         false,
         "contourné",
         "HKCU\\Software\\Classes\\.vbs\r\n" + std::string(kWscript)},
        {"hooks gone",
         [](RegistreMemoire& r) {
             // With Warn gone and no longer the default verb, a double-click runs the host for all
             // eight types. Nothing of the user's is at fault, so the plan holds hooks and no
             // deletions.
             for (const TypeScript& t : TypesScript)
                 r.Supprimer(M, Classes(t.nomRegistre) + "\\Shell\\Warn")
                     .Defaut(M, Classes(t.nomRegistre) + "\\Shell", "");
         },
         0,
         {},
         true,
         "non installé",
         ""},
        {"a per-user class opened by an editor, left as it is",
         [](RegistreMemoire& r) {
             // A per-user class alone is not a bypass: its command decides. This one opens an
             // editor, so the type stays protected and the row names the editor's file.
             r.Defaut(U, Classes(".vbs"), "EditeurVBS");
             r.Defaut(U, Classes("EditeurVBS\\Shell\\Open\\Command"),
                      "\"C:\\Program Files\\Editeur\\editeur.exe\" \"%1\"");
         },
         8,
         {},
         false,
         "ouvert par editeur.exe",
         "HKCU\\Software\\Classes\\EditeurVBS\\Shell\\Open\\Command\r\n\"C:\\Program "
         "Files\\Editeur\\editeur.exe\" \"%1\""},
        {"Windows 11's choice of the host",
         [](RegistreMemoire& r) {
             // Here ProgId is a value inside a subkey of the same name, but the key to delete is
             // UserChoiceLatest, its parent.
             r.Valeur(U, kChoixRecent + "\\ProgId", "ProgId",
                      ValeurTexte("Applications\\wscript.exe"));
         },
         7,
         {{kChoixRecent, std::nullopt}},
         false,
         "contourné",
         "HKCU\\" + kChoixRecent + "\r\n\"wscript.exe\" \"%1\""},
        {"hooks of a moved program",
         [](RegistreMemoire& r) {
             // The hook is there but runs the program from another folder than kProgramme, so it
             // counts as not installed. Only .vbs is changed, hence 7.
             r.Defaut(M, Classes("VBSFile\\Shell\\Warn\\Command"),
                      "\"D:\\Ancien\\veldorin.exe\" %1");
         },
         7,
         {},
         true,
         "non installé",
         ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RegistreMemoire r = Installe();
        // Applied to a registry built for this case alone, so no change carries over to the next
        // one.
        c.faire(r);
        const EtatProtection e = Etat(r);
        EXPECT_EQ(TypesProteges(e), c.proteges);
        const Resume resume = ResumeProtection(e);
        EXPECT_EQ(resume.texte, "Protection : " + std::to_string(c.proteges) + " sur 8");
        EXPECT_EQ(resume.couleur, c.proteges == 8 ? kVert : kRouge);

        const PlanReparation plan = PlanifierReparation(e);
        EXPECT_EQ(plan.suppressions, c.suppressions);
        EXPECT_EQ(plan.crochets, c.crochets);
        EXPECT_FALSE(plan.verrouillerWsh);
        // With administrator's rights, whatever keeps the count below 8 in these cases can be
        // repaired.
        EXPECT_EQ(Reparable(plan, true), c.proteges < 8);
        // Without those rights only the deletions under the user's hive are possible. With the
        // hooks gone, for example, the plan is repairable with rights and not without.
        EXPECT_EQ(Reparable(plan, false), !c.suppressions.empty());

        const auto lignes = LignesEtat(e, {}, Identite);
        ASSERT_EQ(lignes.size(), 9u) << "eight types and the host, no Office";
        // Index 2 is .vbs, the third type in the order of TypesScript.
        EXPECT_EQ(lignes[2].nom, ".vbs");
        EXPECT_EQ(lignes[2].etat, c.etatVbs);
        // The states that begin with "ouvert" are green too: the script opens in another program
        // without being run, and the type is among the protected ones.
        EXPECT_EQ(lignes[2].couleur,
                  c.etatVbs == "protégé" || c.etatVbs.starts_with("ouvert") ? kVert : kRouge);
        if (!c.detailVbs.empty()) {
            EXPECT_EQ(lignes[2].detail, c.detailVbs);
        }
    }
}

// A hook unquoted under a folder with blanks: to be written again, quoted.
TEST(EtatProtection, CrochetSansGuillemetsAReecrire) {
    const IdentiteProgramme blancs{"C:\\Program Files\\Veldorin\\veldorin.exe",
                                   "\"C:\\Program Files\\Veldorin\\veldorin.exe\" %1"};
    RegistreMemoire r = Installe();
    // Each hook must be written again, because Installe used the command of kProgramme, which
    // would not match blancs. Only VBSFile gets the command without quotes, hence 7 protected
    // types out of 8.
    for (const TypeScript& t : TypesScript)
        r.Defaut(M, Classes(t.nomRegistre) + "\\Shell\\Warn\\Command",
                 t.nomRegistre == "VBSFile" ? "C:\\Program Files\\Veldorin\\veldorin.exe %1"
                                            : blancs.commande);
    // Built by hand because Etat always resolves against kProgramme.
    EtatProtection e;
    e.types = ResoudreTypes(r.Lecteur(), blancs);
    e.vuesWsh = {{}};
    EXPECT_EQ(TypesProteges(e), 7);
    const PlanReparation plan = PlanifierReparation(e);
    EXPECT_TRUE(plan.suppressions.empty());
    EXPECT_TRUE(plan.crochets);
    EXPECT_TRUE(Reparable(plan, true));
    EXPECT_FALSE(Reparable(plan, false)) << "the machine's hooks need rights";
    const auto lignes = LignesEtat(e, {}, Identite);
    // A state of its own, not "non installé": the hook names the right program and lacks only the
    // quotes.
    EXPECT_EQ(lignes[2].etat, "crochet sans guillemets");
    EXPECT_EQ(lignes[2].couleur, kRouge);
    EXPECT_EQ(lignes[1].etat, "protégé");
}

// The command Windows reports is shown beside the resolver's only when the two differ. Case and
// surrounding blanks do not count as a difference, nor does a system that gave no answer.
TEST(EtatProtection, CommandeDeWindowsMontreeSeulementEnDesaccord) {
    struct Cas {
        std::optional<std::string> systeme;
        bool desaccord;
    } const cas[] = {
        {std::nullopt, false},  // the system could not say
        {"\"C:\\Outils\\veldorin.exe\" %1", false},
        {"  \"c:\\outils\\VELDORIN.exe\" %1 ", false},
        {"C:\\Windows\\System32\\WScript.exe \"%1\" %*", true},
        {"", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.systeme.value_or("(none)"));
        EXPECT_EQ(EnDesaccord(c.systeme, kProgramme.commande, kProgramme.commande), c.desaccord);
    }
    // Windows expands the variables the registry stores.
    EXPECT_FALSE(EnDesaccord("C:\\Windows\\System32\\WScript.exe \"%1\" %*", kWscript,
                             "C:\\Windows\\System32\\WScript.exe \"%1\" %*"));

    EtatProtection e = Etat(Installe());
    // Entry 2 belongs to .vbs, and only that one is filled.
    e.commandesSysteme[2] = "C:\\Autre.exe \"%1\"";
    std::array<bool, 8> desaccords{};
    desaccords[2] = true;
    // The angle brackets mark what passes through the text function: the key, the command and the
    // one Windows gave, each on its own, but not the words between them.
    const auto lignes =
        LignesEtat(e, desaccords, [](std::string_view s) { return "<" + std::string(s) + ">"; });
    EXPECT_EQ(lignes[2].detail,
              "<HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command>\r\n<\"C:\\Outils\\veldorin."
              "exe\" %1>"
              "   |   Windows : <C:\\Autre.exe \"%1\">");
    EXPECT_EQ(lignes[2].etat, "protégé") << "the resolver's verdict stands";
    EXPECT_EQ(lignes[1].detail.find("Windows :"), std::string::npos);
}

// The host's row must tell who decides, the machine or the user, and the plan must close the
// switch wherever the user could still undo it.
TEST(EtatProtection, HoteDeScriptPourCetUtilisateur) {
    // Off for the machine, but without IgnoreUserSettings, so a value of the user's can turn the
    // host on again. That is why the plan asks for the lock even in the case where the row is
    // green.
    const VueWsh off{ValeurDword(0), {}};
    // The same switch stored as text instead of DWORD, with the user's value ignored. Both forms
    // must be understood.
    const VueWsh offVerrouille{ValeurTexte("0"), ValeurTexte("1")};
    // Neither value is present, which leaves the host on by default and gives the plan nothing to
    // lock.
    const VueWsh on{{}, {}};
    struct Cas {
        const char* nom;
        std::vector<VueWsh> vues;
        std::optional<ValeurRegistre> utilisateur;
        std::string etat;
        std::uint32_t couleur;
        bool verrouiller;
        std::string detail;
    } const cas[] = {
        {"host on",
         {on},
         {},
         "activé",
         CouleurRgb(0, 0, 0),
         false,
         "HKLM Enabled absent, IgnoreUserSettings absent ; HKCU Enabled absent : valeur par "
         "défaut"},
        {"off by the machine",
         {off},
         {},
         "désactivé",
         kVert,
         true,
         "HKLM Enabled 0 (DWORD), IgnoreUserSettings absent ; HKCU Enabled absent : la machine "
         "décide"},
        {"off, undone by the user",
         {off},
         ValeurTexte("1"),
         "activé par l'utilisateur",
         kRouge,
         true,
         "HKLM Enabled 0 (DWORD), IgnoreUserSettings absent ; HKCU Enabled \"1\" : l'utilisateur "
         "décide"},
        {"off, the user not heard",
         {offVerrouille},
         ValeurTexte("1"),
         "désactivé",
         kVert,
         false,
         "HKLM Enabled \"0\", IgnoreUserSettings \"1\" ; HKCU Enabled \"1\" : la machine décide"},
        {"both views, one still heeding the user",
         {offVerrouille, off},
         ValeurDword(1),
         "activé par l'utilisateur",
         kRouge,
         true,
         "64 bits : HKLM Enabled \"0\", IgnoreUserSettings \"1\" ; HKCU Enabled 1 (DWORD) : la "
         "machine décide\r\n"
         "32 bits : HKLM Enabled 0 (DWORD), IgnoreUserSettings absent ; HKCU Enabled 1 (DWORD) : "
         "l'utilisateur décide"},
    };
    // With two views, one that still heeds the user is enough for a red row and a lock, as in the
    // last case, where the 64-bit view is locked and the 32-bit one is not.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const EtatProtection e = Etat(Installe(), c.vues, c.utilisateur);
        const auto lignes = LignesEtat(e, {}, Identite);
        ASSERT_EQ(lignes.size(), 9u);
        EXPECT_EQ(lignes[8].nom, "Windows Script Host");
        // The host's row follows the eight types, hence index 8.
        EXPECT_EQ(lignes[8].etat, c.etat);
        EXPECT_EQ(lignes[8].couleur, c.couleur);
        EXPECT_EQ(lignes[8].detail, c.detail);
        const PlanReparation plan = PlanifierReparation(e);
        EXPECT_EQ(plan.verrouillerWsh, c.verrouiller);
        // All types are protected here, so the lock is the only thing that can make the plan
        // repairable.
        EXPECT_EQ(Reparable(plan, true), c.verrouiller);
        EXPECT_FALSE(Reparable(plan, false)) << "the machine's switch needs rights";
        // Without administrator's rights, the user is told beforehand about a machine part that
        // will be left out, and only when there is one.
        EXPECT_EQ(TexteAvantReparation(plan, false).empty(), !c.verrouiller);
        EXPECT_EQ(TexteAvantReparation(plan, true), "");
    }
}

TEST(EtatProtection, LignesOfficeAvecStrategieEtBlocage) {
    EtatProtection e = Etat(Installe());
    e.numVersion = "16";
    // The three values are the machine's policy, the user's policy and the user's own setting, in
    // order of precedence. Word's own 1 therefore loses to the policy's 4, and the detail names
    // the HKLM key.
    ValeursOffice word{ValeurDword(4), {}, ValeurDword(1)};
    ValeursOffice excel{{}, {}, ValeurDword(2)};
    // Set by the user's policy alone, so the detail of the block names the HKCU policy key,
    // although Word's macro level comes from HKLM.
    ValeursOffice bloque{{}, ValeurDword(1), {}};
    e.office.push_back({"Word", NiveauOfficeApplique("16", "Word", "VBAWarnings", word),
                        BlocageInternetApplique("16", "Word", bloque)});
    // Only the user's own setting is present: the state carries no "(stratégie)" and the detail
    // names the ordinary Office key. The block is given no values and reads as not defined.
    e.office.push_back({"Excel", NiveauOfficeApplique("16", "Excel", "VBAWarnings", excel),
                        BlocageInternetApplique("16", "Excel", {})});
    const auto lignes = LignesEtat(e, {}, Identite);
    // Eight types, the host and two Office programs: 8 + 1 + 2 = 11.
    ASSERT_EQ(lignes.size(), 11u);
    EXPECT_EQ(lignes[9].nom, "Word");
    EXPECT_TRUE(lignes[9].etat.ends_with("(stratégie)")) << lignes[9].etat;
    EXPECT_EQ(lignes[9].detail,
              "HKLM\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security\r\n"
              "macros venues d'Internet : bloquées "
              "(HKCU\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security)");
    EXPECT_EQ(lignes[10].etat.find("(stratégie)"), std::string::npos) << lignes[10].etat;
    EXPECT_EQ(lignes[10].detail,
              "HKCU\\SOFTWARE\\Microsoft\\Office\\16.0\\Excel\\Security\r\n"
              "macros venues d'Internet : non défini");
    // Without Office, no rows of it whatever was gathered.
    e.numVersion.clear();
    EXPECT_EQ(LignesEtat(e, {}, Identite).size(), 9u);
}

TEST(EtatProtection, BilanDeLaReparation) {
    // The first two numbers count the user's settings removed and those that could not be. The
    // flags then say hooks written, IgnoreUserSettings set, machine part refused, and machine part
    // not done for want of rights. The texts must agree in number: "1 réglage" but "2 réglages".
    struct Cas {
        BilanReparation bilan;
        const char* texte;
    } const cas[] = {
        {{}, "Rien à réparer."},
        {{1, 0, false, false, false, false}, "Réparé : 1 réglage de l'utilisateur retiré."},
        {{3, 0, true, true, false, false},
         "Réparé : 3 réglages de l'utilisateur retirés, crochets réinstallés, IgnoreUserSettings "
         "mis à 1."},
        {{0, 0, true, false, false, false}, "Réparé : crochets réinstallés."},
        {{2, 0, false, false, false, true},
         "Réparé : 2 réglages de l'utilisateur retirés. La partie machine (crochets, "
         "IgnoreUserSettings) "
         "demande les droits d'administrateur : non faite."},
        {{0, 1, false, false, true, false},
         "1 réglage de l'utilisateur n'a pas pu être retiré. La partie machine a été refusée."},
        {{0, 2, false, false, false, false},
         "2 réglages de l'utilisateur n'ont pas pu être retirés."},
    };
    for (const Cas& c : cas) EXPECT_EQ(TexteBilan(c.bilan), c.texte);
}

}  // namespace
}  // namespace veldorin

namespace veldorin {
namespace {

// UTF-16 to UTF-8, enough for the texts below (no surrogates).
std::string Utf8(std::wstring_view w) {
    std::string r;
    for (const wchar_t c : w) {
        // Made unsigned and of a fixed width, so that the comparisons and shifts do not depend on
        // the platform's wchar_t.
        const auto u = static_cast<std::uint32_t>(c);
        if (u < 0x80) {
            r += static_cast<char>(u);
        } else if (u < 0x800) {
            // Five bits in the first byte and six in the second. For é, 0xE9: 0xC0 | 3 is 0xC3 and
            // 0x80 | 0x29 is 0xA9.
            r += static_cast<char>(0xC0 | (u >> 6));
            r += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Four, six and six bits, enough for values up to 0xFFFF.
            r += static_cast<char>(0xE0 | (u >> 12));
            r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return r;
}

// Under ProtegerOuvrir, a type whose Open verb still runs the script
// unchecked counts as unprotected, in the summary, the mask /verifier gives
// and the repair's plan, which then hooks the machine's verbs even though
// every default verb is in place. Without the policy nothing changes.
TEST(EtatProtection, VerbesOuvrirNonGardesSousLaStrategie) {
    // In masque, bit i stands for type i of TypesScript, and a set bit means not protected.
    struct Cas {
        const char* nom;
        bool politique;
        std::vector<bool> ouvrir;  // Open or Open2 unguarded, TypesScript order
        std::string resume;
        std::uint32_t masque;
        bool crochets;
    };
    const std::vector<bool> aucun(8, false);
    std::vector<bool> vbs(8, false);
    vbs[2] = true;  // .vbs, third in TypesScript order
    // With .vbs alone unguarded, bit 2 is set and 7 types remain. The short answer has a single
    // entry, for type 0: the seven types it does not mention count as guarded, so the mask is 1.
    const Cas cas[] = {
        {"no policy, Open unguarded: as today", false, vbs, "Protection : 8 sur 8", 0u, false},
        {"policy, every Open guarded", true, aucun, "Protection : 8 sur 8", 0u, false},
        {"policy, .vbs Open unguarded", true, vbs, "Protection : 7 sur 8", 1u << 2, true},
        {"policy, all unguarded", true, std::vector<bool>(8, true), "Protection : 0 sur 8", 0xFFu,
         true},
        {"policy, a short answer reads as guarded", true, {true}, "Protection : 7 sur 8", 1u, true},
    };
    // The index 2 and the masks above rest on the order of TypesScript, so a change in that order
    // stops the test here.
    ASSERT_EQ(ExtensionDuType(TypesScript[2]), ".vbs");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EtatProtection e = Etat(Installe());
        // With nothing set at the start, any bit found later comes from CompterVerbesOuvrir.
        ASSERT_EQ(MasqueNonProteges(e.types), 0u);
        CompterVerbesOuvrir(e.types, c.ouvrir, c.politique);
        EXPECT_EQ(ResumeProtection(e).texte, c.resume);
        EXPECT_EQ(MasqueNonProteges(e.types), c.masque);
        const PlanReparation plan = PlanifierReparation(e);
        EXPECT_EQ(plan.crochets, c.crochets);
        EXPECT_TRUE(plan.suppressions.empty());
        // A type lowered by the policy must also be marked as one the repair brings back to
        // protected.
        for (const EtatType& t : e.types)
            if (!EstProtege(t.protection)) EXPECT_EQ(t.reparation.apres, Protection::Protege);
    }
    // A type sent elsewhere by the user's own key keeps its state and its
    // deletions; the hooks are added to its repair.
    RegistreMemoire r = Installe();
    // A per-user command and a per-user default verb already send .vbs to the host before the
    // policy is considered.
    r.Valeur(U, Classes("VBSFile\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
    r.Defaut(U, Classes("VBSFile\\Shell"), "Open");
    EtatProtection e = Etat(r);
    // Copied before the call, because CompterVerbesOuvrir changes the types in place.
    const Protection avant = e.types[2].protection;
    const auto suppressions = e.types[2].reparation.suppressions;
    CompterVerbesOuvrir(e.types, vbs, true);
    EXPECT_EQ(e.types[2].protection, avant);
    EXPECT_EQ(e.types[2].reparation.suppressions, suppressions);
    // Deleting the user's keys would still leave the machine's Open verb unguarded, so the plan
    // needs the hooks as well.
    EXPECT_TRUE(PlanifierReparation(e).crochets);
}

// In audit mode the summary gives the mode in place of the count, in red, since scripts that are
// not on the list do run then. The same state without audit gives the usual count.
TEST(ResumeProtection, EnAuditLeDitAuLieuDuCompte) {
    const EtatProtection e{};
    EXPECT_EQ(ResumeProtection(e, true).texte, "Protection : audit");
    EXPECT_EQ(ResumeProtection(e, true).couleur, CouleurRgb(192, 0, 0));
    EXPECT_EQ(ResumeProtection(e, false).texte, "Protection : 0 sur 8");
}

// One row for each setting that is present, then one for each value ignored.
TEST(LignesStrategie, ChaqueReglageEnVigueurPuisLesIgnorees) {
    Strategie s;
    s.cle = true;
    s.mode = ModeProtection::Audit;
    s.listeBlanche = {L"C:\\a.vbs", L"C:\\b.js"};
    s.ignorerListeLocale = true;
    s.messageBandeau = L"Appelez le 1234";
    // Set to false, not left unset: the policy does decide something, so a row is still expected.
    s.protegerOuvrir = false;
    // The first text is the value's name under the policy key and the second the message. The row
    // uses the name for its title and its path, and the message for the rest of the detail.
    s.ignorees = {{L"ListeBlanche\\3", L"ListeBlanche\\3 : entrée vide, ignorée"}};
    const auto l = LignesStrategie(s, Utf8, 10);
    // Five settings and one ignored value, well under the maximum of 10, so nothing is cut.
    ASSERT_EQ(l.size(), 6u);
    const std::string cle = "HKLM\\Software\\Policies\\VELDORIN\\";
    struct Attendue {
        std::string nom, etat, detail;
    };
    const Attendue attendues[] = {
        {"Mode", "audit (stratégie)",
         cle + "Mode\nles scripts hors liste s'exécutent et sont notés"},
        {"Liste blanche", "2 entrée(s) (stratégie)",
         cle + "ListeBlanche\najoutées à celles du fichier"},
        {"Liste locale", "ignorée (stratégie)",
         cle + "IgnorerListeLocale\nseules les entrées de la stratégie comptent"},
        {"Bandeau", "message (stratégie)", cle + "MessageBandeau\nAppelez le 1234"},
        {"Ouvrir", "non protégé (stratégie)", cle + "ProtegerOuvrir"},
        {"ListeBlanche\\3", "ignorée",
         cle + "ListeBlanche\\3\nListeBlanche\\3 : entrée vide, ignorée"},
    };
    // The size was asserted to be 6, the length of attendues, so the index stays within both.
    for (size_t i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].nom, attendues[i].nom);
        EXPECT_EQ(l[i].etat, attendues[i].etat);
        EXPECT_EQ(l[i].detail, attendues[i].detail);
    }
    EXPECT_EQ(l[0].couleur, CouleurRgb(192, 0, 0)) << "audit is shown in red";
    // An ignored value is shown in red like the audit mode.
    EXPECT_EQ(l[5].couleur, CouleurRgb(192, 0, 0));
}

TEST(LignesStrategie, SansCleRienEtAuDelaDuMaximumLeDernierCompteLesAutres) {
    EXPECT_TRUE(LignesStrategie(Strategie{}, Utf8, 10).empty());
    Strategie s;
    s.mode = ModeProtection::Blocage;
    // One row for Mode and nine for ignored values would make 10 rows.
    for (int i = 0; i < 9; ++i) s.ignorees.push_back({L"X" + std::to_wstring(i), L"x"});
    // With a maximum of 4, three rows are kept (Mode, X0, X1) and the fourth counts the rest: 10 -
    // 3 = 7.
    const auto l = LignesStrategie(s, Utf8, 4);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].etat, "blocage (stratégie)");
    EXPECT_EQ(l[2].nom, "X1");
    EXPECT_EQ(l[3].nom, "…");
    EXPECT_EQ(l[3].etat, "7 de plus");
    // A maximum of zero leaves no room even for the row that counts the others.
    EXPECT_TRUE(LignesStrategie(s, Utf8, 0).empty());
}

}  // namespace
}  // namespace veldorin
