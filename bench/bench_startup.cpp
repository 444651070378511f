// Start-up cost of the two windows veldorin.exe shows, against a program that
// shows one empty window: the time from CreateProcess until the window is
// visible, and the process's peak working set by then. Also the size of
// veldorin.exe. It measures and prints; it never fails on a figure.
//   bench_startup.exe [--mesures N]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "banc.h"
#include "settings/elements_fenetres.h"

namespace {

using namespace banc;

constexpr int kEchauffement = 2;
constexpr DWORD kVisibleMax = 15000;  // a window not shown by then never will be
constexpr DWORD kApres = 300;         // a second look at the peak, once the window has settled
constexpr DWORD kFinMax = 5000;       // after WM_CLOSE; then the process is ended
constexpr DWORD kRepos = 50;          // lets the wineserver settle between runs
constexpr ULONGLONG kTailleMax = 600 * 1024;

const std::string kRacine = "C:\\veldorin-bench\\demarrage";
const std::string kScript = kRacine + "\\scripts\\bloque.vbs";

// Window classes, as the program registers them.
constexpr wchar_t kClasseBandeau[] = L"VeldorinSplash";
constexpr wchar_t kClasseReglages[] = L"VeldorinConfig";
constexpr wchar_t kClasseVide[] = L"VeldorinBancVide";

// An installed copy that is past its first run: a few entries, none naming the
// blocked script.
std::string ListeBlanche() {
    std::string s;
    for (int i = 1; i <= 10; ++i)
        s += "\"C:\\bench\\partage\\outils\\tache" + std::to_string(i) + ".vbs\"\r\n";
    return s;
}

double Maintenant() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return Millisecondes(t.QuadPart);
}

HWND FenetreVisible(DWORD pid, const wchar_t* classe) {
    for (HWND h = FindWindowExW(nullptr, nullptr, classe, nullptr); h != nullptr;
         h = FindWindowExW(nullptr, h, classe, nullptr)) {
        DWORD p = 0;
        GetWindowThreadProcessId(h, &p);
        if (p == pid && IsWindowVisible(h)) return h;
    }
    return nullptr;
}

SIZE_T Pic(HANDLE processus) {
    PROCESS_MEMORY_COUNTERS m{};
    m.cb = sizeof m;
    return GetProcessMemoryInfo(processus, &m, sizeof m) ? m.PeakWorkingSetSize : 0;
}

std::set<std::wstring> Modules(HANDLE processus) {
    std::set<std::wstring> noms;
    HMODULE modules[512];
    DWORD octets = 0;
    if (!EnumProcessModules(processus, modules, sizeof modules, &octets)) return noms;
    const DWORD n = std::min<DWORD>(octets / sizeof(HMODULE), 512);
    for (DWORD i = 0; i < n; ++i) {
        wchar_t nom[MAX_PATH];
        if (GetModuleBaseNameW(processus, modules[i], nom, MAX_PATH) == 0) continue;
        std::wstring s(nom);
        for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
        noms.insert(s);
    }
    return noms;
}

struct Programme {
    const char* nom;
    std::string exe;
    std::string argument;
    const wchar_t* classe;
    int resume = 0;  // an element whose text, once there, ends a second measure
};

struct Serie {
    std::vector<double> ms;
    std::vector<double> mo;         // peak working set, MiB
    std::vector<double> msResume;   // until the summary line reads, from CreateProcess
    std::vector<double> msApres;    // the same, from the window visible
    std::vector<double> msReponse;  // until the window's thread answers for it, from visible
    int echecs = 0;                 // no window shown, or CreateProcess failed
    int sansMemoire = 0;            // GetProcessMemoryInfo failed
    int arretes = 0;                // still alive kFinMax after WM_CLOSE
};

