/*
 * Checks, on literal strings, the steps that turn a script type's open command into what is run. A
 * registry command first becomes a host line under the given Windows directory, or nothing when it
 * has no usable form. That line, or the fixed host's, is then split into the program and a full
 * command line ending in the quoted script, and a System32 program can lastly be moved to
 * Sysnative. The choice of script type from a path is checked separately.
 */
#include "interception/launch_command.h"

#include <gtest/gtest.h>

#include "system/script_types.h"

namespace veldorin {
namespace {

// What precedes the first counted backslash gives way to the Windows directory, the text is cut at
// the next double quote, and one space is added. So a\x" keeps \x and gives C:\WINDOWS\x plus a
// space, while a space already before the quote leaves two.
TEST(LigneDepuisCommande, ReconstruitSousSystemRoot) {
    struct Cas {
        const wchar_t* commande;
        std::optional<std::wstring> ligne;
    } const cas[] = {
        {L"%SystemRoot%\\System32\\WScript.exe \"%1\" %*", L"C:\\WINDOWS\\System32\\WScript.exe  "},
        {L"\"%SystemRoot%\\System32\\WScript.exe\" \"%1\" %*",
         L"C:\\WINDOWS\\System32\\WScript.exe "},
        {L"C:\\Windows\\System32\\WScript.exe \"%1\"",
         L"C:\\WINDOWS\\Windows\\System32\\WScript.exe  "},
        {L"%windir%\\System32\\CScript.exe //nologo \"%1\"",
         L"C:\\WINDOWS\\System32\\CScript.exe //nologo  "},
        {L"a\\x\"", L"C:\\WINDOWS\\x "},
        {L"\\x\"", std::nullopt},  // a backslash in first place does not count
        {L"", std::nullopt},
        {L"\\", std::nullopt},                  // the backslash must come after the first character
        {L"WScript.exe \"%1\"", std::nullopt},  // no backslash
        {L"%SystemRoot%\\System32\\WScript.exe", std::nullopt},  // no double quote
    };
    // An expected nullopt matches only nullopt: an empty line would fail.
    for (const auto& c : cas)
        EXPECT_EQ(LigneDepuisCommande(c.commande, L"C:\\WINDOWS"), c.ligne)
            << testing::PrintToString(c.commande);
}

// Spaces in a folder name do not end the program, nor does .exe inside a longer name such as
// x.exet. Arguments and the spaces after the program are kept as they were, before the script.
TEST(CommandeHote, ProgrammeEntreGuillemetsEtScriptEntreGuillemets) {
    struct Cas {
        const wchar_t* ligneHote;
        const wchar_t* application;
        const wchar_t* ligne;
    } const cas[] = {
        {L"C:\\WINDOWS\\System32\\WScript.exe  ", L"C:\\WINDOWS\\System32\\WScript.exe",
         L"\"C:\\WINDOWS\\System32\\WScript.exe\"  \"C:\\Mes Scripts\\a.vbs\""},
        {L"C:\\WINDOWS\\System32\\CScript.EXE //nologo  ", L"C:\\WINDOWS\\System32\\CScript.EXE",
         L"\"C:\\WINDOWS\\System32\\CScript.EXE\" //nologo  \"C:\\Mes Scripts\\a.vbs\""},
        {L"C:\\Mon Windows\\System32\\WScript.exe ", L"C:\\Mon Windows\\System32\\WScript.exe",
         L"\"C:\\Mon Windows\\System32\\WScript.exe\" \"C:\\Mes Scripts\\a.vbs\""},
        {L"C:\\WINDOWS\\x.exet\\h  ", L"C:\\WINDOWS\\x.exet\\h",
         L"\"C:\\WINDOWS\\x.exet\\h\"  \"C:\\Mes Scripts\\a.vbs\""},
    };
    for (const auto& c : cas) {
        const Lancement l = CommandeHote(c.ligneHote, L"C:\\Mes Scripts\\a.vbs");
        EXPECT_EQ(l.application, c.application);
        EXPECT_EQ(l.ligne, c.ligne);
    }
}

TEST(CommandeHote, HoteFixe) {
    const Lancement l = CommandeHote(LigneHoteFixe(L"C:\\WINDOWS"), L"C:\\a.js");
    EXPECT_EQ(l.application, L"C:\\WINDOWS\\System32\\WScript.exe");
    EXPECT_EQ(l.ligne, L"\"C:\\WINDOWS\\System32\\WScript.exe\" \"C:\\a.js\"");
}

// On 64-bit Windows, a 32-bit process asking for System32 is redirected to SysWOW64; Sysnative
// reaches the real folder. Both fields must change together.
TEST(VersSysnative, SeulementLesProgrammesDeSystem32) {
    const Lancement hote = CommandeHote(LigneHoteFixe(L"C:\\WINDOWS"), L"C:\\a b.vbs");
    const Lancement natif = VersSysnative(hote, L"C:\\WINDOWS");
    EXPECT_EQ(natif.application, L"C:\\WINDOWS\\Sysnative\\WScript.exe");
    EXPECT_EQ(natif.ligne, L"\"C:\\WINDOWS\\Sysnative\\WScript.exe\" \"C:\\a b.vbs\"");
    // The folder is matched whatever its case and takes the spelling of the directory passed in;
    // the file name keeps its own.
    const Lancement casse = VersSysnative(
        CommandeHote(L"c:\\windows\\system32\\cscript.exe //nologo ", L"x.js"), L"C:\\WINDOWS");
    EXPECT_EQ(casse.ligne, L"\"C:\\WINDOWS\\Sysnative\\cscript.exe\" //nologo \"x.js\"");
    // Left alone: a program directly in the Windows directory, System32 with nothing under it, and
    // another drive.
    for (const wchar_t* ailleurs : {L"C:\\WINDOWS\\WScript.exe ", L"C:\\WINDOWS\\System32",
                                    L"D:\\WINDOWS\\System32\\w.exe "}) {
        const Lancement l = CommandeHote(ailleurs, L"s.vbs");
        const Lancement r = VersSysnative(l, L"C:\\WINDOWS");
        EXPECT_EQ(r.application, l.application) << testing::PrintToString(ailleurs);
        EXPECT_EQ(r.ligne, l.ligne) << testing::PrintToString(ailleurs);
    }
}

// Two-letter js needs its dot to fill three characters, so ajs fails, whereas xvbs passes without
// one. A trailing space shifts the window to "bs ", which matches nothing.
TEST(TypePourChemin, TroisDerniersCaracteres) {
    struct Cas {
        const char* chemin;
        const char* type;  // null: none
    } const cas[] = {
        {"C:\\a.js", "JSFile"},       {"C:\\A.JS", "JSFile"},
        {"C:\\a.jse", "JSEFile"},     {"C:\\A.JSE", "JSEFile"},
        {"C:\\a.vbs", "VBSFile"},     {"C:\\a.VbE", "VBEFile"},
        {"C:\\a.wsh", "WSHFile"},     {"C:\\a.wsf", "WSFFile"},
        {"C:\\a.shs", "DocShortcut"}, {"C:\\a.shb", "ShellScrap"},
        {"C:\\notes.txt", nullptr},   {"C:\\ajs", nullptr},
        {"C:\\a.vbs ", nullptr},      {"js", nullptr},
        {"C:\\xvbs", "VBSFile"},
    };
    for (const auto& c : cas) {
        const TypeScript* t = TypePourChemin(c.chemin);
        if (c.type == nullptr) {
            EXPECT_EQ(t, nullptr) << c.chemin;
        } else {
            // Ends the test on null, before the pointer is read below.
            ASSERT_NE(t, nullptr) << c.chemin;
            EXPECT_EQ(t->nomRegistre, c.type) << c.chemin;
        }
    }
}

}  // namespace
}  // namespace veldorin
