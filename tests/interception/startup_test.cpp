// What a start does with its command line, one row a branch, on a small
// system made of plain values. The Wine tests play the same starts end to end.
#include "interception/startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace veldorin {
namespace {

// Feeds DeciderDemarrage small invented systems and checks both the action it returns and the
// facts it asked for on the way. A Cas row holds the inputs and the expectations; FauxSysteme
// turns the inputs into callbacks that count their calls, which shows that a branch stopped before
// it read the list, the policy or the registry. Two tables run through one parameterised test, and
// the separate tests replace single callbacks for what a row cannot express, such as pins or
// folder rights. The callbacks point back into the fake, so it must outlive the facts taken from
// it.
constexpr wchar_t kScript[] = L"C:\\Mes Scripts\\sauve tout.vbs";
constexpr wchar_t kUsuelle[] = L"%SystemRoot%\\System32\\WScript.exe \"%1\" %*";
constexpr wchar_t kHote32[] = L"C:\\WINDOWS\\System32\\WScript.exe";
constexpr wchar_t kHote64[] = L"C:\\WINDOWS\\Sysnative\\WScript.exe";

// Folds a to z only and leaves other characters as they are. The tables' paths are plain ASCII, so
// this is enough to compare two spellings of one path.
std::wstring Maj(std::wstring_view s) {
    std::wstring r(s);
    for (wchar_t& c : r)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return r;
}

// The defaults describe a listed script of 120 bytes with the usual open command on a 32-bit
// system, expected to be launched. A row states only what differs, so changing a default changes
// the meaning of the rows that do not mention it.
struct Cas {
    const char* nom;
    std::wstring texte = kScript;
    EtatListe liste = EtatListe::Fichier;
    std::optional<std::uint64_t> taille = 120;  // of the script; nothing: no such file
    // No value stands for a list that cannot be read, an empty vector for a list that was read and
    // holds nothing. Both block, but with different motives.
    std::optional<std::vector<std::wstring>> entrees = std::vector<std::wstring>{kScript};
    // Three states are told apart: no value when the type's key cannot be opened, false when there
    // is no expandable command and the fixed host line is used, and true with the text read. True
    // with an empty text is a command that could not be read.
    std::optional<CommandeOuverte> commande = CommandeOuverte{true, kUsuelle};
    bool wow64 = false;
    bool sysnative = false;  // the 64-bit host is there
    // What is expected.
    Geste geste = Geste::Lancer;
    std::wstring application = kHote32;
    std::wstring ligne = L"";  // after the quoted application
    bool scriptRegarde = true;
    bool listeLue = true;
    std::string typeLu = "VBSFile";  // "" when the registry is not read
    std::string pourquoi = "";       // for SansCommande
    Strategie strategie = {};        // the machine's policy
    bool audit = false;
    MotifBlocage motif = MotifBlocage::NonListe;  // for Bloquer and an audit
    std::optional<bool> strategieLue = {};        // unset: read when the list is
};

// Files are known by their upper-cased path, which is also their short form.
struct FauxSysteme {
    // Held by reference, so the row must outlive the fake. The policy callback also hands out a
    // reference into it.
    const Cas& cas;
    // These are counts and not flags, so that a second read of the same fact fails a test as
    // surely as a missing one.
    int scriptRegarde = 0, listeLue = 0, strategieLue = 0;
    std::vector<std::string> typesLus = {};

