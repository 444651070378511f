// Whole-process launch cost of veldorin.exe for an allowed script, against the
// bare launcher, for whitelists of growing length. It measures and prints; it
// never fails on a figure.
//   bench_launch.exe [--meme-nom] [--mesures N]
// --meme-nom gives every absent entry the script's own file name, so that no
// entry can be skipped on its name alone.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "banc.h"
#include "support/unix_win.h"
#include "system/sha256.h"

namespace {

using namespace banc;

constexpr int kEchauffement = 2;
constexpr DWORD kFinMax = 30000;   // a launcher still alive by then is stuck (blocked banner)
constexpr DWORD kHoteMax = 15000;  // a script host alive by then is left over
constexpr DWORD kRepos = 50;       // lets the wineserver settle between runs

// Where the entries are: the file, or the machine's policy (the file empty)
// with its values named as the templates have them written, or numbered as
// older templates and scripts wrote them.
enum class Source { Fichier, StrategieNommee, StrategieNumerotee };

struct Taille {
    int entrees;
    double cible;
    Source source = Source::Fichier;
    bool strategie() const { return source != Source::Fichier; }
};
// Without a policy key, then a 1,000-value ListeBlanche policy, within the
// target of a 1,000-entry file.
constexpr Taille kTailles[] = {{10, 1.1},
                               {1000, 1.1},
                               {10000, 1.1},
                               {1000, 1.1, Source::StrategieNommee},
                               {1000, 1.1, Source::StrategieNumerotee}};

constexpr wchar_t kCleStrategie[] = L"Software\\Policies\\VELDORIN";

const std::string kRacine = "C:\\veldorin-bench";
const std::string kScript = kRacine + "\\scripts\\sauve.vbs";
// Allowed by an entry pinned to its content, after 999 plain entries that
// do not name it: hashed and copied at each launch.
const std::string kScriptEpingle = kRacine + "\\scripts\\epingle.vbs";
constexpr size_t kTailleEpingle = 1024 * 1024;
constexpr double kCibleEpingle = 1.1;

// Names that do not exist, spread over folders, stems and script types like a
// real list would be.
std::string EntreeAbsente(int i, bool memeNom) {
    static const char* const kDossiers[] = {"absent",
                                            "Mes Scripts",
                                            "outils\\anciens",
                                            "partage\\equipe",
                                            "sauvegardes\\2019",
                                            "admin\\connexion",
                                            "temp"};
    static const char* const kMots[] = {"script",  "rapport", "copie",  "nettoyage", "inventaire",
                                        "archive", "import",  "export", "connexion", "mise a jour"};
    static const char* const kTypes[] = {".vbs", ".js", ".wsf", ".vbe", ".jse", ".wsh"};
    char texte[MAX_PATH];
    const char* dossier = kDossiers[(i * 3) % 7];
    if (memeNom) {
        std::snprintf(texte, sizeof texte, "C:\\bench\\%s\\d%05d\\sauve.vbs", dossier, i);
    } else {
        std::snprintf(texte, sizeof texte, "C:\\bench\\%s\\%s%04d%s", dossier, kMots[(i * 7) % 10],
                      i, kTypes[(i * 5) % 6]);
    }
    return texte;
}

std::string ListeBlanche(int entrees, bool memeNom) {
    std::string s;
    for (int i = 1; i < entrees; ++i) s += "\"" + EntreeAbsente(i, memeNom) + "\"\r\n";
    s += "\"" + kScript + "\"\r\n";
    return s;
}

// The ListeBlanche policy as the Group Policy client writes it with the
// templates, each value named by its data, or numbered 1, 2, 3...; the
// script last. False when it could not be written.
bool PoserStrategie(int entrees, bool memeNom, bool numerotee) {
    HKEY cle = nullptr;
    const std::wstring chemin = std::wstring(kCleStrategie) + L"\\ListeBlanche";
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, chemin.c_str(), 0, nullptr, 0,
                        KEY_WRITE | KEY_WOW64_64KEY, nullptr, &cle, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (int i = 1; i <= entrees; ++i) {
        const std::string e = i < entrees ? EntreeAbsente(i, memeNom) : kScript;
        const std::wstring texte(e.begin(), e.end());
        const std::wstring nom = numerotee ? std::to_wstring(i) : texte;
        ok = ok && RegSetValueExW(cle, nom.c_str(), 0, REG_EXPAND_SZ,
                                  reinterpret_cast<const BYTE*>(texte.c_str()),
                                  static_cast<DWORD>((texte.size() + 1) * sizeof(wchar_t))) ==
                       ERROR_SUCCESS;
    }
    RegCloseKey(cle);
    return ok;
}

void RetirerStrategie() {
    HKEY parent = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Policies", 0,
                      KEY_ALL_ACCESS | KEY_WOW64_64KEY, &parent) != ERROR_SUCCESS)
        return;
    RegDeleteTreeW(parent, L"VELDORIN");
    RegCloseKey(parent);
}

