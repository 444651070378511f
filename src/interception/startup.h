// What a start of the program does with its command line: decided from plain
// facts, then played by the Windows side. The costly facts come as functions,
// asked only when the decision comes to them: a script that is no file never
// reads the whitelist, a blocked one never reads the registry, and the
// machine's policy is read once, when a script's decision comes to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interception/interrupteurs.h"
#include "interception/launch_command.h"
#include "journal/utf8.h"
#include "policy/policy.h"
#include "system/chemins.h"
#include "whitelist/est_liste.h"

namespace veldorin {

enum class EtatListe {
    Absente,  // nothing at the whitelist's path: a first run
    Fichier,
    Occupee,  // something else is there (a directory): no first run, and nothing is listed
};

// A script type's stored open command.
struct CommandeOuverte {
    bool extensible = false;  // a REG_EXPAND_SZ value with bytes; else the fixed host line serves
    std::wstring texte;       // its text, "" when it could not be read
};

struct FaitsDemarrage {
    EtatListe liste = EtatListe::Fichier;
    // The size of the script when it is a file, nothing when it is not.
    std::function<std::optional<std::uint64_t>(const std::wstring& chemin)> tailleScript;
    // The whitelist's plain path rules read from its code page, nothing when
    // it cannot be read. An entry that is no text of that code page is "".
    std::function<std::optional<ListeLue>()> entrees;
    // Whether the whitelist file holds the script's own text, in its code
    // page, as a plain path rule, read from its bytes without building the
    // list; asked before `entrees`, which it never changes.
    std::function<bool(const std::wstring& script)> nommeEnClair = [](const auto&) {
        return false;
    };
    // Whether the script's file opens, all that a script named in clear
    // still needs; without it, whether its identity can be read.
    std::function<bool(const std::wstring& script)> ouvrable;
    // The whitelist's pinned entries, asked only after `entrees` and only when
    // no plain rule allows the script.
    std::function<std::vector<EntreeEpinglee>()> epinglees = [] {
        return std::vector<EntreeEpinglee>{};
    };
    // The script's SHA-256 in hex, read through a handle that shares reads
    // only, so that nobody writes to it meanwhile. "" when it cannot be read
    // whole or is over kTailleMaxEmpreinte.
    std::function<std::string(const std::wstring& chemin)> empreinteTenue = [](const auto&) {
        return std::string();
    };
    // The size of what empreinteTenue last hashed, nothing when unknown.
    std::function<std::optional<std::uint64_t>()> tailleHachee = [] {
        return std::optional<std::uint64_t>();
    };
    // The bytes just hashed, written to a new file that only this user and the
    // administrators can change (in the user's temporary folder), under the
    // script's name: what the host runs, so that the file that runs is the one
    // checked, whatever happens to the script's own file afterwards. Nothing
    // when it cannot be made.
    std::function<std::optional<std::wstring>(const std::wstring& chemin)> copieVerifiee =
        [](const auto&) { return std::optional<std::wstring>(); };
    // The open command of a type (its name under HKEY_CLASSES_ROOT), nothing
    // when its key cannot be opened.
    std::function<std::optional<CommandeOuverte>(std::string_view nomRegistre)> commandeOuverte;
    std::wstring systemRoot;
    bool wow64 = false;
    // Whether a program file is there (the 64-bit host under Sysnative).
    std::function<bool(const std::wstring& chemin)> existe;
    // The text in the whitelist's code page, where the switches' paths go;
    // nothing when that code page cannot hold it exactly. Here ASCII only.
    std::function<std::optional<std::string>(std::wstring_view texte)> versPageListe =
        [](std::wstring_view texte) -> std::optional<std::string> {
        std::string s;
        for (const wchar_t c : texte) {
            if (c > 0x7F) return std::nullopt;
            s += static_cast<char>(c);
        }
        return s;
    };
    OutilsFichier outils;
    // The machine's policy, read when a script is to be decided (its
    // IgnorerListeLocale can take away what the file allows).
    std::function<const Strategie&()> strategie = []() -> const Strategie& {
        static const Strategie aucune;
        return aucune;
    };
    // The policy's ListeBlanche entries (each a line's text), asked only when
    // the file did not allow the script; unset, those of `strategie`.
    std::function<const std::vector<std::wstring>&()> listeStrategie;
    // The entries of the ListeBlanche values named by one of these texts,
    // asked before the whole list: the templates name each value by its data.
    std::function<std::vector<std::wstring>(const std::vector<std::wstring>& noms)> entreesNommees;
};

enum class Geste {
    PremierLancement,  // create the whitelist, install the hooks, welcome the user
    Reglages,          // show the settings window
    Fin,               // end at once, showing nothing
    Bloquer,           // sound and banner for the script
    Lancer,            // start the script host, then end
    Interrupteur,      // play a switch with no window, and end with its exit code
    SansCommande,      // a listed script with no open command to run it by: record it, then end
};

// Why an unlisted script is stopped, or would have been in audit mode.
enum class MotifBlocage {
    NonListe,
    ListeIllisible,  // the list file was needed and could not be read
    ContenuModifie,  // a pinned entry names the script, whose content is another
};

struct Action {
    Geste geste = Geste::Fin;
    Lancement lancement;                // for Lancer
    CommandeInterrupteur interrupteur;  // for Interrupteur
    // In French: for SansCommande what was missing, for Bloquer (and an
    // audit) the refused folder rule's reason or the changed content's
    // hashes ("" for a script no entry names).
    TexteUtf8 pourquoi;
    MotifBlocage motif = MotifBlocage::NonListe;  // for Bloquer, and for an audit
    // What the decision read of the script, which its record need not ask
    // again: its long form ("" when not read) and, for a pinned script, the
    // SHA-256 and size of the content checked ("" and nothing otherwise).
    std::wstring cheminLong{};
    std::string empreinte{};
    std::optional<std::uint64_t> taille{};
    // Lancer or SansCommande of an unlisted script in audit mode: recorded as
    // "would have been blocked" (for `motif`), with no sound and no banner.
    bool audit = false;
};

// Why a pinned script is blocked, with the pin and the hash found ("" when
// the file could not be hashed).
TexteUtf8 TexteContenuModifie(std::string_view attendue, std::string_view trouvee);

// `texteCommande` is the whole command text as the shell gave it, the
// script's path when there is one.
Action DeciderDemarrage(std::wstring_view texteCommande, const FaitsDemarrage& faits);

}  // namespace veldorin