    // A script exists as soon as its size is known, even when that size is 0. The other script
    // always exists, so an entry naming it resolves like a real file and fails to match by
    // comparison, not because nothing is there.
    bool EstFichier(std::wstring_view p) const {
        return (cas.taille && Maj(p) == Maj(cas.texte)) ||
               Maj(p) == Maj(L"C:\\Mes Scripts\\autre.vbs");
    }
    // Sets the facts that the tables need. Those for pins, named policy values, plain text matches
    // and folder rights keep their defaults here, and the tests about them assign their own before
    // deciding.
    FaitsDemarrage Faits() {
        FaitsDemarrage f;
        f.liste = cas.liste;
        f.tailleScript = [this](const std::wstring&) {
            ++scriptRegarde;
            return cas.taille;
        };
        // The list is built anew at each call from the row's entries, through ListeDe, so the
        // matching works on a real list and only the file behind it is invented.
        f.entrees = [this]() -> std::optional<ListeLue> {
            ++listeLue;
            if (!cas.entrees) return std::nullopt;
            return ListeDe(*cas.entrees);
        };
        // The answer is the same whatever type is asked for. The name is recorded instead, which
        // is how a row checks that a .shs asks for DocShortcut.
        f.commandeOuverte = [this](std::string_view type) {
            typesLus.emplace_back(type);
            return cas.commande;
        };
        f.strategie = [this]() -> const Strategie& {
            ++strategieLue;
            return cas.strategie;
        };
        f.systemRoot = L"C:\\WINDOWS";
        f.wow64 = cas.wow64;
        // Only the Sysnative host can be found this way, and only when the row says so; the 32-bit
        // row sets it too, to show that it is then ignored.
        f.existe = [this](const std::wstring& p) { return cas.sysnative && p == kHote64; };
        // An empty string means that the name could not be resolved, as for a path that is no file
        // in this system.
        f.outils.nomCourt = [this](std::wstring_view p) {
            return EstFichier(p) ? Maj(p) : std::wstring();
        };
        f.outils.nomLong = [this](std::wstring_view p) {
            return EstFichier(p) ? std::wstring(p) : std::wstring();
        };
        f.outils.majuscules = Maj;
        // The identity comes from the upper-cased path, so two spellings that differ only in case
        // are one file, while the script and its neighbour differ. A path that does not exist has
        // no identity.
        f.outils.identite = [this](std::wstring_view p) -> std::optional<IdentiteFichier> {
            if (!EstFichier(p)) return std::nullopt;
            return IdentiteFichier{1, std::hash<std::wstring>{}(Maj(p))};
        };
        return f;
    }
};

// Starts with a space of its own. The rows whose command comes from the registry put one more
// space in front, while the fixed host line has just this one. It is defined above the tables
// because they copy it while they are initialised, in the order of the file.
const std::wstring kLigneScript = L" \"C:\\Mes Scripts\\sauve tout.vbs\"";

// The designators follow the declaration order of Cas, as C++ requires. In the row "not listed",
// for instance, the script's 120 bytes are looked at once and the list is read once; neither the
// neighbour nor the bare folder name, which has no \* at its end, allows the script, so it is
// blocked and no type is looked up.
const Cas kCas[] = {
    {.nom = "first run with a script: the script is not looked at",
     .liste = EtatListe::Absente,
     .geste = Geste::PremierLancement,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = "",
     .strategieLue = true},
    {.nom = "first run without argument",
     .texte = L"",
     .liste = EtatListe::Absente,
     .geste = Geste::PremierLancement,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "no argument",
     .texte = L"",
     .geste = Geste::Reglages,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "a directory in the list's place is no first run",
     .texte = L"",
     .liste = EtatListe::Occupee,
     .geste = Geste::Reglages,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "a directory in the list's place blocks everything",
     .liste = EtatListe::Occupee,
     .entrees = std::nullopt,
     .geste = Geste::Bloquer,
     .typeLu = "",
     .motif = MotifBlocage::ListeIllisible},
    {.nom = "one character names no script",
     .texte = L"x",
     .geste = Geste::Fin,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "no such file, or a directory: the list is not read",
     .taille = std::nullopt,
     .geste = Geste::Fin,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "an empty script is never run",
     .taille = 0,
     .geste = Geste::Fin,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "an unreadable list allows nothing",
     .entrees = std::nullopt,
     .geste = Geste::Bloquer,
     .typeLu = "",
     .motif = MotifBlocage::ListeIllisible},
    {.nom = "an empty list allows nothing",
     .entrees = std::vector<std::wstring>{},
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "not listed: the registry is not read",
     .entrees = std::vector<std::wstring>{L"C:\\Mes Scripts\\autre.vbs", L"C:\\Mes Scripts"},
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "listed, the usual open command", .ligne = L" " + kLigneScript},
    {.nom = "listed in another case",
     .entrees = std::vector<std::wstring>{Maj(kScript)},
     .ligne = L" " + kLigneScript},
    {.nom = "listed, no expandable command: the fixed host line",
     .commande = CommandeOuverte{false, L""},
     .ligne = kLigneScript},
    {.nom = "listed, the type's key cannot be opened: recorded",
     .commande = std::nullopt,
     .geste = Geste::SansCommande,
     .pourquoi = "HKEY_CLASSES_ROOT\\VBSFile\\Shell\\Open\\Command introuvable"},
    {.nom = "listed, the command could not be read: recorded",
     .commande = CommandeOuverte{true, L""},
     .geste = Geste::SansCommande,
     .pourquoi = "HKEY_CLASSES_ROOT\\VBSFile\\Shell\\Open\\Command inutilisable"},
    {.nom = "listed, a command without backslash: recorded",
     .commande = CommandeOuverte{true, L"wscript.exe \"%1\""},
     .geste = Geste::SansCommande,
     .pourquoi = "HKEY_CLASSES_ROOT\\VBSFile\\Shell\\Open\\Command inutilisable"},
    {.nom = "listed, the command names another host",
     .commande = CommandeOuverte{true, L"%SystemRoot%\\System32\\CScript.exe //nologo \"%1\""},
     .application = L"C:\\WINDOWS\\System32\\CScript.exe",
     .ligne = L" //nologo " + kLigneScript},
    {.nom = "listed, not one of the eight types: the registry is not read",
     .texte = L"C:\\Mes Scripts\\lisez.txt",
     .entrees = std::vector<std::wstring>{L"C:\\Mes Scripts\\lisez.txt"},
     .geste = Geste::SansCommande,
     .typeLu = "",
     .pourquoi = "pas un des huit types de scripts"},
    {.nom = "an entry the list's code page could not read names nothing",
     .entrees = std::vector<std::wstring>{L""},
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "a .shs runs through DocShortcut's command",
     .texte = L"C:\\Mes Scripts\\raccourci.SHS",
     .entrees = std::vector<std::wstring>{L"C:\\Mes Scripts\\raccourci.SHS"},
     .ligne = L"  \"C:\\Mes Scripts\\raccourci.SHS\"",
     .typeLu = "DocShortcut"},
    {.nom = "64-bit: the host the system would run, through Sysnative",
     .wow64 = true,
     .sysnative = true,
     .application = kHote64,
     .ligne = L" " + kLigneScript},
    {.nom = "64-bit without a Sysnative host: System32's",
     .wow64 = true,
     .ligne = L" " + kLigneScript},
    {.nom = "32-bit: System32's, whatever Sysnative holds",
     .sysnative = true,
     .ligne = L" " + kLigneScript},
};

// Every policy built here counts as present, even with no entries. The two switches are written
// only when asked for, so that otherwise the fields keep the state of a policy that does not
// mention them.
Strategie Politique(std::vector<std::wstring> entrees, bool ignorer = false, bool audit = false) {
    Strategie s;
    s.cle = true;
    s.listeBlanche = std::move(entrees);
    if (ignorer) s.ignorerListeLocale = true;
    if (audit) s.mode = ModeProtection::Audit;
    return s;
}

// One of the files that FauxSysteme always knows. Rows use it for an entry that is valid but names
// something else than the script.
const std::wstring kAutre = L"C:\\Mes Scripts\\autre.vbs";

// The machine's policy: its entries add to the file's, IgnorerListeLocale
// takes the file's away, audit mode runs what would be blocked.
const Cas kCasStrategie[] = {
    {.nom = "a policy entry allows with an empty file",
     .entrees = std::vector<std::wstring>{},
     .ligne = L" " + kLigneScript,
     .strategie = Politique({kScript})},
    {.nom = "a policy entry means what a file line means (case)",
     .entrees = std::vector<std::wstring>{kAutre},
     .ligne = L" " + kLigneScript,
     .strategie = Politique({Maj(kScript)})},
    {.nom = "a policy entry allows with an unreadable file",
     .entrees = std::nullopt,
     .ligne = L" " + kLigneScript,
     .strategie = Politique({kScript})},
    {.nom = "the file still allows beside the policy's entries",
     .ligne = L" " + kLigneScript,
     .strategie = Politique({kAutre})},
    {.nom = "a policy naming another script blocks",
     .entrees = std::vector<std::wstring>{},
     .geste = Geste::Bloquer,
     .typeLu = "",
     .strategie = Politique({kAutre})},
    {.nom = "unreadable file, not in the policy: blocked as unreadable",
     .entrees = std::nullopt,
     .geste = Geste::Bloquer,
     .typeLu = "",
     .strategie = Politique({kAutre}),
     .motif = MotifBlocage::ListeIllisible},
    {.nom = "IgnorerListeLocale: a file entry no longer allows, the file is not read",
     .geste = Geste::Bloquer,
     .listeLue = false,
     .typeLu = "",
     .strategie = Politique({}, true),
     .strategieLue = true},
    {.nom = "IgnorerListeLocale: the policy's entry allows",
     .entrees = std::nullopt,
     .ligne = L" " + kLigneScript,
     .listeLue = false,
     .strategie = Politique({kScript}, true),
     .strategieLue = true},
    {.nom = "IgnorerListeLocale, no file: a script is decided, no first run",
     .liste = EtatListe::Absente,
     .entrees = std::nullopt,
     .ligne = L" " + kLigneScript,
     .listeLue = false,
     .strategie = Politique({kScript}, true),
     .strategieLue = true},
    {.nom = "IgnorerListeLocale, no file, unlisted: blocked as not listed",
     .liste = EtatListe::Absente,
     .entrees = std::nullopt,
     .geste = Geste::Bloquer,
     .listeLue = false,
     .typeLu = "",
     .strategie = Politique({kAutre}, true),
     .strategieLue = true},
    {.nom = "IgnorerListeLocale, no file, no argument: the first run",
     .texte = L"",
     .liste = EtatListe::Absente,
     .geste = Geste::PremierLancement,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = "",
     .strategie = Politique({kScript}, true),
     .strategieLue = false},
    {.nom = "IgnorerListeLocale, a directory in the list's place blocks nothing by itself",
     .liste = EtatListe::Occupee,
     .entrees = std::nullopt,
     .ligne = L" " + kLigneScript,
     .listeLue = false,
     .strategie = Politique({kScript}, true),
     .strategieLue = true},
    {.nom = "no file, a script, no policy: asked whether it decides alone, a first run",
     .liste = EtatListe::Absente,
     .geste = Geste::PremierLancement,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = "",
     .strategieLue = true},
    {.nom = "audit: an unlisted script runs by its type's open command",
     .entrees = std::vector<std::wstring>{kAutre},
     .ligne = L" " + kLigneScript,
     .strategie = Politique({}, false, true),
     .audit = true},
    {.nom = "audit: an unreadable list runs it, recorded as unreadable",
     .entrees = std::nullopt,
     .ligne = L" " + kLigneScript,
     .strategie = Politique({}, false, true),
     .audit = true,
     .motif = MotifBlocage::ListeIllisible},
    {.nom = "audit: a listed script is no audit",
     .ligne = L" " + kLigneScript,
     .strategie = Politique({}, false, true)},
    {.nom = "audit: unlisted and no open command: recorded both",
     .entrees = std::vector<std::wstring>{},
     .commande = std::nullopt,
     .geste = Geste::SansCommande,
     .pourquoi = "HKEY_CLASSES_ROOT\\VBSFile\\Shell\\Open\\Command introuvable",
     .strategie = Politique({}, false, true),
     .audit = true},
    {.nom = "audit: an empty script is never run",
     .taille = 0,
     .geste = Geste::Fin,
     .listeLue = false,
     .typeLu = "",
     .strategie = Politique({}, false, true)},
    {.nom = "audit with IgnorerListeLocale: a file entry is unlisted",
     .ligne = L" " + kLigneScript,
     .listeLue = false,
     .strategie = Politique({}, true, true),
     .audit = true,
     .strategieLue = true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Cas.
// Without it a failure would show the row as raw bytes instead of its name.
void PrintTo(const Cas& c, std::ostream* os) {
    *os << c.nom;
}

// Only the parameterised test uses this class. The plain tests below share its name but derive
// from testing::Test; they do not clash because the parameterised ones are registered under the
// prefixes Branches and Strategie.
class DecisionDemarrage : public testing::TestWithParam<Cas> {};

TEST_P(DecisionDemarrage, UneLigneParBranche) {
    const Cas& c = GetParam();
    FauxSysteme systeme{c};
    const Action a = DeciderDemarrage(c.texte, systeme.Faits());
    EXPECT_EQ(a.geste, c.geste);
    EXPECT_EQ(a.pourquoi, c.pourquoi);
    // The launch is compared only when one is expected; for other actions the row's application is
    // just the default and means nothing.
    if (c.geste == Geste::Lancer) {
        EXPECT_EQ(a.lancement.application, c.application);
        // The whole line is checked, not only its end: the application in quotes, then the row's
        // text. The CScript row thus expects the quoted CScript.exe path, then //nologo, two
        // spaces and the quoted script.
        EXPECT_EQ(a.lancement.ligne, L'"' + c.application + L'"' + c.ligne);
    }
    EXPECT_EQ(systeme.scriptRegarde, c.scriptRegarde ? 1 : 0) << "script looked at";
    EXPECT_EQ(systeme.listeLue, c.listeLue ? 1 : 0) << "list read";
    // An empty type means that the registry must not be asked at all. Comparing whole vectors also
    // catches a second lookup or one under another type.
    const std::vector<std::string> typesLus =
        c.typeLu.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.typeLu};
    EXPECT_EQ(systeme.typesLus, typesLus) << "registry read";
    EXPECT_EQ(a.audit, c.audit);
    // A motive has a meaning only for a script that is blocked, or that would have been without
    // audit mode, so other rows are not held to one.
    if (c.geste == Geste::Bloquer || c.audit) {
        EXPECT_EQ(a.motif, c.motif);
    }
    // Once at most, and only for a script's decision (or a first run the
    // policy may turn into one).
    EXPECT_EQ(systeme.strategieLue, c.strategieLue.value_or(c.listeLue) ? 1 : 0) << "policy read";
}

INSTANTIATE_TEST_SUITE_P(Branches, DecisionDemarrage, testing::ValuesIn(kCas),
                         [](const testing::TestParamInfo<Cas>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // row's index is used and its readable name is left to PrintTo.
                             // Inserting a row shifts the names of those after it.
                             return "Cas" + std::to_string(i.index);
                         });

// The file's own text of the script allows without the list being built,
// once the file opens; otherwise, or when the policy takes the file's
// entries away, the whole list decides as before.
TEST(DecisionDemarrage, TexteEnClairSansLaListe) {
    // The last two fields are exact counts: how often the whole list was built, and how often the
    // file's text was asked about the script.
    struct Ligne {
        const char* nom;
        std::wstring texte;
        bool ouvert;
        bool ignorerLocale;
        Geste geste;
        int listesLues;
        int enClairDemandes;
    };
    const Ligne lignes[] = {
        {"listed as given, opens", kScript, true, false, Geste::Lancer, 0, 1},
        {"listed as given, does not open", kScript, false, false, Geste::Bloquer, 1, 1},
        {"a stream's name is not enough", L"C:\\Mes Scripts\\a.vbs:x", true, false, Geste::Bloquer,
         1, 0},
        {"the policy ignores the file", kScript, true, true, Geste::Bloquer, 0, 0},
    };
    // Whether it opens is asked as such when the system says it, else read
    // from its identity; the one not asked says the opposite.
    for (const bool parOuverture : {false, true})
        for (const Ligne& l : lignes) {
            SCOPED_TRACE(parOuverture ? "open asked" : "identity asked");
            // The list is left empty on purpose. Once the whole list decides, the script is
            // blocked, so a launch can only come from the plain text match.
            Cas cas{.nom = l.nom, .texte = l.texte, .entrees = std::vector<std::wstring>{}};
            cas.strategie.cle = true;
            cas.strategie.ignorerListeLocale = l.ignorerLocale;
            FauxSysteme systeme{cas};
            FaitsDemarrage f = systeme.Faits();
            int demandes = 0;
            // Says yes for the script in each row. The stream row still expects no question at
            // all, which shows that such a name is turned away before the text is searched.
            f.nommeEnClair = [&](const std::wstring& s) {
                ++demandes;
                return s == l.texte;
            };
            if (parOuverture) {
                f.ouvrable = [&](const std::wstring& s) { return s == l.texte && l.ouvert; };
                // The script opens but has no identity, so a launch here proves that the answer to
                // the open is the one used. For a script that does not open, the fake's identity
                // stays and would say that the file is there.
                if (l.ouvert) f.outils.identite = [](std::wstring_view) { return std::nullopt; };
            } else if (!l.ouvert) {
                // With no way to ask for the open itself, a missing identity is what says that the
                // script does not open. The text is then asked once, the list is built once, and
                // being empty it blocks.
                f.outils.identite = [](std::wstring_view) { return std::nullopt; };
            }
            const Action a = DeciderDemarrage(l.texte, f);
            EXPECT_EQ(a.geste, l.geste) << l.nom;
            EXPECT_EQ(systeme.listeLue, l.listesLues) << l.nom;
            EXPECT_EQ(demandes, l.enClairDemandes) << l.nom;
            if (l.geste == Geste::Lancer)
                EXPECT_EQ(a.lancement.ligne,
                          L'"' + std::wstring(kHote32) + L'"' + L" " + kLigneScript);
        }
}

// A folder rule the rights check refuses blocks, and the block carries why;
// a safe one launches.
TEST(DecisionDemarrage, RegleDeDossierRefuseeDitPourquoi) {
    // The entry and the script are the same both times; only the opinion on the folder's rights
    // changes, so the two outcomes can have no other cause.
    for (const bool sur : {true, false}) {
        Cas cas{.nom = "rule", .entrees = std::vector<std::wstring>{L"C:\\Mes Scripts\\*"}};
        FauxSysteme systeme{cas};
        FaitsDemarrage f = systeme.Faits();
        // Only the folder is used, to build the refusal's text. It arrives with its trailing
        // backslash, as the expected message shows.
        f.outils.regleDossier = [sur](std::wstring_view dossier, std::wstring_view,
                                      std::wstring_view) {
            return AvisRegleDossier{true, sur,
                                    sur ? L""
                                        : L"règle de dossier refusée : " + std::wstring(dossier) +
                                              L" modifiable par Utilisateurs"};
        };
        const Action a = DeciderDemarrage(cas.texte, f);
        EXPECT_EQ(a.geste, sur ? Geste::Lancer : Geste::Bloquer);
        // The callback gives its reason in wide characters and the action holds a narrow string,
        // so this also checks the conversion, accents included. A launch carries no reason.
        EXPECT_EQ(
            a.pourquoi,
            sur ? "" : "règle de dossier refusée : C:\\Mes Scripts\\ modifiable par Utilisateurs");
    }
}

INSTANTIATE_TEST_SUITE_P(Strategie, DecisionDemarrage, testing::ValuesIn(kCasStrategie),
                         [](const testing::TestParamInfo<Cas>& i) {
                             return "Cas" + std::to_string(i.index);
                         });

// A switch's path goes to the list as it is, or not at all: a name its code
// page cannot hold is never stored as some other name.
TEST(DecisionDemarrage, InterrupteurDontLeCheminSortDeLaPageDeCode) {
    Cas cas{.nom = "switch"};
    FauxSysteme systeme{cas};
    FaitsDemarrage f = systeme.Faits();
    // Latin-1 here: é is E9, and nothing else outside ASCII.
    f.versPageListe = [](std::wstring_view t) -> std::optional<std::string> {
        std::string s;
        for (const wchar_t c : t) {
            // One character that does not fit refuses the whole path. Replacing or dropping it
            // would give the name of another file.
            if (c > 0xFF) return std::nullopt;
            s += static_cast<char>(c);
        }
        return s;
    };
    const Action e = DeciderDemarrage(L"/ajouter \"C:\\s\\\u00E9t\u00E9.vbs\"", f);
    EXPECT_EQ(e.geste, Geste::Interrupteur);
    EXPECT_EQ(e.interrupteur.quoi, Interrupteur::Ajouter);
    // The two accented letters have become the single bytes E9, and the quotes around the path are
    // gone.
    EXPECT_EQ(e.interrupteur.chemin, "C:\\s\\\xE9t\xE9.vbs");
    // The first path is Cyrillic. The second starts its file name with a full-width g, which a
    // best-fit conversion could turn into a plain g, and the list would then name good.vbs, a
    // different file. Adding and removing are both covered.
    for (const wchar_t* texte :
         {L"/ajouter \"C:\\s\\\u0434\u043E\u043C.vbs\"", L"/retirer \"C:\\s\\\uFF47ood.vbs\""}) {
        const Action a = DeciderDemarrage(texte, f);
        EXPECT_EQ(a.geste, Geste::Interrupteur);
        EXPECT_EQ(a.interrupteur.quoi, Interrupteur::Invalide);
        EXPECT_EQ(a.interrupteur.chemin, "");
    }
    // Covers the three calls together: a switch is decided without looking at a script or reading
    // the list, whether its path is valid or not.
    EXPECT_EQ(systeme.scriptRegarde + systeme.listeLue, 0);
}

// A pinned entry allows its script only with the pinned content, and its
// host is then given the copy of what was hashed; a plain rule allows
// whatever the file holds, and the host reads the file itself.
TEST(DecisionDemarrage, EntreesEpinglees) {
    // A SHA-256 written in hexadecimal has 64 digits. These two are well formed and differ, which
    // is all that the comparison needs.
    const std::string a(64, 'a'), b(64, 'b');
    struct CasEpingle {
        const char* nom;
        // Plain rules and pins are given apart, so a row can list the same script both ways. The
        // plain rule then wins: the script is launched although its content differs from the pin,
        // and it is never hashed.
        std::vector<std::wstring> chemins;  // plain rules
        std::vector<EntreeEpinglee> epinglees;
        std::string trouvee;  // the script's hash, "" when it cannot be read
        Geste geste;
        bool copie;  // the host is given the verified copy
        bool hashe;  // the script was hashed
        std::string pourquoi;
    };
    // In "content changed" the pin holds a and the script hashes to b: it is blocked, hashed but
    // not copied, and the reason quotes both values. In "second pin matches" the first pin fails
    // on the same hash and the next one allows, so a script may have several accepted contents.
    const CasEpingle cas[] = {
        {"pin matches", {}, {{kScript, a}}, a, Geste::Lancer, true, true, ""},
        {"pin of another case matches", {}, {{Maj(kScript), a}}, a, Geste::Lancer, true, true, ""},
        {"content changed",
         {},
         {{kScript, a}},
         b,
         Geste::Bloquer,
         false,
         true,
         "SHA-256 épinglé " + a + ", trouvé " + b},
        {"unreadable or too big",
         {},
         {{kScript, a}},
         "",
         Geste::Bloquer,
         false,
         true,
         "SHA-256 épinglé " + a + ", trouvé aucun (illisible ou plus de 64 Mio)"},
        {"second pin matches", {}, {{kScript, a}, {kScript, b}}, b, Geste::Lancer, true, true, ""},
        {"pin of another script",
         {},
         {{L"C:\\Mes Scripts\\autre.vbs", a}},
         a,
         Geste::Bloquer,
         false,
         false,
         ""},
        {"plain rule first, never hashed",
         {kScript},
         {{kScript, a}},
         b,
         Geste::Lancer,
         false,
         false,
         ""},
        {"nothing listed", {}, {}, a, Geste::Bloquer, false, false, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Cas base{.nom = c.nom, .entrees = c.chemins};
        FauxSysteme systeme{base};
        FaitsDemarrage f = systeme.Faits();
        f.epinglees = [&] { return c.epinglees; };
        int hashe = 0, copies = 0;
        // The copy is legitimate only after the hash, since it must hold the very content that was
        // compared. The order is checked inside the callback because the counters read at the end
        // could not show it.
        f.copieVerifiee = [&](const std::wstring& chemin) -> std::optional<std::wstring> {
            ++copies;
            EXPECT_EQ(chemin, kScript);
            EXPECT_GT(hashe, 0) << "copied before it was hashed";
            // A folder other than the script's, so that the launch line tells which of the two
            // files the host is given.
            return L"C:\\Temp\\VELDORIN\\1\\sauve tout.vbs";
        };
        // An empty hash stands for a script that could not be read or is too big. It matches no
        // pin, so the script is blocked.
        f.empreinteTenue = [&](const std::wstring& chemin) {
            ++hashe;
            EXPECT_EQ(chemin, kScript);
            return c.trouvee;
        };
        const Action action = DeciderDemarrage(kScript, f);
        EXPECT_EQ(action.geste, c.geste);
        EXPECT_EQ(copies > 0, c.copie);
        EXPECT_EQ(hashe > 0, c.hashe);
        EXPECT_EQ(action.pourquoi, c.pourquoi);
        if (c.geste == Geste::Lancer) {
            // With a matching pin the host gets the copy's path, because the script itself could
            // change between the hash and the launch. Under a plain rule it gets the path as it
            // was asked for.
            EXPECT_EQ(action.lancement.ligne,
                      L"\"" + std::wstring(kHote32) + L"\" " +
                          (c.copie ? L" \"C:\\Temp\\VELDORIN\\1\\sauve tout.vbs\"" : kLigneScript));
        }
    }
}

// The policy's values mean lines of the file, pins included; the values
// named as the script are asked first, and allow only by their data, else
// the whole list decides.
TEST(DecisionDemarrage, StrategieEpingleeEtValeursNommees) {
    const std::string a(64, 'a'), b(64, 'b');
    // A policy value is text, so the pin is written as a line of the file would be: the quoted
    // path, then sha256= and the 64 digits.
    const std::wstring pinA =
        L"\"" + std::wstring(kScript) + L"\" sha256=" + std::wstring(64, L'a');
    const std::wstring quote = L"\"" + std::wstring(kScript) + L"\"";
    struct CasPolitique {
        const char* nom;
        std::vector<std::wstring> fichier;  // the file's plain rules
        std::vector<std::wstring> liste;    // every ListeBlanche value's data
        // Kept apart from the full list, and nothing makes the two agree. A row can thus leave the
        // full list empty and show that a named value allows by itself.
        std::vector<std::pair<std::wstring, std::wstring>> nommees;  // name, data
        bool cle, ignorer, audit;
        Geste geste;
        bool copie;     // the host is given the verified copy
        bool listeLue;  // the whole ListeBlanche was read
        bool sondee;    // the named values were asked
        MotifBlocage motif;
        std::string pourquoi;
    };
    const std::string change = "SHA-256 épinglé " + a + ", trouvé " + b;
    // In the IgnorerListeLocale row the file lists the script plainly, yet the verified copy is
    // expected: had the file's rule been used, there would be no copy. In the row where a name
    // alone does not allow, the value bears the script's name but its data names another file, so
    // the full list is read next and the script is blocked.
    const CasPolitique cas[] = {
        {"policy pin matches",
         {},
         {pinA},
         {},
         true,
         false,
         false,
         Geste::Lancer,
         true,
         true,
         true,
         MotifBlocage::NonListe,
         ""},
        {"policy pin, content changed",
         {},
         {pinA},
         {},
         true,
         false,
         false,
         Geste::Bloquer,
         false,
         true,
         true,
         MotifBlocage::ContenuModifie,
         change},
        {"policy pin, content changed, audit",
         {},
         {pinA},
         {},
         true,
         false,
         true,
         Geste::Lancer,
         false,
         true,
         true,
         MotifBlocage::ContenuModifie,
         change},
        {"policy pin alone counts with IgnorerListeLocale",
         {kScript},
         {pinA},
         {},
         true,
         true,
         false,
         Geste::Lancer,
         true,
         true,
         true,
         MotifBlocage::NonListe,
         ""},
        {"the file allows: the policy's list is never asked",
         {kScript},
         {L"C:\\x.vbs"},
         {},
         true,
         false,
         false,
         Geste::Lancer,
         false,
         false,
         false,
         MotifBlocage::NonListe,
         ""},
        {"a value named as the script allows by its data",
         {},
         {},
         {{quote, quote}},
         true,
         false,
         false,
         Geste::Lancer,
         false,
         false,
         true,
         MotifBlocage::NonListe,
         ""},
        {"a value named by the long form, bare",
         {},
         {},
         {{kScript, kScript}},
         true,
         false,
         false,
         Geste::Lancer,
         false,
         false,
         true,
         MotifBlocage::NonListe,
         ""},
        {"a named value's pin allows with the pinned content",
         {},
         {},
         {{quote, pinA}},
         true,
         false,
         false,
         Geste::Lancer,
         true,
         false,
         true,
         MotifBlocage::NonListe,
         ""},
        {"a name alone never allows: its data names another script",
         {},
         {L"C:\\Mes Scripts\\autre.vbs"},
         {{quote, L"C:\\Mes Scripts\\autre.vbs"}},
         true,
         false,
         false,
         Geste::Bloquer,
         false,
         true,
         true,
         MotifBlocage::NonListe,
         ""},
        {"numbered values still allow",
         {},
         {L"C:\\x.vbs", quote},
         {},
         true,
         false,
         false,
         Geste::Lancer,
         false,
         true,
         true,
         MotifBlocage::NonListe,
         ""},
        {"no policy key: nothing is asked of it",
         {},
         {},
         {},
         false,
         false,
         false,
         Geste::Bloquer,
         false,
         true,
         false,
         MotifBlocage::NonListe,
         ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Cas base{.nom = c.nom, .entrees = c.fichier};
        base.strategie.cle = c.cle;
        if (c.ignorer) base.strategie.ignorerListeLocale = true;
        if (c.audit) base.strategie.mode = ModeProtection::Audit;
        FauxSysteme systeme{base};
        FaitsDemarrage f = systeme.Faits();
        int listeLue = 0, sondee = 0, copies = 0;
        // Returns a reference, which stays valid because the table lives until the test ends.
        f.listeStrategie = [&]() -> const std::vector<std::wstring>& {
            ++listeLue;
            return c.liste;
        };
        // Receives the names under which the script may be stored, quoted or bare, and returns the
        // data of the values that bear one of them. Case is ignored, as it is for value names in
        // the Windows registry. An empty answer leaves the decision to the full list.
        f.entreesNommees = [&](const std::vector<std::wstring>& noms) {
            ++sondee;
            std::vector<std::wstring> donnees;
            for (const auto& [nom, donnee] : c.nommees)
                for (const auto& n : noms)
                    if (Maj(n) == Maj(nom)) donnees.push_back(donnee);
            return donnees;
        };
        f.copieVerifiee = [&](const std::wstring&) -> std::optional<std::wstring> {
            ++copies;
            return L"C:\\Temp\\VELDORIN\\1\\sauve tout.vbs";
        };
        // This flag hides the string of the same name above. The rows that expect a reason are
        // those whose content has changed, so for them the script hashes to b while the pin holds
        // a; in the other rows the hash matches.
        const bool change = std::string(c.pourquoi).empty() ? false : true;
        f.empreinteTenue = [&](const std::wstring&) { return change ? b : a; };
        const Action action = DeciderDemarrage(kScript, f);
        EXPECT_EQ(action.geste, c.geste);
        // In the audit row the script is launched although its content does not match its pin, and
        // no copy is made: the host reads the script itself.
        EXPECT_EQ(copies > 0, c.copie);
        EXPECT_EQ(listeLue > 0, c.listeLue);
        EXPECT_EQ(sondee > 0, c.sondee);
        EXPECT_EQ(action.audit, c.audit);
        // A launch outside audit mode is not held to a motive or a reason. For an audited one both
        // must be those that the block would have carried.
        if (c.geste == Geste::Bloquer || c.audit) {
            EXPECT_EQ(action.motif, c.motif);
            EXPECT_EQ(action.pourquoi, c.pourquoi);
        }
    }
}

}  // namespace
}  // namespace veldorin
