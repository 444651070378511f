/*
 * Builds a small registry in memory for each case, resolves which command opens a script type, and
 * compares the verdict, its reason and the registry key that decides it with what is expected.
 * Most tests are tables of cases: a lambda writes the keys, then Verifier resolves the type,
 * checks the repair plan, carries it out on the same registry and resolves again. The setup
 * helpers stack: Windows writes the stock associations, Crochets adds the hooks, and a case then
 * alters the result, so its own writes must come after them. Other tests check verb choice,
 * command parsing, the bit mask and path display directly.
 */
#include "protection/protection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "registre_memoire.h"

namespace veldorin {
namespace {

using essai::RegistreMemoire;
// U stands for the user's hive, shown as HKCU in the expected keys, and M for the machine's, shown
// as HKLM. Where both hold the same value, the user's wins, and most cases below rest on that.
constexpr Racine U = Racine::Utilisateur;
constexpr Racine M = Racine::Machine;
using P = Protection;

// The path has no blanks, so this program is recognised with or without quotes around it. Cases
// about missing quotes need kProgrammeBlancs instead.
const IdentiteProgramme kProgramme{"C:\\Outils\\Veldorin\\veldorin.exe",
                                   "\"C:\\Outils\\Veldorin\\veldorin.exe\" %1"};
// These three commands hold %SystemRoot% and must be stored through ValeurEtendue to be expanded.
// Stored as plain text, kNotepad is no longer recognised as Notepad, which ProgrammeDeLaCommande
// checks.
constexpr const char* kWscript = "%SystemRoot%\\System32\\WScript.exe \"%1\" %*";
constexpr const char* kCscript = "%SystemRoot%\\System32\\CScript.exe \"%1\" %*";
constexpr const char* kNotepad = "%SystemRoot%\\System32\\Notepad.exe %1";
constexpr const char* kChoixVbs =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoice";
constexpr const char* kChoixRecentVbs =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoiceLatest";
// ProgId is a subkey here, and the value inside it is called ProgId too. The older UserChoice key
// holds that value directly, with no subkey between.
const std::string kProgIdRecentVbs = std::string(kChoixRecentVbs) + "\\ProgId";
constexpr const char* kEditeur = "\"C:\\Program Files\\Editeur\\editeur.exe\" \"%1\"";
// This program under a folder with blanks, as an installation by package puts it.
const std::string kCheminBlancs = "C:\\Program Files\\Veldorin\\veldorin.exe";
// Built from kCheminBlancs, which must stay defined above it: within one source file, globals are
// initialised in the order they are written.
const IdentiteProgramme kProgrammeBlancs{kCheminBlancs, "\"" + kCheminBlancs + "\" %1"};

// Gives a path without its hive, so the same string serves to write under U or M and to name a key
// in an expected deletion.
std::string Classes(std::string_view reste) {
    return "Software\\Classes\\" + std::string(reste);
}

// The eight extensions and their classes as Windows pairs them (.shs is a
// scrap, .shb a document shortcut), each with the script host's verbs and
// Notepad's edit verb, the open command stored expandable.
void Windows(RegistreMemoire& r) {
    // The variables live in the fake registry, not in the test process, so expansion gives the
    // same result on whatever machine runs the tests.
    r.Variable("SystemRoot", "C:\\Windows").Variable("ProgramFiles", "C:\\Program Files");
    const char* const paires[][2] = {
        {".js", "JSFile"},   {".jse", "JSEFile"}, {".vbs", "VBSFile"},    {".vbe", "VBEFile"},
        {".wsh", "WSHFile"}, {".wsf", "WSFFile"}, {".shs", "ShellScrap"}, {".shb", "DocShortcut"}};
    // No default value is written on the Shell key, so the resolver falls back to the Open verb,
    // which runs the script host. That is why this state alone counts as not installed.
    for (const auto& p : paires) {
        r.Defaut(M, Classes(p[0]), p[1]);
        r.Valeur(M, Classes(p[1]) + "\\Shell\\Open\\Command", "", ValeurEtendue(kWscript));
        r.Valeur(M, Classes(p[1]) + "\\Shell\\Open2\\Command", "", ValeurEtendue(kCscript));
        r.Valeur(M, Classes(p[1]) + "\\Shell\\Edit\\Command", "", ValeurEtendue(kNotepad));
    }
}

// What the installation writes on each of the eight types.
void Crochets(RegistreMemoire& r, const std::string& commande = kProgramme.commande) {
    for (const TypeScript& t : TypesScript) {
        // The default value of Shell selects the Warn verb. The Open verb written by Windows stays
        // in place, so losing this one value is enough to send the type back to the script host.
        r.Defaut(M, Classes(t.nomRegistre) + "\\Shell", "Warn");
        r.Defaut(M, Classes(t.nomRegistre) + "\\Shell\\Warn\\Command", commande);
    }
}

// The healthy starting point of most cases: a type resolved right after this is protected by the
// machine's hooks.
void Installe(RegistreMemoire& r) {
    Windows(r);
    Crochets(r);
}

// One row of a table. The rows are aggregates filled in order, so a field added in the middle
// shifts the values of the rows after it; the trailing fields have defaults, and a row for a
// protected type can stop at cleDecisive.
struct CasType {
    const char* nom;
    std::function<void(RegistreMemoire&)> preparer;
    const char* extension;
    Protection protection;
    Motif motif;
    // The full key with its short hive name. When the type is bypassed, it is also the key of the
    // first expected deletion; when a command decides, it is usually the Command key that holds
    // it.
    std::string cleDecisive;
    // Each entry is a key path without its hive and an optional value name. An empty name means
    // the key's default value alone, while nullopt names no value and so stands for the key
    // itself. The order counts, since the vectors are compared element by element.
    std::vector<Suppression> suppressions = {};
    // True when the plan must write the machine's hooks again. It can go together with deletions,
    // when a user's key and missing hooks both stand in the way.
    bool reinstaller = false;
    Protection apres = P::NonInstalle;  // only looked at when not protected
    // A pointer to one of the globals above, which outlive every table. A row that needs another
    // program has to spell out all the fields before this one.
    const IdentiteProgramme* programme = &kProgramme;
};

// Checks one row from start to finish in a registry of its own, so no case sees the keys of
// another.
void Verifier(const CasType& c) {
    SCOPED_TRACE(c.nom);
    RegistreMemoire r;
    c.preparer(r);
    const IdentiteProgramme& programme = *c.programme;
    const EtatType e = ResoudreType(r.Lecteur(), programme, c.extension);
    EXPECT_EQ(e.extension, c.extension);
    // The verdict and its reason are checked apart, because one reason can lead to several
    // verdicts: HoteScript gives NonInstalle when the machine's keys are the cause and Contourne
    // when the user's are.
    EXPECT_EQ(e.protection, c.protection);
    EXPECT_EQ(e.motif, c.motif);
    EXPECT_EQ(e.cleDecisive, c.cleDecisive);
    EXPECT_EQ(e.reparation.suppressions, c.suppressions);
    EXPECT_EQ(e.reparation.reinstallerCrochets, c.reinstaller);
    // Protected covers more than this program's own hooks: a type opened by Notepad, by another
    // program or by nothing at all also counts, since the script does not run.
    if (!EstProtege(c.protection)) {
        EXPECT_EQ(e.reparation.apres, c.apres);
        // The plan, carried out on the registry itself, gives what it foretold.
        r.Reparer(e.reparation, programme);
        // Resolved afresh from the altered registry, so a plan that forgets a key or foretells too
        // much fails here even when its fields match the row.
        EXPECT_EQ(ResoudreType(r.Lecteur(), programme, c.extension).protection, c.apres);
    } else {
        // A type that is already protected must get an empty plan, so that repairing never removes
        // an association the user chose and that does no harm.
        EXPECT_TRUE(e.reparation.suppressions.empty());
        EXPECT_FALSE(e.reparation.reinstallerCrochets);
    }
}

// Only HKLM is written here, so no plan contains a deletion: the one repair on offer is to write
// the hooks again, and apres tells whether that is enough.
TEST(ResoudreType, LaMachineSeule) {
    const CasType cas[] = {
        {"crochets posés", Installe, ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {".shs suit l'extension jusqu'à ShellScrap", Installe, ".shs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\ShellScrap\\Shell\\Warn\\Command"},
        {"Windows tel qu'il est livré : l'hôte lance le script",
         Windows,
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Open\\Command",
         {},
         true,
         P::Protege},
        {"crochets vers un programme déplacé",
         [](RegistreMemoire& r) {
             // The file name is still veldorin.exe but the folder is not the one in kProgramme,
             // which gives CrochetDeplace rather than AutreProgramme. Writing the hooks again
             // points them to the current path.
             Windows(r);
             Crochets(r, "\"D:\\Ancien\\veldorin.exe\" %1");
         },
         ".js",
         P::NonInstalle,
         Motif::CrochetDeplace,
         "HKLM\\Software\\Classes\\JSFile\\Shell\\Warn\\Command",
         {},
         true,
         P::Protege},
        {"crochet sans sa commande",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Cle(M, Classes("JSEFile\\Shell\\Warn"));
             // Replaces the command Installe has just written with an empty text. The Warn verb is
             // still the one selected, so the resolver reports an unreadable command there and
             // does not slip back to Open.
             r.Valeur(M, Classes("JSEFile\\Shell\\Warn\\Command"), "", ValeurTexte(""));
         },
         ".jse",
         P::NonInstalle,
         Motif::CommandeIllisible,
         "HKLM\\Software\\Classes\\JSEFile\\Shell\\Warn\\Command",
         {},
         true,
         P::Protege},
        {"la machine envoie l'extension vers une autre classe : les crochets n'y peuvent rien",
         [](RegistreMemoire& r) {
             Installe(r);
             // The hooks sit on VBSFile, and .vbs no longer leads there. The plan still asks for
             // the hooks, but writing them changes nothing for this extension, so the state
             // foretold stays NonInstalle.
             r.Defaut(M, Classes(".vbs"), "Autre");
             r.Valeur(M, Classes("Autre\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\Autre\\Shell\\Open\\Command",
         {},
         true,
         P::NonInstalle},
        {"extension inconnue : rien ne s'ouvre", Installe, ".xyz", P::OuvertSansExecution,
         Motif::SansAssociation, "HKLM\\Software\\Classes\\.xyz"},
        {"classe absente : rien ne s'ouvre",
         [](RegistreMemoire& r) { r.Defaut(M, Classes(".vbs"), "VBSFile"); }, ".vbs",
         P::OuvertSansExecution, Motif::SansAssociation, "HKLM\\Software\\Classes\\VBSFile\\Shell"},
        {"verbes sous l'extension elle-même",
         [](RegistreMemoire& r) {
             r.Variable("SystemRoot", "C:\\Windows");
             // The extension has no class, so its own Shell key is used. The hooks are written on
             // the classes and not under the extension, so the type is still unprotected after the
             // repair.
             r.Valeur(M, Classes(".vbs\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\.vbs\\Shell\\Open\\Command",
         {},
         true,
         P::NonInstalle},
    };
    for (const auto& c : cas) Verifier(c);
}

// Keys in HKCU laid over a machine that is mostly well installed. A user's key that leads to the
// script gives Contourne and is deleted; one that leads to a harmless program is left alone.
TEST(ResoudreType, LesClesDeLUtilisateur) {
    const CasType cas[] = {
        {"classe de l'utilisateur vers l'hôte",
         [](RegistreMemoire& r) {
             Installe(r);
             // Only the default value of .vbs is to be deleted. The ScriptPerso class stays
             // behind, but nothing leads to it any more, and .vbs falls back to the machine's
             // VBSFile and its hook.
             r.Defaut(U, Classes(".vbs"), "ScriptPerso");
             r.Valeur(U, Classes("ScriptPerso\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\.vbs",
         {{Classes(".vbs"), ""}},
         false,
         P::Protege},
        {"l'utilisateur nomme la classe de la machine : rien ne change",
         [](RegistreMemoire& r) {
             Installe(r);
             // Same class as the machine's, in lower case. Class names are compared without regard
             // to case, but the deciding key is reported with the spelling found in the user's
             // value.
             r.Defaut(U, Classes(".vbs"), "vbsfile");
         },
         // The keys as the user's value names them: the registry matches them all the same.
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\vbsfile\\Shell\\Warn\\Command"},
        {"verbe par défaut de l'utilisateur",
         [](RegistreMemoire& r) {
             Installe(r);
             // The command that runs comes from HKLM, but the user's choice of verb is what leads
             // to it. The user's Shell key is therefore the deciding one, and removing its default
             // value brings Warn back.
             r.Defaut(U, Classes("VBSFile\\Shell"), "Open");
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\Shell",
         {{Classes("VBSFile\\Shell"), ""}},
         false,
         P::Protege},
        {"commande de l'utilisateur sous le verbe de la machine",
         [](RegistreMemoire& r) {
             Installe(r);
             // The verb is still Warn, but the user's Command key hides the machine's for the same
             // path. The plan removes the whole key, hence nullopt, and the hook beneath shows
             // again.
             r.Valeur(U, Classes("VBSFile\\Shell\\Warn\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {{Classes("VBSFile\\Shell\\Warn\\Command"), std::nullopt}},
         false,
         P::Protege},
        {"verbe de l'utilisateur seul : part en entier, avec la valeur qui le choisit",
         [](RegistreMemoire& r) {
             Installe(r);
             // Removing the default value is enough: the verb goes back to the machine's Warn, and
             // the command under Lancer is no longer reached.
             r.Defaut(U, Classes("VBSFile\\Shell"), "Lancer");
             r.Valeur(U, Classes("VBSFile\\Shell\\Lancer\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\Shell",
         {{Classes("VBSFile\\Shell"), ""}},
         false,
         P::Protege},
        {"commande de l'utilisateur identique à celle de la machine : les crochets manquent",
         [](RegistreMemoire& r) {
             Windows(r);
             // Without this key the machine's own Open command would run the same host, so
             // removing it would gain nothing. The blame falls on the missing hooks, and once they
             // select Warn, the user's Open command is not used.
             r.Valeur(U, Classes("VBSFile\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Open\\Command",
         {},
         true,
         P::Protege},
        {"verbe de l'utilisateur égal à celui de la machine : gênant seulement une fois les "
         "crochets remis",
         [](RegistreMemoire& r) {
             // For now both hives choose the same verb, so the user's value changes nothing and
             // the verdict is NonInstalle. Once the hooks put Warn in the machine's key, the
             // user's "open" would override it, so the plan must already delete it.
             Windows(r);
             r.Defaut(M, Classes("VBSFile\\Shell"), "Open");
             r.Defaut(U, Classes("VBSFile\\Shell"), "open");
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Open\\Command",
         {{Classes("VBSFile\\Shell"), ""}},
         true,
         P::Protege},
        {"classe de l'utilisateur et crochets absents : les deux réparations",
         [](RegistreMemoire& r) {
             // Neither repair is enough alone: without the Perso class, .js falls back to JSFile,
             // whose Open verb still runs the host until the hooks are written.
             Windows(r);
             r.Defaut(U, Classes(".js"), "Perso");
             r.Valeur(U, Classes("Perso\\Shell\\Open\\Command"), "",
                      ValeurTexte("C:\\Outils\\wscript.exe %1"));
         },
         ".js",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\.js",
         {{Classes(".js"), ""}},
         true,
         P::Protege},
        {"commande de l'utilisateur vers ce programme",
         [](RegistreMemoire& r) {
             Windows(r);
             // The hook exists only in HKCU, verb and command both. The type counts as protected
             // because what matters is the program that starts, not the hive that names it.
             r.Defaut(U, Classes("VBSFile\\Shell"), "Warn");
             r.Defaut(U, Classes("VBSFile\\Shell\\Warn\\Command"), kProgramme.commande);
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"commande de l'utilisateur vers le Bloc-notes : laissée",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, Classes("VBSFile\\Shell\\Warn\\Command"), "", ValeurEtendue(kNotepad));
         },
         ".vbs", P::OuvertSansExecution, Motif::Ouvreur,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"un notepad.exe hors des dossiers du système n'est pas le Bloc-notes : un autre programme",
         [](RegistreMemoire& r) {
             // Notepad is recognised by its folder as well as its name. A file of that name
             // elsewhere is treated as any other program: still OuvertPar and left in place, but
             // not reported as Notepad.
             Installe(r);
             r.Defaut(U, Classes("VBSFile\\Shell\\Warn\\Command"),
                      "C:\\Users\\Paul\\AppData\\Local\\Temp\\notepad.exe %1");
         },
         ".vbs", P::OuvertPar, Motif::AutreProgramme,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"classe de l'utilisateur vers un éditeur : laissée",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Defaut(U, Classes(".js"), "EditeurJS");
             r.Defaut(U, Classes("EditeurJS\\Shell\\Open\\Command"), kEditeur);
         },
         ".js", P::OuvertPar, Motif::AutreProgramme,
         "HKCU\\Software\\Classes\\EditeurJS\\Shell\\Open\\Command"},
        {"commande de l'utilisateur vers un éditeur, crochets absents : rien à faire",
         [](RegistreMemoire& r) {
             // The machine's hooks are missing, yet the plan stays empty: the user's editor opens
             // the file, so there is nothing to repair for this type.
             Windows(r);
             r.Defaut(U, Classes("JSFile\\Shell\\Open\\Command"), kEditeur);
         },
         ".js", P::OuvertPar, Motif::AutreProgramme,
         "HKCU\\Software\\Classes\\JSFile\\Shell\\Open\\Command"},
        {"l'hôte de script dans un autre dossier, sans .exe, en capitales",
         [](RegistreMemoire& r) {
             Installe(r);
             // The script host is matched by file name alone, whatever its folder, its case or a
             // missing .exe. This is the reverse of the rule for Notepad, where an unusual folder
             // takes the recognition away.
             r.Defaut(U, Classes("VBSFile\\Shell\\Warn\\Command"), "\"D:\\Outils\\CSCRIPT\" %1");
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {{Classes("VBSFile\\Shell\\Warn\\Command"), std::nullopt}},
         false,
         P::Protege},
        {"un interpréteur qui lance l'hôte",
         [](RegistreMemoire& r) {
             Installe(r);
             // The reason comes from the program that starts first, cmd.exe, and not from the
             // wscript named further along the line.
             r.Defaut(U, Classes("VBSFile\\Shell\\Warn\\Command"), "cmd.exe /c start wscript %1");
         },
         ".vbs",
         P::Contourne,
         Motif::Interpreteur,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {{Classes("VBSFile\\Shell\\Warn\\Command"), std::nullopt}},
         false,
         P::Protege},
        {"chaîne CurVer de l'utilisateur",
         [](RegistreMemoire& r) {
             Installe(r);
             // CurVer sends VBSFile on to VBSFile.2, whose Open verb runs the host. The whole
             // CurVer key is removed, after which VBSFile itself is used again with its hook.
             r.Defaut(U, Classes("VBSFile\\CurVer"), "VBSFile.2");
             r.Valeur(U, Classes("VBSFile.2\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\CurVer",
         {{Classes("VBSFile\\CurVer"), std::nullopt}},
         false,
         P::Protege},
    };
    for (const auto& c : cas) Verifier(c);
}

// The choice made through "Open with" comes before the extension's class in either hive, so it can
// bypass hooks that are all in place.
TEST(ResoudreType, LeChoixOuvrirAvecToujours) {
    const CasType cas[] = {
        {"choix de l'hôte de script",
         [](RegistreMemoire& r) {
             Installe(r);
             // The empty default value is there to show that it plays no part: only the ProgId
             // value counts. No class is registered for Applications\WScript.exe, so the program
             // is judged by the name after the backslash.
             r.Defaut(U, kChoixVbs, "")
                 .Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\WScript.exe"));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoice",
         {{kChoixVbs, std::nullopt}},
         false,
         P::Protege},
        {"choix du Bloc-notes, commande enregistrée",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\notepad.exe"));
             // The verb is written in lower case and comes back that way in the deciding key,
             // while Shell and Command take the resolver's own spelling.
             r.Valeur(M, Classes("Applications\\notepad.exe\\shell\\open\\command"), "",
                      ValeurEtendue("%SystemRoot%\\system32\\NOTEPAD.EXE %1"));
         },
         ".vbs", P::OuvertSansExecution, Motif::Ouvreur,
         "HKLM\\Software\\Classes\\Applications\\notepad.exe\\Shell\\open\\Command"},
        {"choix du Bloc-notes sans verbe : lancé par son nom",
         [](RegistreMemoire& r) {
             Installe(r);
             // With no command registered for this ProgId, no Command key can be the deciding one,
             // so the UserChoice key itself is reported.
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\notepad.exe"));
         },
         ".vbs", P::OuvertSansExecution, Motif::Ouvreur,
         "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\."
         "vbs\\UserChoice"},
        {"choix de VBSFile, crochets posés",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("VBSFile"));
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"choix de VBSFile, crochets absents : le choix n'y est pour rien",
         [](RegistreMemoire& r) {
             Windows(r);
             // Deleting the choice would lead to the same VBSFile class through the extension, so
             // it is not blamed. The plan holds only the hooks.
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("VBSFile"));
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Open\\Command",
         {},
         true,
         P::Protege},
        {"choix puis classe de l'utilisateur : l'un après l'autre",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("WSFFile.Perso"));
             r.Valeur(U, Classes("WSFFile.Perso\\Shell\\Open\\Command"), "",
                      ValeurEtendue(kCscript));
             // Once the choice is gone, the user's class for .vbs comes into play and leads to the
             // same command. The plan has to look past the first obstacle and list both, in the
             // order in which they are met.
             r.Defaut(U, Classes(".vbs"), "WSFFile.Perso");
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vbs\\UserChoice",
         {{kChoixVbs, std::nullopt}, {Classes(".vbs"), ""}},
         false,
         P::Protege},
        {"ProgId d'un autre type : Windows l'ignore",
         [](RegistreMemoire& r) {
             Installe(r);
             // A ProgId that is not text is passed over as if absent, and resolution goes on with
             // the extension's class. An empty text gets the same treatment in the next case.
             r.Valeur(U, kChoixVbs, "ProgId", ValeurDword(1));
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"ProgId vide : Windows l'ignore",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\."
                      "js\\UserChoice",
                      "ProgId", ValeurTexte(""));
         },
         ".js", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\JSFile\\Shell\\Warn\\Command"},
    };
    for (const auto& c : cas) Verifier(c);
}

// Windows 11 writes the choice under UserChoiceLatest\\ProgId, read before UserChoice.
TEST(ResoudreType, LeChoixDeWindows11) {
    const CasType cas[] = {
        {"choix récent de l'hôte de script",
         [](RegistreMemoire& r) {
             Installe(r);
             // The value is read in the ProgId subkey, but the key reported and deleted is its
             // parent, UserChoiceLatest, so the Hash value beside it goes too.
             r.Valeur(U, kProgIdRecentVbs, "ProgId", ValeurTexte("Applications\\wscript.exe"));
             r.Valeur(U, kChoixRecentVbs, "Hash", ValeurTexte("x"));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\" + std::string(kChoixRecentVbs),
         {{kChoixRecentVbs, std::nullopt}},
         false,
         P::Protege},
        {"choix récent de VBSFile avant l'ancien vers l'hôte",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, kProgIdRecentVbs, "ProgId", ValeurTexte("VBSFile"));
             // The old choice still names the host, but it is not read as long as the recent one
             // is usable, so the type is protected and the old key stays untouched.
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\wscript.exe"));
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"choix récent du Bloc-notes avant l'ancien vers l'hôte",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, kProgIdRecentVbs, "ProgId", ValeurTexte("Applications\\notepad.exe"));
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\wscript.exe"));
         },
         ".vbs", P::OuvertSansExecution, Motif::Ouvreur, "HKCU\\" + kProgIdRecentVbs},
        {"les deux choix vers l'hôte : les deux partent, le récent d'abord",
         [](RegistreMemoire& r) {
             Installe(r);
             // Deleting only the recent choice would hand the decision to the old one, which also
             // names a host. Both keys are in the plan, and the type is protected only after the
             // second is gone.
             r.Valeur(U, kProgIdRecentVbs, "ProgId", ValeurTexte("Applications\\cscript.exe"));
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\wscript.exe"));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\" + std::string(kChoixRecentVbs),
         {{kChoixRecentVbs, std::nullopt}, {kChoixVbs, std::nullopt}},
         false,
         P::Protege},
        {"choix récent vide : l'ancien décide",
         [](RegistreMemoire& r) {
             Installe(r);
             // An empty recent choice is skipped rather than taken as a refusal, so the old one
             // decides. Only the old key is deleted, since the empty one does no harm.
             r.Valeur(U, kProgIdRecentVbs, "ProgId", ValeurTexte(""));
             r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\wscript.exe"));
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\" + std::string(kChoixVbs),
         {{kChoixVbs, std::nullopt}},
         false,
         P::Protege},
        {"choix récent d'un éditeur : laissé",
         [](RegistreMemoire& r) {
             Installe(r);
             // No command is registered for this name and it is not a known host, so it counts as
             // another program. The deciding key is the ProgId subkey here, because nothing has to
             // be deleted.
             r.Valeur(U, kProgIdRecentVbs, "ProgId", ValeurTexte("Applications\\editeur.exe"));
         },
         ".vbs", P::OuvertPar, Motif::AutreProgramme, "HKCU\\" + kProgIdRecentVbs},
    };
    for (const auto& c : cas) Verifier(c);
}

// Unquoted, a hook whose path has blanks runs C:\\Program.exe when there is one.
TEST(ResoudreType, CrochetSansGuillemets) {
    // The same path as in kProgrammeBlancs with the quotes left out. The lambdas hold it by
    // reference, which is sound because the table is used up before this function ends.
    const std::string nu = kCheminBlancs + " %1";
    const CasType cas[] = {
        {"crochets de la machine sans guillemets",
         [&](RegistreMemoire& r) {
             Windows(r);
             // The path is the right one, so the reason is the missing quotes and not a moved
             // program. The repair receives the program's identity, and the command it writes
             // resolves as protected.
             Crochets(r, nu);
         },
         ".vbs",
         P::NonInstalle,
         Motif::CrochetSansGuillemets,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {},
         true,
         P::Protege,
         &kProgrammeBlancs},
        {"crochet de l'utilisateur sans guillemets",
         [&](RegistreMemoire& r) {
             Windows(r);
             Crochets(r, kProgrammeBlancs.commande);
             // The leading blanks show that they are skipped before the path is examined. The
             // machine's hook is correctly quoted, so deleting the user's key is enough.
             r.Defaut(U, Classes("VBSFile\\Shell\\Warn\\Command"), "  " + nu);
         },
         ".vbs",
         P::Contourne,
         Motif::CrochetSansGuillemets,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {{Classes("VBSFile\\Shell\\Warn\\Command"), std::nullopt}},
         false,
         P::Protege,
         &kProgrammeBlancs},
        {"crochets entre guillemets",
         [](RegistreMemoire& r) {
             Windows(r);
             Crochets(r, kProgrammeBlancs.commande);
         },
         ".vbs",
         P::Protege,
         Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {},
         false,
         P::NonInstalle,
         &kProgrammeBlancs},
        {"sans guillemets ni blancs : rien à craindre",
         [](RegistreMemoire& r) {
             Windows(r);
             // This command belongs to kProgramme, whose path has no blank at which Windows could
             // cut it short, so the missing quotes change nothing.
             Crochets(r, "C:\\Outils\\Veldorin\\veldorin.exe %1");
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
    };
    for (const auto& c : cas) Verifier(c);
}

// Values of the wrong type, empty values and chains that never end. The resolver must still return
// a verdict for each, and an unreadable command counts as a danger rather than as harmless.
TEST(ResoudreType, ValeursEtrangesEtBoucles) {
    const CasType cas[] = {
        {"défaut vide de l'utilisateur : l'extension n'a plus de classe",
         [](RegistreMemoire& r) {
             Installe(r);
             // An empty default in HKCU still hides the machine's VBSFile, so the extension is
             // left without a class. This differs from an empty ProgId, which is skipped.
             r.Defaut(U, Classes(".vbs"), "");
         },
         ".vbs", P::OuvertSansExecution, Motif::SansAssociation, "HKCU\\Software\\Classes\\.vbs"},
        {"défaut de l'extension en DWORD chez l'utilisateur",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(U, Classes(".vbs"), "", ValeurDword(0));
         },
         ".vbs", P::OuvertSansExecution, Motif::SansAssociation, "HKCU\\Software\\Classes\\.vbs"},
        {"verbe par défaut vide de l'utilisateur : retour à open",
         [](RegistreMemoire& r) {
             Installe(r);
             // An empty verb in HKCU hides the machine's Warn instead of letting it through, and
             // the fallback is Open, which runs the host. The user's value is therefore the one to
             // delete.
             r.Defaut(U, Classes("VBSFile\\Shell"), "");
         },
         ".vbs",
         P::Contourne,
         Motif::HoteScript,
         "HKCU\\Software\\Classes\\VBSFile\\Shell",
         {{Classes("VBSFile\\Shell"), ""}},
         false,
         P::Protege},
        {"verbe par défaut en DWORD chez la machine : retour à open",
         [](RegistreMemoire& r) {
             Installe(r);
             // The same fallback to Open, caused this time by a machine value that is not text.
             // Writing the hooks again replaces it with Warn, so no deletion is needed.
             r.Valeur(M, Classes("VBSFile\\Shell"), "", ValeurDword(7));
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Open\\Command",
         {},
         true,
         P::Protege},
        {"commande vide de l'utilisateur : ce qui part ne se dit pas",
         [](RegistreMemoire& r) {
             Installe(r);
             // The user's empty command hides the machine's good one. Since nobody can tell what
             // would start, it is treated as a bypass and the key is removed.
             r.Defaut(U, Classes("VBSFile\\Shell\\Warn\\Command"), "");
         },
         ".vbs",
         P::Contourne,
         Motif::CommandeIllisible,
         "HKCU\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command",
         {{Classes("VBSFile\\Shell\\Warn\\Command"), std::nullopt}},
         false,
         P::Protege},
        {"commande binaire de la machine",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Valeur(M, Classes("VBEFile\\Shell\\Warn\\Command"), "",
                      ValeurRegistre{TypeValeur::Binaire, "\x22\x43"});
         },
         ".vbe",
         P::NonInstalle,
         Motif::CommandeIllisible,
         "HKLM\\Software\\Classes\\VBEFile\\Shell\\Warn\\Command",
         {},
         true,
         P::Protege},
        {"commande de type inconnu",
         [](RegistreMemoire& r) {
             Installe(r);
             // The cast builds a value of a type given by number. Such a value is reported as
             // unreadable, as the binary one above is, and the repair overwrites it.
             r.Valeur(M, Classes("VBEFile\\Shell\\Warn\\Command"), "",
                      ValeurRegistre{static_cast<TypeValeur>(11), ""});
         },
         ".vbe",
         P::NonInstalle,
         Motif::CommandeIllisible,
         "HKLM\\Software\\Classes\\VBEFile\\Shell\\Warn\\Command",
         {},
         true,
         P::Protege},
        {"verbe sans clé Command",
         [](RegistreMemoire& r) {
             Installe(r);
             r.Defaut(U, Classes("VBSFile\\Shell"), "Vide");
             // The verb exists as a key but has no command. It is still the one selected, and the
             // result is an unreadable command rather than a return to Open.
             r.Cle(U, Classes("VBSFile\\Shell\\Vide"));
         },
         ".vbs",
         P::Contourne,
         Motif::CommandeIllisible,
         "HKCU\\Software\\Classes\\VBSFile\\Shell",
         {{Classes("VBSFile\\Shell"), ""}},
         false,
         P::Protege},
        {"boucle de CurVer : la chaîne s'arrête",
         [](RegistreMemoire& r) {
             Installe(r);
             // VBSFile leads to VBSFile.2, which leads back. The walk stops on VBSFile.2 instead
             // of returning, and its Open verb runs the host. The hooks go on VBSFile, which
             // CurVer leaves behind, so the repair does not protect the type.
             r.Defaut(M, Classes("VBSFile\\CurVer"), "VBSFile.2");
             r.Defaut(M, Classes("VBSFile.2\\CurVer"), "VBSFile");
             r.Valeur(M, Classes("VBSFile.2\\Shell\\Open\\Command"), "", ValeurEtendue(kWscript));
         },
         ".vbs",
         P::NonInstalle,
         Motif::HoteScript,
         "HKLM\\Software\\Classes\\VBSFile.2\\Shell\\Open\\Command",
         {},
         true,
         P::NonInstalle},
        {"CurVer sur elle-même",
         [](RegistreMemoire& r) {
             Installe(r);
             // The link differs from the class only in case, so it counts as the same class and
             // resolution stays on VBSFile.
             r.Defaut(U, Classes("VBSFile\\CurVer"), "vbsfile");
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"CurVer vers une classe absente",
         [](RegistreMemoire& r) {
             Installe(r);
             // A CurVer that names a missing class is not followed, so the hook on VBSFile still
             // applies.
             r.Defaut(U, Classes("VBSFile\\CurVer"), "Nulle.Part");
         },
         ".vbs", P::Protege, Motif::Programme,
         "HKLM\\Software\\Classes\\VBSFile\\Shell\\Warn\\Command"},
        {"longue chaîne de CurVer : bornée",
         [](RegistreMemoire& r) {
             Installe(r);
             // Forty links run from C0 to C40, but the expected key is that of C8: the walk gives
             // up after eight steps. C8 has no verb, so nothing opens, and the key is shown under
             // HKLM although the chain was written in HKCU.
             for (int i = 0; i < 40; ++i)
                 r.Defaut(U, Classes("C" + std::to_string(i) + "\\CurVer"),
                          "C" + std::to_string(i + 1));
             r.Defaut(U, Classes(".vbs"), "C0");
         },
         ".vbs", P::OuvertSansExecution, Motif::SansAssociation,
         "HKLM\\Software\\Classes\\C8\\Shell"},
    };
    for (const auto& c : cas) Verifier(c);
}

// The default value of Shell is a list of verbs separated by commas or blanks, and the first one
// that exists wins. For "Absent  Warn" that is Warn. Failing that, Open is taken if present, then
// another verb: with Zut and Aussi the answer is Aussi, although Zut was written first.
TEST(ResoudreType, VerbeParDefaut) {
    struct Cas {
        const char* shell;  // nullptr: no default value
        std::vector<const char*> verbes;
        const char* verbe;  // "": none
    } const cas[] = {
        {"Warn", {"Open", "Warn"}, "Warn"},
        {"WARN", {"Open", "Warn"}, "Warn"},
        {"Edit,Warn", {"Open", "Warn"}, "Warn"},
        {"Absent  Warn", {"Open", "Warn"}, "Warn"},
        {" , edit open", {"Open", "Edit"}, "Edit"},
        {"Absent", {"Open", "Warn"}, "Open"},
        {"", {"Open", "Warn"}, "Open"},
        {nullptr, {"Zut", "OPEN"}, "OPEN"},
        {nullptr, {"Zut", "Aussi"}, "Aussi"},
        {",,,", {"Warn"}, "Warn"},
        {"Absent", {}, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.shell ? c.shell : "(rien)");
        RegistreMemoire r;
        r.Defaut(M, Classes(".vbs"), "VBSFile");
        // A null shell leaves the value unwritten, whereas an empty string writes an empty one.
        // The table covers both, since they are different states of the registry.
        if (c.shell) r.Defaut(M, Classes("VBSFile\\Shell"), c.shell);
        for (const char* v : c.verbes)
            r.Defaut(M, Classes("VBSFile\\Shell\\") + v + "\\Command", kProgramme.commande);
        const EtatType e = ResoudreType(r.Lecteur(), kProgramme, ".vbs");
        // The verb comes back as its key is spelled, not as the list spells it: "WARN" in the list
        // gives "Warn".
        EXPECT_EQ(e.verbe, c.verbe);
        // The verbs written here all run this program, so the type is protected as soon as one is
        // found. An empty expected verb means that none exists and nothing opens.
        EXPECT_EQ(e.protection, *c.verbe ? P::Protege : P::OuvertSansExecution);
    }
}

// The program a command starts, with Windows' folders known.
TEST(ResoudreType, ProgrammeDeLaCommande) {
    const std::string blancs = "C:\\Program Files\\Veldorin\\veldorin.exe";
    const IdentiteProgramme dansProgramFiles{blancs, "\"" + blancs + "\" %1"};
    // One command and what it should be taken for. An opening quote with no closing one runs to
    // the end of the text: without %1 the path still matches this program, but with " %1" after it
    // the blank and the argument become part of the name, and the result is AutreProgramme.
    struct Cas {
        ValeurRegistre commande;
        Motif motif;
        // True only for the command the installation would write, compared without regard to case
        // and after expansion. Quotes around %1, or none around the path, still start the right
        // program but are not exact.
        bool exacte = false;
        const IdentiteProgramme* programme = &kProgramme;
    } const cas[] = {
        {ValeurTexte("\"C:\\Outils\\Veldorin\\veldorin.exe\" %1"), Motif::Programme, true},
        {ValeurTexte("\"c:\\outils\\veldorin\\VELDORIN.EXE\" %1"), Motif::Programme, true},
        {ValeurTexte("\"C:\\Outils\\Veldorin\\veldorin.exe\" \"%1\""), Motif::Programme},
        {ValeurTexte("C:\\Outils\\Veldorin\\veldorin.exe %1"), Motif::Programme},
        {ValeurTexte("  C:\\Outils\\Veldorin\\veldorin.exe"), Motif::Programme},
        {ValeurTexte("\"C:\\Outils\\Veldorin\\veldorin.exe"), Motif::Programme},
        {ValeurTexte(blancs + " %1"), Motif::CrochetSansGuillemets, false, &dansProgramFiles},
        {ValeurTexte("\t" + blancs), Motif::CrochetSansGuillemets, false, &dansProgramFiles},
        {ValeurEtendue("\"%ProgramFiles%\\Veldorin\\veldorin.exe\" %1"), Motif::Programme, true,
         &dansProgramFiles},
        // Not expanded in a REG_SZ: no such folder.
        {ValeurTexte("\"%ProgramFiles%\\Veldorin\\veldorin.exe\" %1"), Motif::CrochetDeplace, false,
         &dansProgramFiles},
        {ValeurTexte("C:\\Outils\\Veldorin\\veldorin.exe2 %1"), Motif::AutreProgramme},
        {ValeurTexte("\"C:\\Outils\\Veldorin\\veldorin.exe %1"), Motif::AutreProgramme},
        {ValeurTexte("C:\\Outils\\Veldorin\\veldorin.exe.bak %1"), Motif::AutreProgramme},
        {ValeurTexte("\"D:\\Ailleurs\\veldorin.exe\" %1"), Motif::CrochetDeplace},
        {ValeurTexte("C:\\Outils\\Veldorin\\Veldorin\\veldorin.exe %1"), Motif::CrochetDeplace},
        {ValeurTexte("C:\\Windows\\System32\\WScript.exe \"%1\" %*"), Motif::HoteScript},
        {ValeurTexte("wscript %1"), Motif::HoteScript},
        {ValeurTexte("CScript.exe //nologo \"%1\""), Motif::HoteScript},
        {ValeurTexte("\"C:\\Windows\\System32\\mshta.exe\" \"%1\""), Motif::HoteScript},
        {ValeurEtendue("%Inconnue%\\wscript.exe %1"), Motif::HoteScript},
        {ValeurEtendue(kNotepad), Motif::Ouvreur},
        {ValeurEtendue("%windir%\\notepad.exe %1"), Motif::Ouvreur},
        {ValeurTexte(kNotepad), Motif::AutreProgramme},
        {ValeurTexte("notepad.exe %1"), Motif::Ouvreur},
        {ValeurTexte("write %1"), Motif::Ouvreur},
        {ValeurTexte("\"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe\" \"%1\""),
         Motif::Ouvreur},
        {ValeurTexte("C:\\Program Files\\Windows NT\\Accessories\\WORDPAD.EXE \"%1\""),
         Motif::Ouvreur},
        {ValeurTexte("C:\\Users\\Public\\notepad.exe %1"), Motif::AutreProgramme},
        {ValeurTexte("rundll32.exe shell32.dll,OpenAs_RunDLL %1"), Motif::Interpreteur},
        {ValeurTexte("cmd /c start wscript %1"), Motif::Interpreteur},
        {ValeurTexte("\"C:\\Windows\\System32\\cmd.exe\" /c \"%1\""), Motif::Interpreteur},
        {ValeurTexte("PowerShell.EXE -File %1"), Motif::Interpreteur},
        {ValeurTexte("D:\\Portable\\wscript %1"), Motif::HoteScript},
        {ValeurTexte("\"C:\\Mes outils\\CScript.EXE\" //B \"%1\""), Motif::HoteScript},
        {ValeurTexte(kEditeur), Motif::AutreProgramme},
        {ValeurTexte("C:\\Program Files\\Editeur\\editeur.exe %1"), Motif::AutreProgramme},
        {ValeurTexte("\"C:\\Outils\\wscript.exe.old\" %1"), Motif::AutreProgramme},
        {ValeurTexte(""), Motif::CommandeIllisible},
        {ValeurTexte("   "), Motif::CommandeIllisible},
        {ValeurTexte("\"\" %1"), Motif::CommandeIllisible},
        {ValeurDword(1), Motif::CommandeIllisible},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande.octets);
        RegistreMemoire r;
        // Inconnue is left undefined on purpose: the row that uses it must still be recognised as
        // the script host by its file name.
        r.Variable("SystemRoot", "C:\\Windows").Variable("windir", "C:\\Windows");
        r.Variable("ProgramFiles", "C:\\Program Files");
        r.Defaut(M, Classes(".vbs"), "VBSFile");
        // The command goes under Open with no default verb, so the fallback to Open reaches it,
        // and no user key can interfere.
        r.Valeur(M, Classes("VBSFile\\Shell\\Open\\Command"), "", c.commande);
        const EtatType e = ResoudreType(r.Lecteur(), *c.programme, ".vbs");
        EXPECT_EQ(e.motif, c.motif) << e.programme;
        EXPECT_EQ(e.commandeExacte, c.exacte);
        // The command is reported as stored in the value, while the comparison with the program
        // uses the expanded form. A value that is not text gives an empty string.
        EXPECT_EQ(e.commande, TexteDe(c.commande).value_or(""));
        // Only what runs the script leaves the type open to it.
        const bool protege = c.motif == Motif::Programme || c.motif == Motif::Ouvreur ||
                             c.motif == Motif::AutreProgramme;
        EXPECT_EQ(EstProtege(e.protection), protege);
        if (c.motif == Motif::AutreProgramme) {
            EXPECT_EQ(e.protection, P::OuvertPar);
        }
    }
}

// The position of a type in the result is its bit in the mask, so the order of TypesScript must
// not change without the mask's meaning changing as well.
TEST(ResoudreTypes, OrdreEtMasque) {
    RegistreMemoire r;
    Installe(r);
    const auto tous = ResoudreTypes(r.Lecteur(), kProgramme);
    for (size_t i = 0; i < TypesScript.size(); ++i)
        EXPECT_EQ(tous[i].extension, ExtensionDuType(TypesScript[i]));
    // Fixed positions are checked as well as the loop above, which compares the result with
    // TypesScript and would still pass if both were reordered together.
    EXPECT_EQ(tous[1].extension, ".jse");
    EXPECT_EQ(tous[6].classe, "ShellScrap");  // .shs, as Windows pairs it
    EXPECT_EQ(MasqueNonProteges(tous), 0u);

    // .vbs to the host by the user, .shb's hooks lost, .js opened in Notepad.
    r.Valeur(U, kChoixVbs, "ProgId", ValeurTexte("Applications\\wscript.exe"));
    // The Warn command is still there, but the verb now selects Open and with it the script host.
    // Losing one value is enough for .shb to count as not installed.
    r.Defaut(M, Classes("DocShortcut\\Shell"), "Open");
    r.Valeur(U, Classes("JSFile\\Shell\\Warn\\Command"), "", ValeurEtendue(kNotepad));
    // The states are read again after the changes; the earlier result keeps what it held when it
    // was computed.
    const auto etats = ResoudreTypes(r.Lecteur(), kProgramme);
    EXPECT_EQ(etats[0].protection, P::OuvertSansExecution);
    EXPECT_EQ(etats[2].protection, P::Contourne);
    EXPECT_EQ(etats[7].protection, P::NonInstalle);
    // Bits 2 and 7 stand for .vbs and .shb, which makes 4 + 128 = 132. The type at position 0,
    // .js, opens in Notepad and sets no bit, although its hook is no longer the one used.
    EXPECT_EQ(MasqueNonProteges(etats), (1u << 2) | (1u << 7));
    EXPECT_EQ(MasqueNonProteges({}), 0u);
}

TEST(ResoudreType, LecteurVide) {
    // A default-constructed reader stands for a registry that yields nothing. The resolver must
    // accept it and answer as for an extension with no association.
    const EtatType e = ResoudreType(LecteurRegistre{}, kProgramme, ".vbs");
    EXPECT_EQ(e.protection, P::OuvertSansExecution);
    EXPECT_EQ(e.motif, Motif::SansAssociation);
}

TEST(CheminAffiche, RacineCourte) {
    EXPECT_EQ(CheminAffiche(U, "Software\\Classes\\.vbs"), "HKCU\\Software\\Classes\\.vbs");
    // The separator is added even when the path is empty, so the root alone ends with a backslash.
    EXPECT_EQ(CheminAffiche(M, ""), "HKLM\\");
}

}  // namespace
}  // namespace veldorin
