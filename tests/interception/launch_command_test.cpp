#include "interception/launch_command.h"

#include <gtest/gtest.h>

#include "system/script_types.h"

namespace veldorin {
namespace {

TEST(LigneDepuisCommande, ReconstruitSousSystemRoot) {
    struct Cas {
        const char* commande;
        std::optional<std::string> ligne;
    } const cas[] = {
        {"%SystemRoot%\\System32\\WScript.exe \"%1\" %*", "C:\\WINDOWS\\System32\\WScript.exe  "},
        {"\"%SystemRoot%\\System32\\WScript.exe\" \"%1\" %*",
         "C:\\WINDOWS\\System32\\WScript.exe "},
        {"C:\\Windows\\System32\\WScript.exe \"%1\"",
         "C:\\WINDOWS\\Windows\\System32\\WScript.exe  "},
        {"%windir%\\System32\\CScript.exe //nologo \"%1\"",
         "C:\\WINDOWS\\System32\\CScript.exe //nologo  "},
        {"a\\x\"", "C:\\WINDOWS\\x "},
        {"\\x\"", std::nullopt},  // a backslash in first place does not count
        {"", std::nullopt},
        {"\\", std::nullopt},                  // the backslash must come after the first character
        {"WScript.exe \"%1\"", std::nullopt},  // no backslash
        {"%SystemRoot%\\System32\\WScript.exe", std::nullopt},  // no double quote
    };
    for (const auto& c : cas)
        EXPECT_EQ(LigneDepuisCommande(c.commande, "C:\\WINDOWS"), c.ligne) << c.commande;
}

TEST(CommandeHote, ProgrammeEntreGuillemetsEtScriptEntreGuillemets) {
    struct Cas {
        const char* ligneHote;
        const char* application;
        const char* ligne;
    } const cas[] = {
        {"C:\\WINDOWS\\System32\\WScript.exe  ", "C:\\WINDOWS\\System32\\WScript.exe",
         "\"C:\\WINDOWS\\System32\\WScript.exe\"  \"C:\\Mes Scripts\\a.vbs\""},
        {"C:\\WINDOWS\\System32\\CScript.EXE //nologo  ", "C:\\WINDOWS\\System32\\CScript.EXE",
         "\"C:\\WINDOWS\\System32\\CScript.EXE\" //nologo  \"C:\\Mes Scripts\\a.vbs\""},
        {"C:\\Mon Windows\\System32\\WScript.exe ", "C:\\Mon Windows\\System32\\WScript.exe",
         "\"C:\\Mon Windows\\System32\\WScript.exe\" \"C:\\Mes Scripts\\a.vbs\""},
        {"C:\\WINDOWS\\x.exet\\h  ", "C:\\WINDOWS\\x.exet\\h",
         "\"C:\\WINDOWS\\x.exet\\h\"  \"C:\\Mes Scripts\\a.vbs\""},
    };
    for (const auto& c : cas) {
        const Lancement l = CommandeHote(c.ligneHote, "C:\\Mes Scripts\\a.vbs");
        EXPECT_EQ(l.application, c.application);
        EXPECT_EQ(l.ligne, c.ligne);
    }
}

TEST(CommandeHote, HoteFixe) {
    const Lancement l = CommandeHote(LigneHoteFixe("C:\\WINDOWS"), "C:\\a.js");
    EXPECT_EQ(l.application, "C:\\WINDOWS\\System32\\WScript.exe");
    EXPECT_EQ(l.ligne, "\"C:\\WINDOWS\\System32\\WScript.exe\" \"C:\\a.js\"");
}

TEST(VersSysnative, SeulementLesProgrammesDeSystem32) {
    const Lancement hote = CommandeHote(LigneHoteFixe("C:\\WINDOWS"), "C:\\a b.vbs");
    const Lancement natif = VersSysnative(hote, "C:\\WINDOWS");
    EXPECT_EQ(natif.application, "C:\\WINDOWS\\Sysnative\\WScript.exe");
    EXPECT_EQ(natif.ligne, "\"C:\\WINDOWS\\Sysnative\\WScript.exe\" \"C:\\a b.vbs\"");
    const Lancement casse = VersSysnative(
        CommandeHote("c:\\windows\\system32\\cscript.exe //nologo ", "x.js"), "C:\\WINDOWS");
    EXPECT_EQ(casse.ligne, "\"C:\\WINDOWS\\Sysnative\\cscript.exe\" //nologo \"x.js\"");
    for (const char* ailleurs :
         {"C:\\WINDOWS\\WScript.exe ", "C:\\WINDOWS\\System32", "D:\\WINDOWS\\System32\\w.exe "}) {
        const Lancement l = CommandeHote(ailleurs, "s.vbs");
        const Lancement r = VersSysnative(l, "C:\\WINDOWS");
        EXPECT_EQ(r.application, l.application) << ailleurs;
        EXPECT_EQ(r.ligne, l.ligne) << ailleurs;
    }
}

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
            ASSERT_NE(t, nullptr) << c.chemin;
            EXPECT_EQ(t->nomRegistre, c.type) << c.chemin;
        }
    }
}

}  // namespace
}  // namespace veldorin
