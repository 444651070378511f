// The eight script types the program takes over, in their fixed order.
#pragma once

#include <array>
#include <string_view>

namespace veldorin {

struct TypeScript {
    std::string_view extension;    // compared with the last three characters of a path
    std::string_view motif;        // file pattern of the picker
    std::string_view nomRegistre;  // key under HKEY_CLASSES_ROOT holding the shell verbs
};

inline constexpr std::array<TypeScript, 8> TypesScript{{
    {".js", "*.js", "JSFile"},
    {"jse", "*.jse", "JSEFile"},
    {"vbs", "*.vbs", "VBSFile"},
    {"vbe", "*.vbe", "VBEFile"},
    {"wsh", "*.wsh", "WSHFile"},
    {"wsf", "*.wsf", "WSFFile"},
    {"shs", "*.shs", "DocShortcut"},
    {"shb", "*.shb", "ShellScrap"},
}};

// The type whose extension equals the path's last three characters, case-blind
// (ASCII: extensions are ASCII), or null.
const TypeScript* TypePourChemin(std::string_view chemin);

}  // namespace veldorin