// One start: from CreateProcess until the program's window is visible. The
// modules are read only when asked (warm-ups), so that reading them never
// counts in a measured run.
void Mesurer(const Programme& p, Serie* serie, std::set<std::wstring>* modules) {
    std::string ligne = "\"" + p.exe + "\"";
    if (!p.argument.empty()) ligne += " " + p.argument;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double t0 = Maintenant();
    if (!CreateProcessA(p.exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        std::fprintf(stderr, "CreateProcess %s : erreur %lu\n", p.exe.c_str(), GetLastError());
        if (serie) ++serie->echecs;
        return;
    }
    CloseHandle(pi.hThread);
    HWND fenetre = nullptr;
    double t1 = t0;
    for (;;) {
        fenetre = FenetreVisible(pi.dwProcessId, p.classe);
        t1 = Maintenant();
        if (fenetre != nullptr || t1 - t0 > kVisibleMax) break;
        // Also the poll's pause: a process that ends shows nothing.
        if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    // The settings window's summary line, filled once the window shows.
    double t2 = -1;
    if (fenetre != nullptr && p.resume != 0) {
        HWND resume = GetDlgItem(fenetre, p.resume);
        for (;;) {
            // The text the control holds, read without a message: as
            // "visible" is the window's style, read without one either.
            wchar_t texte[8] = {};
            const int n = InternalGetWindowText(resume, texte, 8);
            const double t = Maintenant();
            if (n > 0) {
                t2 = t;
                break;
            }
            if (t - t0 > kVisibleMax) break;
            Sleep(0);
        }
    }
    // Asked of the window's thread, the text comes only once that thread is
    // back in its loop from showing the window.
    double t3 = -1;
    if (t2 >= 0) {
        wchar_t texte[8] = {};
        DWORD_PTR n = 0;
        if (SendMessageTimeoutW(GetDlgItem(fenetre, p.resume), WM_GETTEXT, 8,
                                reinterpret_cast<LPARAM>(texte), SMTO_ABORTIFHUNG, 1000, &n) != 0)
            t3 = Maintenant();
    }
    SIZE_T pic = 0;
    if (fenetre != nullptr) {
        pic = Pic(pi.hProcess);
        Sleep(kApres);
        pic = std::max(pic, Pic(pi.hProcess));
        if (modules) *modules = Modules(pi.hProcess);
        PostMessageW(fenetre, WM_CLOSE, 0, 0);
    }
    bool arrete = false;
    if (WaitForSingleObject(pi.hProcess, fenetre != nullptr ? kFinMax : 0) != WAIT_OBJECT_0) {
        arrete = fenetre != nullptr;
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, kFinMax);
    }
    CloseHandle(pi.hProcess);
    Sleep(kRepos);
    if (!serie) return;
    if (arrete) ++serie->arretes;
    if (fenetre == nullptr) {
        ++serie->echecs;
        return;
    }
    serie->ms.push_back(t1 - t0);
    if (t2 >= 0) {
        serie->msResume.push_back(t2 - t0);
        serie->msApres.push_back(t2 - t1);
        if (t3 >= 0) serie->msReponse.push_back(t3 - t1);
    }
    if (pic == 0)
        ++serie->sansMemoire;
    else
        serie->mo.push_back(static_cast<double>(pic) / (1024.0 * 1024.0));
}

double Mediane(const std::vector<double>& v) {
    return Quantile(v, 0.5);
}

struct Comparaison {
    const char* nom;       // as it shows in the table
    const char* nomCourt;  // for the spread and the modules
    const char* clef;      // for run.sh's table of every figure
    double cibleTemps;     // × the empty window; the settings window's with its summary line
    double cibleMemoire;
    Programme veldorin;
    Serie v, vide;
    std::set<std::wstring> modulesV, modulesVide;
};

// Pads to a width in characters: the texts hold accents, in UTF-8.
std::string Colonne(const std::string& s, size_t largeur) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return s + std::string(largeur > n ? largeur - n : 0, ' ');
}

bool Complete(const Serie& s) {
    return !s.ms.empty() && s.echecs == 0;
}
bool MemoireComplete(const Serie& s) {
    return !s.mo.empty() && s.echecs == 0 && s.sansMemoire == 0;
}