const char* Marque(const Taille& t) {
    return t.source == Source::StrategieNommee      ? " de stratégie"
           : t.source == Source::StrategieNumerotee ? " de stratégie numérotées"
                                                    : "";
}

bool EstHote(const wchar_t* nom) {
    return _wcsicmp(nom, L"wscript.exe") == 0;
}

struct Hotes {
    int enfants = 0;  // hosts whose parent is the launcher just timed
    int restes = 0;   // hosts still alive after kHoteMax, ended here
};

// Waits until no script host is left, so that one run's host does not eat into
// the next run's time.
Hotes AttendreHotes(DWORD lanceur) {
    Hotes h;
    std::vector<HANDLE> vivants;
    HANDLE instantane = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (instantane != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W p{};
        p.dwSize = sizeof p;
        for (BOOL ok = Process32FirstW(instantane, &p); ok; ok = Process32NextW(instantane, &p)) {
            if (!EstHote(p.szExeFile)) continue;
            if (p.th32ParentProcessID == lanceur) ++h.enfants;
            if (HANDLE proc = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, p.th32ProcessID))
                vivants.push_back(proc);
        }
        CloseHandle(instantane);
    }
    const DWORD debut = GetTickCount();
    for (HANDLE proc : vivants) {
        const DWORD passe = GetTickCount() - debut;
        if (WaitForSingleObject(proc, passe < kHoteMax ? kHoteMax - passe : 0) != WAIT_OBJECT_0) {
            ++h.restes;
            TerminateProcess(proc, 99);
            WaitForSingleObject(proc, 5000);
        }
        CloseHandle(proc);
    }
    Sleep(kRepos);
    return h;
}

struct Serie {
    std::vector<double> ms;
    int sansHote = 0;  // runs where no host child was seen
    int restes = 0;
    int bloques = 0;  // runs that had to be ended
    int echecs = 0;   // CreateProcess failures or non-zero exit codes
};

