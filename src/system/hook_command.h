#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

// The command of the Warn verb: the program's own path, quoted so that a
// "C:\Program.exe" can never stand in for a program kept under a folder with
// blanks, then %1 unquoted so the whole script path arrives as the command text.
std::string CommandeIntercepteur(std::string_view repertoire, std::string_view nomFichierExe);

// The value, beside the Warn verb, that keeps the type's default verb as it
// was before the installation.
inline constexpr char kValeurVerbeOrigine[] = "VerbeOrigine";

// The verbs a program may ask the shell for by name, which the installation
// also points at the program when the policy asks it (ProtegerOuvrir), and
// the values beside the Warn verb that keep their earlier commands, type and
// bytes as they were.
struct VerbeOuvrir {
    const char* verbe;
    const wchar_t* garde;
};
inline constexpr VerbeOuvrir kVerbesOuvrir[] = {{"Open", L"OuvrirOrigine"},
                                                {"Open2", L"Ouvrir2Origine"}};
// A kept command longer than this is no command the installation kept.
inline constexpr size_t kOctetsMaxCommandeGardee = 65536;

// The default verb an uninstall puts back, from the kept value (nothing: none
// kept, or not a string). Anyone able to write the key may have written it:
// only a plain verb name of at most kLongueurMaxVerbe letters, digits, '_' or
// '-' is put back. Anything else, and nothing kept (a hook of an older
// version, or a type that had no default verb: the shell then took Open),
// gives "Open".
inline constexpr size_t kLongueurMaxVerbe = 64;
std::string VerbeARemettre(const std::optional<std::string>& garde);
// Whether `verbe` may be kept as the earlier default verb: a verb name as
// above, never our own "Warn".
bool VerbeGardable(std::string_view verbe);

}  // namespace veldorin