void LigneTable(const std::string& mesure, const std::string& v, const std::string& n,
                const std::string& rapport, const std::string& cible, const char* tenue) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", Colonne(mesure, 28).c_str(),
                Colonne(v, 8).c_str(), Colonne(n, 12).c_str(), Colonne(rapport, 7).c_str(),
                Colonne(cible, 7).c_str(), Colonne(tenue, 13).c_str());
}

std::string Nombre(const char* format, double x) {
    char texte[32];
    std::snprintf(texte, sizeof texte, format, x);
    return texte;
}

void LigneRapport(const std::string& mesure, double v, double n, double cible, bool complet) {
    const double rapport = n > 0 ? v / n : 0;
    LigneTable(mesure, Nombre("%8.1f", v), Nombre("%12.1f", n), Nombre("%6.2fx", rapport),
               Nombre("%6.2fx", cible),
               !complet           ? "?"
               : rapport <= cible ? "oui"
                                  : "non");
}

void Dispersion(const std::string& nom, const char* unite, const std::vector<double>& v) {
    std::printf("  %s min %7.1f  q1 %7.1f  médiane %7.1f  q3 %7.1f  max %7.1f %s\n",
                Colonne(nom, 24).c_str(), Quantile(v, 0), Quantile(v, 0.25), Quantile(v, 0.5),
                Quantile(v, 0.75), Quantile(v, 1), unite);
}

void Incidents(const char* nom, const Serie& s) {
    if (s.echecs)
        std::printf("  %s : %d lancements sans fenêtre visible après %lu s\n", nom, s.echecs,
                    kVisibleMax / 1000);
    if (s.sansMemoire)
        std::printf("  %s : %d lectures de mémoire impossibles\n", nom, s.sansMemoire);
    if (s.arretes)
        std::printf("  %s : %d processus arrêtés, encore là %lu s après WM_CLOSE\n", nom, s.arretes,
                    kFinMax / 1000);
}

void ListeModules(const std::string& titre, const std::set<std::wstring>& a,
                  const std::set<std::wstring>& b) {
    std::printf("%s (%zu modules) :", titre.c_str(), a.size());
    int n = 0;
    for (const std::wstring& m : a)
        if (!b.count(m)) {
            std::printf(" %ls", m.c_str());
            ++n;
        }
    std::printf(n ? " (%d)\n" : " aucune\n", n);
}

// The program's resources (sound, picture, icon, manifest, version), summed
// from the file itself.
BOOL CALLBACK AjouterNom(HMODULE m, LPCWSTR type, LPWSTR nom, LONG_PTR somme) {
    if (HRSRC r = FindResourceW(m, nom, type))
        *reinterpret_cast<ULONGLONG*>(somme) += SizeofResource(m, r);
    return TRUE;
}

BOOL CALLBACK AjouterType(HMODULE m, LPWSTR type, LONG_PTR somme) {
    EnumResourceNamesW(m, type, AjouterNom, somme);
    return TRUE;
}

ULONGLONG TailleRessources(const std::string& exe) {
    HMODULE m = LoadLibraryExA(exe.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (m == nullptr) return 0;
    ULONGLONG somme = 0;
    EnumResourceTypesW(m, AjouterType, reinterpret_cast<LONG_PTR>(&somme));
    FreeLibrary(m);
    return somme;
}

}  // namespace