void Mesurer(const std::string& exe, Serie* serie, const std::string& script = kScript) {
    std::string ligne = "\"" + exe + "\" " + script;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    if (!CreateProcessA(exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        if (serie) ++serie->echecs;
        std::fprintf(stderr, "CreateProcess %s : erreur %lu\n", exe.c_str(), GetLastError());
        return;
    }
    const DWORD attente = WaitForSingleObject(pi.hProcess, kFinMax);
    QueryPerformanceCounter(&t1);
    CloseHandle(pi.hThread);
    bool bloque = false;
    if (attente != WAIT_OBJECT_0) {
        bloque = true;
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    const Hotes h = AttendreHotes(pi.dwProcessId);
    if (!serie) return;
    if (bloque) {
        ++serie->bloques;
        return;
    }
    if (code != 0) ++serie->echecs;
    if (h.enfants == 0) ++serie->sansHote;
    serie->restes += h.restes;
    serie->ms.push_back(Millisecondes(t1.QuadPart - t0.QuadPart));
}

std::string Nombre(const char* format, double x) {
    char texte[32];
    std::snprintf(texte, sizeof texte, format, x);
    return texte;
}

struct Ligne {
    Taille taille;
    Serie veldorin, nu;
};

void Dispersion(const char* nom, const Serie& s) {
    std::printf("  %-10s min %7.1f  q1 %7.1f  médiane %7.1f  q3 %7.1f  max %7.1f  (%zu mesures",
                nom, Quantile(s.ms, 0), Quantile(s.ms, 0.25), Quantile(s.ms, 0.5),
                Quantile(s.ms, 0.75), Quantile(s.ms, 1), s.ms.size());
    if (s.sansHote) std::printf(", %d sans WScript vu", s.sansHote);
    if (s.restes) std::printf(", %d WScript arrêtés après %lu s", s.restes, kHoteMax / 1000);
    if (s.bloques) std::printf(", %d bloqués arrêtés après %lu s", s.bloques, kFinMax / 1000);
    if (s.echecs) std::printf(", %d échecs", s.echecs);
    std::printf(")\n");
}

// The same launch allowed by a folder rule five folders above the script,
// last of a 1,000-entry list: the rights of the six folders and of the
// script are read at every run.
constexpr Taille kRegleDossier = {1000, 1.1};

bool InstallerRegleDossier(const std::string& source, const std::string& dossier,
                           const std::string& regle, const std::string& script, bool memeNom) {
    std::string liste;
    for (int i = 1; i < kRegleDossier.entrees; ++i)
        liste += "\"" + EntreeAbsente(i, memeNom) + "\"\r\n";
    liste += "\"" + regle + "\\*\"\r\n";
    if (!Copier(source + "\\veldorin.exe", dossier + "\\veldorin.exe") ||
        !EcrireFichier(dossier + "\\LISTE-BLANCHE.DAT", liste) ||
        !EcrireFichier(script, "' rien\r\n"))
        return false;
    // Only the trusted may write from the rule's folder down: 755, the script 644.
    for (std::string d = Dossier(script);; d = Dossier(d)) {
        if (!veldorin::test::ModeUnix(kRacine, "755", d)) return false;
        if (d == regle) break;
    }
    return veldorin::test::ModeUnix(kRacine, "644", script);
}

void MesurerRegleDossier(const std::string& source, const std::string& nu, int mesures,
                         bool memeNom, std::vector<std::string>& lignesResume) {
    const std::string dossier = kRacine + "\\regle";
    const std::string regle = kRacine + "\\outils";
    const std::string script = regle + "\\a\\b\\c\\d\\e\\sauve.vbs";
    CreerDossiers(dossier);
    CreerDossiers(Dossier(script));
    if (!InstallerRegleDossier(source, dossier, regle, script, memeNom)) {
        std::fprintf(stderr, "installation impossible dans %s\n", dossier.c_str());
        return;
    }
    std::fprintf(stderr, "règle de dossier, cinq dossiers plus haut...\n");
    const std::string exe = dossier + "\\veldorin.exe";
    Ligne l{kRegleDossier, {}, {}};
    for (int i = 0; i < kEchauffement; ++i) {
        Mesurer(exe, nullptr, script);
        Mesurer(nu, nullptr, script);
    }
    for (int i = 0; i < mesures; ++i) {
        if (i % 2 == 0) {
            Mesurer(exe, &l.veldorin, script);
            Mesurer(nu, &l.nu, script);
        } else {
            Mesurer(nu, &l.nu, script);
            Mesurer(exe, &l.veldorin, script);
        }
    }
    const double v = Quantile(l.veldorin.ms, 0.5);
    const double n = Quantile(l.nu.ms, 0.5);
    const double rapport = n > 0 ? v / n : 0;
    const bool complet = !l.veldorin.ms.empty() && !l.nu.ms.empty() && l.veldorin.bloques == 0 &&
                         l.veldorin.echecs == 0 && l.veldorin.sansHote == 0;
    std::printf(
        "\nAutorisé par une règle de dossier cinq niveaux plus haut (%d entrées), en ms :\n\n",
        kRegleDossier.entrees);
    std::printf("| veldorin (ms) | lanceur nu (ms) | rapport | cible | dans la cible |\n");
    std::printf("|--------------:|----------------:|--------:|------:|:-------------:|\n");
    std::printf("| %13.1f | %15.1f | %6.2fx | %4.2fx | %-13s |\n", v, n, rapport,
                kRegleDossier.cible,
                !complet                         ? "?"
                : rapport <= kRegleDossier.cible ? "oui"
                                                 : "non");
    Dispersion("veldorin", l.veldorin);
    Dispersion("lanceur nu", l.nu);
    lignesResume.push_back("@ regle_dossier " + std::to_string(kRegleDossier.entrees) +
                           Nombre(" %.2f ", v) + Nombre("%.2f ", n) +
                           Nombre("%.2f ", kRegleDossier.cible) + (complet ? "1" : "0"));
}

}  // namespace

int main(int argc, char** argv) {
    bool memeNom = false;
    int mesures = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--meme-nom") == 0) {
            memeNom = true;
        } else if (std::strcmp(argv[i], "--mesures") == 0 && i + 1 < argc) {
            mesures = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage : bench_launch.exe [--meme-nom] [--mesures N]\n");
            return 2;
        }
    }

    const std::string source = DossierBanc();
    ViderDossier(kRacine);
    CreerDossiers(kRacine);
    if (!EcrireFichier(kScript, "' rien\r\n")) {
        std::fprintf(stderr, "impossible d'écrire %s\n", kScript.c_str());
        return 0;
    }
    // The bare launcher also runs from the C: drive, as veldorin does.
    const std::string nu = kRacine + "\\nu\\bare_launcher.exe";
    if (!Copier(source + "\\bare_launcher.exe", nu)) {
        std::fprintf(stderr, "bare_launcher.exe introuvable à côté de bench_launch.exe\n");
        return 0;
    }

    // A 1 MiB script of comment lines, and its list.
    std::string epingle;
    while (epingle.size() + 64 <= kTailleEpingle) epingle += "'" + std::string(61, 'x') + "\r\n";
    epingle.resize(kTailleEpingle, '\'');
    const std::string dossierEpingle = kRacine + "\\epingle";
    const std::string exeEpingle = dossierEpingle + "\\veldorin.exe";
    std::string listeEpingle;
    for (int i = 1; i < 1000; ++i) listeEpingle += "\"" + EntreeAbsente(i, memeNom) + "\"\r\n";
    listeEpingle += "\"" + kScriptEpingle + "\" sha256=" + veldorin::Sha256Hexa(epingle) + "\r\n";
    if (!EcrireFichier(kScriptEpingle, epingle) || !Copier(source + "\\veldorin.exe", exeEpingle) ||
        !EcrireFichier(dossierEpingle + "\\LISTE-BLANCHE.DAT", listeEpingle)) {
        std::fprintf(stderr, "installation impossible dans %s\n", dossierEpingle.c_str());
        return 0;
    }

    std::vector<Ligne> lignes;
    for (const Taille& t : kTailles) {
        const std::string dossier = kRacine + "\\n" + std::to_string(t.entrees) +
                                    (t.source == Source::StrategieNommee      ? "s"
                                     : t.source == Source::StrategieNumerotee ? "sn"
                                                                              : "");
        const std::string exe = dossier + "\\veldorin.exe";
        RetirerStrategie();
        if (!Copier(source + "\\veldorin.exe", exe) ||
            !EcrireFichier(dossier + "\\LISTE-BLANCHE.DAT",
                           t.strategie() ? "" : ListeBlanche(t.entrees, memeNom)) ||
            (t.strategie() &&
             !PoserStrategie(t.entrees, memeNom, t.source == Source::StrategieNumerotee))) {
            std::fprintf(stderr, "installation impossible dans %s\n", dossier.c_str());
            RetirerStrategie();
            return 0;
        }
        std::fprintf(stderr, "%d entrées%s...\n", t.entrees, Marque(t));
        Ligne l{t, {}, {}};
        for (int i = 0; i < kEchauffement; ++i) {
            Mesurer(exe, nullptr);
            Mesurer(nu, nullptr);
        }
        // ABBA order: neither program always runs right after the other.
        for (int i = 0; i < mesures; ++i) {
            if (i % 2 == 0) {
                Mesurer(exe, &l.veldorin);
                Mesurer(nu, &l.nu);
            } else {
                Mesurer(nu, &l.nu);
                Mesurer(exe, &l.veldorin);
            }
        }
        RetirerStrategie();
        lignes.push_back(std::move(l));
    }

    // The pinned row, kept apart: its own list, its own script.
    std::fprintf(stderr, "script épinglé de 1 Mio...\n");
    Serie epingleV, epingleN;
    for (int i = 0; i < kEchauffement; ++i) {
        Mesurer(exeEpingle, nullptr, kScriptEpingle);
        Mesurer(nu, nullptr, kScriptEpingle);
    }
    for (int i = 0; i < mesures; ++i) {
        if (i % 2 == 0) {
            Mesurer(exeEpingle, &epingleV, kScriptEpingle);
            Mesurer(nu, &epingleN, kScriptEpingle);
        } else {
            Mesurer(nu, &epingleN, kScriptEpingle);
            Mesurer(exeEpingle, &epingleV, kScriptEpingle);
        }
    }

    std::printf(
        "Lancement d'un script autorisé (dernière entrée de la liste%s), médiane de %d mesures "
        "après %d d'échauffement, en ms ; S : les entrées dans la stratégie ListeBlanche, le "
        "fichier vide, chaque valeur nommée par sa donnée comme les modèles la font écrire ; "
        "SN : valeurs numérotées 1, 2, 3... :\n\n",
        memeNom ? " ; toutes les entrées portent son nom" : "", mesures, kEchauffement);
    // For run.sh's table of every figure: one line a measure, read and not shown.
    std::vector<std::string> lignesResume;
    std::printf(
        "| entrées | veldorin (ms) | lanceur nu (ms) | rapport | cible | dans la cible |\n");
    std::printf(
        "|--------:|--------------:|----------------:|--------:|------:|:-------------:|\n");
    for (const Ligne& l : lignes) {
        const double v = Quantile(l.veldorin.ms, 0.5);
        const double n = Quantile(l.nu.ms, 0.5);
        const double rapport = n > 0 ? v / n : 0;
        const bool complet = !l.veldorin.ms.empty() && !l.nu.ms.empty() &&
                             l.veldorin.bloques == 0 && l.veldorin.echecs == 0 &&
                             l.veldorin.sansHote == 0;
        lignesResume.push_back(
            std::string(l.taille.source == Source::StrategieNommee      ? "@ lancement_strategie "
                        : l.taille.source == Source::StrategieNumerotee ? "@ lancement_numerotee "
                                                                        : "@ lancement ") +
            std::to_string(l.taille.entrees) + Nombre(" %.2f ", v) + Nombre("%.2f ", n) +
            Nombre("%.2f ", l.taille.cible) + (complet ? "1" : "0"));
        std::printf("| %5d%s | %13.1f | %15.1f | %6.2fx | %4.2fx | %-13s |\n", l.taille.entrees,
                    l.taille.source == Source::StrategieNommee      ? " S "
                    : l.taille.source == Source::StrategieNumerotee ? " SN"
                                                                    : "   ",
                    v, n, rapport, l.taille.cible,
                    !complet                    ? "?"
                    : rapport <= l.taille.cible ? "oui"
                                                : "non");
    }
    {
        const double v = Quantile(epingleV.ms, 0.5), n = Quantile(epingleN.ms, 0.5);
        const bool complet = !epingleV.ms.empty() && !epingleN.ms.empty() &&
                             epingleV.bloques == 0 && epingleV.echecs == 0 &&
                             epingleV.sansHote == 0;
        lignesResume.push_back("@ epingle" + Nombre(" %.2f ", v) + Nombre("%.2f ", n) +
                               Nombre("%.2f ", kCibleEpingle) + (complet ? "1" : "0"));
        std::printf(
            "\nAutorisé par une entrée épinglée, script de 1 Mio (x lanceur nu) : "
            "%.1f ms contre %.1f ms, %.2fx\n",
            v, n, n > 0 ? v / n : 0);
    }
    std::printf("\nDispersion (ms) :\n");
    for (const Ligne& l : lignes) {
        std::printf("%d entrées%s\n", l.taille.entrees, Marque(l.taille));
        Dispersion("veldorin", l.veldorin);
        Dispersion("lanceur nu", l.nu);
    }
    MesurerRegleDossier(source, nu, mesures, memeNom, lignesResume);
    std::printf("épinglé 1 Mio\n");
    Dispersion("veldorin", epingleV);
    Dispersion("lanceur nu", epingleN);
    for (const std::string& ligne : lignesResume) std::printf("%s\n", ligne.c_str());
    return 0;
}
