// The program under load: many scripts opened at once through the shell,
// each run or blocked once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

#include "interception/elements_splash.h"
#include "support/harness.h"
#include "support/parcours_win.h"

namespace veldorin::test {
namespace {

// Each run of these scripts adds one line to the marker, so that a script run
// twice shows.
std::string VbsQuiAjoute(const std::string& marqueur) {
    return "Set f = CreateObject(\"Scripting.FileSystemObject\").OpenTextFile(\"" + marqueur +
           "\", 8, True)\r\nf.WriteLine \"vbs\"\r\nf.Close\r\n";
}
std::string JsQuiAjoute(const std::string& marqueur) {
    std::string echappe;
    for (char c : marqueur) {
        if (c == '\\') echappe += '\\';
        echappe += c;
    }
    return "var f = new ActiveXObject(\"Scripting.FileSystemObject\").OpenTextFile(\"" + echappe +
           "\", 8, true);\r\nf.WriteLine(\"js\");\r\nf.Close();\r\n";
}

size_t LignesDe(const std::string& fichier) {
    std::string s;
    if (!LireFichier(fichier, s)) return 0;
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

class Charge : public testing::Test {
  protected:
    void SetUp() override {
        js_.Ecrire(REG_EXPAND_SZ, std::string(kCommandeWindows) + '\0');
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Mon Programme");
        DeleteFileA(inst_.liste.c_str());
        ASSERT_TRUE(PremierLancement(inst_));
        ASSERT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
    }
    EtatTypes types_;
    // As on Windows: this Wine registers no open command for JScript files.
    ValeurTemporaire js_{HKEY_CLASSES_ROOT, "JSFile\\Shell\\Open\\Command", ""};
    std::string dossier_;
    Installation inst_;
};

TEST_F(Charge, CinquanteScriptsOuvertsEnMemeTemps) {
    constexpr int kScripts = 50;
    std::vector<std::string> scripts, marqueurs;
    std::string liste;
    for (int i = 0; i < kScripts; ++i) {
        const bool js = i % 2 == 1;
        marqueurs.push_back(dossier_ + "\\marqueurs\\m" + std::to_string(i) + ".txt");
        scripts.push_back(dossier_ + "\\Mes Scripts\\script " + std::to_string(i) +
                          (js ? ".js" : ".vbs"));
        EcrireFichier(scripts.back(),
                      js ? JsQuiAjoute(marqueurs.back()) : VbsQuiAjoute(marqueurs.back()));
        if (i < kScripts / 2) liste += "\"" + scripts.back() + "\"\r\n";
    }
    CreateDirectoryA((dossier_ + "\\marqueurs").c_str(), nullptr);
    EcrireFichier(inst_.liste, liste);

    // Opened from several threads at once, listed and unlisted mixed.
    const DWORD debut = GetTickCount();
    std::vector<Processus> processus(kScripts);
    {
        std::vector<std::thread> fils;
        constexpr int kFils = 10;
        for (int f = 0; f < kFils; ++f)
            fils.emplace_back([&, f] {
                for (int i = f; i < kScripts; i += kFils) processus[i] = Ouvrir(scripts[i]);
            });
        for (auto& t : fils) t.join();
    }
    for (int i = 0; i < kScripts; ++i) ASSERT_TRUE(processus[i].handle) << scripts[i];

    // One minute for all of them, not for each.
    auto reste = [&] {
        return static_cast<DWORD>(
            std::max<long>(0, 60000 - static_cast<long>(GetTickCount() - debut)));
    };
    for (int i = 0; i < kScripts / 2; ++i) {
        EXPECT_EQ(AttendreFin(processus[i], reste()), 0u) << scripts[i];
        EXPECT_TRUE(AttendreFichier(marqueurs[i], reste())) << scripts[i];
    }
    const DWORD lances = GetTickCount() - debut;
    std::set<DWORD> banniere;
    for (int i = kScripts / 2; i < kScripts; ++i) {
        EXPECT_NE(AttendreFenetre(processus[i].pid, VELDORIN_CLASSE_SPLASH, reste()), nullptr)
            << scripts[i];
        EXPECT_EQ(AttendreFin(processus[i], 0), static_cast<DWORD>(STILL_ACTIVE)) << scripts[i];
        banniere.insert(processus[i].pid);
    }
    const DWORD bloques = GetTickCount() - debut;

    // Esc, as the user would press it, ends whichever banner is in front; the
    // next one then comes forward. A banner given the foreground takes the
    // keyboard focus a moment later, when its thread handles the activation:
    // the key waits for that, and is pressed again, as the user would, when
    // nothing closed.
    auto enVie = [&] {
        int n = 0;
        for (int i = kScripts / 2; i < kScripts; ++i)
            n += AttendreFin(processus[i], 0) == STILL_ACTIVE;
        return n;
    };
    const DWORD debutEchap = GetTickCount();
    int repetees = 0;
    for (int restants = enVie(); restants > 0;) {
        ASSERT_TRUE(Attendre(
            [&] {
                HWND devant = GetForegroundWindow();
                DWORD pid = 0;
                GUITHREADINFO fil{};
                fil.cbSize = sizeof fil;
                return GetGUIThreadInfo(GetWindowThreadProcessId(devant, &pid), &fil) &&
                       banniere.count(pid) == 1 && fil.hwndFocus == devant;
            },
            kDelai))
            << "no banner in front, " << restants << " left";
        bool ferme = false;
        for (DWORD essai = 0; !ferme && essai < kDelai; essai += 1000) {
            if (essai > 0) ++repetees;
            Touche(VK_ESCAPE);
            ferme = Attendre([&] { return enVie() < restants; }, 1000);
        }
        ASSERT_TRUE(ferme) << restants << " left";
        restants = enVie();
    }
    for (int i = kScripts / 2; i < kScripts; ++i)
        EXPECT_EQ(AttendreFin(processus[i], 0), 0u) << scripts[i];
    const DWORD echap = GetTickCount() - debutEchap;

    // Any script host still busy has had time to write by now.
    Sleep(kGrace);
    for (int i = 0; i < kScripts; ++i)
        EXPECT_EQ(LignesDe(marqueurs[i]), i < kScripts / 2 ? 1u : 0u) << scripts[i];
    std::string apres;
    ASSERT_TRUE(LireFichier(inst_.liste, apres));
    EXPECT_EQ(apres, liste);
    std::printf(
        "50 scripts : 25 lances en %lu ms, 25 bandeaux visibles en %lu ms, fermes par Echap en %lu "
        "ms "
        "(%d touches repetees)\n",
        static_cast<unsigned long>(lances), static_cast<unsigned long>(bloques),
        static_cast<unsigned long>(echap), repetees);
}

}  // namespace
}  // namespace veldorin::test