int main(int argc, char** argv) {
    int mesures = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mesures") == 0 && i + 1 < argc) {
            mesures = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage : bench_startup.exe [--mesures N]\n");
            return 2;
        }
    }

    const std::string source = DossierBanc();
    ViderDossier(kRacine);
    CreerDossiers(kRacine);
    const std::string bandeau = kRacine + "\\bandeau\\veldorin.exe";
    const std::string reglages = kRacine + "\\reglages\\veldorin.exe";
    const std::string vide = kRacine + "\\vide\\empty_window.exe";
    // Every program runs from the C: drive, from a folder of its own.
    if (!EcrireFichier(kScript, "' rien\r\n") || !Copier(source + "\\veldorin.exe", bandeau) ||
        !Copier(source + "\\veldorin.exe", reglages) ||
        !Copier(source + "\\empty_window.exe", vide) ||
        !EcrireFichier(Dossier(bandeau) + "\\LISTE-BLANCHE.DAT", ListeBlanche()) ||
        !EcrireFichier(Dossier(reglages) + "\\LISTE-BLANCHE.DAT", ListeBlanche())) {
        std::fprintf(stderr,
                     "installation impossible dans %s (veldorin.exe et empty_window.exe à côté de "
                     "bench_startup.exe ?)\n",
                     kRacine.c_str());
        return 0;
    }
    const Programme programmeVide{"fenêtre vide", vide, "", kClasseVide};
    Comparaison comparaisons[] = {
        {"bandeau visible",
         "bandeau",
         "bandeau",
         1.20,
         1.30,
         {"bandeau", bandeau, kScript, kClasseBandeau},
         {},
         {},
         {},
         {}},
        {"réglages visibles",
         "réglages",
         "reglages",
         1.25,
         1.15,
         {"réglages", reglages, "", kClasseReglages, veldorin::ids::kResume},
         {},
         {},
         {},
         {}},
    };
    for (Comparaison& c : comparaisons) {
        std::fprintf(stderr, "%s...\n", c.nom);
        for (int i = 0; i < kEchauffement; ++i) {
            Mesurer(c.veldorin, nullptr, i == 0 ? &c.modulesV : nullptr);
            Mesurer(programmeVide, nullptr, i == 0 ? &c.modulesVide : nullptr);
        }
        // ABBA order: neither program always runs right after the other.
        for (int i = 0; i < mesures; ++i) {
            if (i % 2 == 0) {
                Mesurer(c.veldorin, &c.v, nullptr);
                Mesurer(programmeVide, &c.vide, nullptr);
            } else {
                Mesurer(programmeVide, &c.vide, nullptr);
                Mesurer(c.veldorin, &c.v, nullptr);
            }
        }
    }

    WIN32_FILE_ATTRIBUTE_DATA a{};
    const std::string exe = source + "\\veldorin.exe";
    const ULONGLONG taille = GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &a)
                                 ? (static_cast<ULONGLONG>(a.nFileSizeHigh) << 32) | a.nFileSizeLow
                                 : 0;
    const ULONGLONG ressources = TailleRessources(exe);

    std::printf(
        "Démarrage jusqu'à la fenêtre visible, contre une fenêtre vide lancée de même ; médiane de "
        "%d "
        "mesures après %d d'échauffement, en alternance ; pic de mémoire (PeakWorkingSetSize) à la "
        "fenêtre visible et %lu ms après :\n\n",
        mesures, kEchauffement, kApres);
    LigneTable("mesure", "veldorin", "fenêtre vide", "rapport", "cible", "dans la cible");
    std::printf(
        "|:-----------------------------|---------:|-------------:|--------:|--------:|:-----------"
        "--:|\n");
    const Comparaison& b = comparaisons[0];
    const Comparaison& g = comparaisons[1];
    const bool resumeComplet =
        Complete(g.v) && Complete(g.vide) && g.v.msResume.size() == g.v.ms.size();
    std::vector<std::string> resume;  // for run.sh, one line a measure, read and not shown
    auto rapport = [&](const std::string& mesure, const char* clef, double v, double n,
                       double cible, bool complet) {
        LigneRapport(mesure, v, n, cible, complet);
        resume.push_back(std::string("@ ") + clef + Nombre(" %.2f", v) + Nombre(" %.2f", n) +
                         Nombre(" %.2f", cible) + (complet ? " 1" : " 0"));
    };
    rapport("bandeau visible (ms)", "bandeau", Mediane(b.v.ms), Mediane(b.vide.ms), b.cibleTemps,
            Complete(b.v) && Complete(b.vide));
    rapport("réglages et résumé (ms)", "reglages", Mediane(g.v.msResume), Mediane(g.vide.ms),
            g.cibleTemps, resumeComplet);
    // Without its summary line the settings window has no target of its own.
    LigneTable("réglages visibles (ms)", Nombre("%8.1f", Mediane(g.v.ms)),
               Nombre("%12.1f", Mediane(g.vide.ms)),
               Nombre("%6.2fx", Mediane(g.vide.ms) > 0 ? Mediane(g.v.ms) / Mediane(g.vide.ms) : 0),
               "", "");
    for (const Comparaison& c : comparaisons)
        rapport(std::string("pic mémoire, ") + c.nomCourt + " (Mo)",
                (std::string("pic_") + c.clef).c_str(), Mediane(c.v.mo), Mediane(c.vide.mo),
                c.cibleMemoire, MemoireComplete(c.v) && MemoireComplete(c.vide));
    LigneTable("taille de veldorin.exe (Ko)", Nombre("%8.1f", static_cast<double>(taille) / 1024.0),
               "", "", "600 Ko",
               taille == 0            ? "?"
               : taille <= kTailleMax ? "oui"
                                      : "non");
    resume.push_back(Nombre("@ taille %.0f", static_cast<double>(taille)) +
                     Nombre(" %.0f", static_cast<double>(kTailleMax)));
    std::printf(
        "\nveldorin.exe : %llu octets, dont %llu de ressources (%.1f Ko) ; cible : au plus 600 Ko "
        "(%llu octets)\n",
        taille, ressources, static_cast<double>(ressources) / 1024.0, kTailleMax);

    // The summary is read after the window shows: what it costs the window.
    const Serie& r = comparaisons[1].v;
    if (!r.msResume.empty())
        std::printf(
            "\nRésumé de la protection lu (%zu mesures sur %zu) : %.1f ms après le lancement, "
            "%.1f ms après la fenêtre visible (médianes) ; rapport à la fenêtre vide avec le "
            "résumé %.2fx, sans %.2fx\n",
            r.msResume.size(), r.ms.size(), Mediane(r.msResume), Mediane(r.msApres),
            Mediane(comparaisons[1].vide.ms) > 0
                ? Mediane(r.msResume) / Mediane(comparaisons[1].vide.ms)
                : 0.0,
            Mediane(comparaisons[1].vide.ms) > 0 ? Mediane(r.ms) / Mediane(comparaisons[1].vide.ms)
                                                 : 0.0);
    if (!r.msReponse.empty())
        std::printf(
            "Le même texte demandé par un message (WM_GETTEXT) : réponse %.1f ms après la fenêtre "
            "visible (médiane), quand le fil de la fenêtre revient de ShowWindow à sa boucle\n",
            Mediane(r.msReponse));

    std::printf("\nDispersion :\n");
    for (const Comparaison& c : comparaisons) {
        const std::string v = c.nomCourt;
        const std::string n = std::string("fenêtre vide (") + c.nomCourt + ")";
        Dispersion(v, "ms", c.v.ms);
        Dispersion(n, "ms", c.vide.ms);
        Dispersion(v, "Mo", c.v.mo);
        Dispersion(n, "Mo", c.vide.mo);
        Incidents(v.c_str(), c.v);
        Incidents(n.c_str(), c.vide);
    }

    std::printf(
        "\nDLL chargées en plus de celles de la fenêtre vide (relevé d'un lancement "
        "d'échauffement) :\n");
    for (const Comparaison& c : comparaisons) {
        ListeModules(std::string("  ") + c.nomCourt, c.modulesV, c.modulesVide);
    }
    ListeModules("  fenêtre vide, pas le bandeau", comparaisons[0].modulesVide,
                 comparaisons[0].modulesV);
    for (const std::string& ligne : resume) std::printf("%s\n", ligne.c_str());
    return 0;
}
