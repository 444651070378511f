#include "support/harness.h"

#include <windows.h>
#include <aclapi.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <sddl.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>

#include "support/dossiers_win.h"
#include "system/texte_win.h"

namespace veldorin::test {
namespace {

// The key opened with that access; none when it cannot be.
Cle CleOuverte(HKEY racine, const std::string& sousCle, REGSAM acces) {
    HKEY h = nullptr;
    return RegOpenKeyExA(racine, sousCle.c_str(), 0, acces, &h) == ERROR_SUCCESS ? Cle(h) : Cle();
}

// The key opened or created with that access; none when it cannot be, with the
// system's answer in `erreur`.
Cle CleCreee(HKEY racine, const std::string& sousCle, REGSAM acces, LONG* erreur = nullptr) {
    HKEY h = nullptr;
    const LONG r =
        RegCreateKeyExA(racine, sousCle.c_str(), 0, nullptr, 0, acces, nullptr, &h, nullptr);
    if (erreur != nullptr) *erreur = r;
    return r == ERROR_SUCCESS ? Cle(h) : Cle();
}

struct FenetreCherchee {
    DWORD pid;
    const wchar_t* classe;
    bool visible;  // only a visible one
    HWND trouvee;
};

BOOL CALLBACK ChercherFenetre(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<FenetreCherchee*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t classe[128];
    if (pid == c->pid && (!c->visible || IsWindowVisible(h)) && GetClassNameW(h, classe, 128) &&
        lstrcmpW(classe, c->classe) == 0) {
        c->trouvee = h;
        return FALSE;
    }
    return TRUE;
}

HWND ChercherFenetreDe(DWORD pid, const wchar_t* classe, bool visible) {
    FenetreCherchee c{pid, classe, visible, nullptr};
    EnumWindows(ChercherFenetre, reinterpret_cast<LPARAM>(&c));
    return c.trouvee;
}

}  // namespace

std::string CheminTest() {
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, chemin, MAX_PATH);
    return std::string(chemin, n);
}

std::string ProgrammeConstruit() {
    return Dossier(CheminTest()) + "\\veldorin.exe";
}

std::wstring Large(std::string_view texte, UINT page) {
    if (page == CP_ACP) return LargeDepuisAnsi(texte);
    if (page != CP_UTF8) ADD_FAILURE() << "page " << page << " : UTF-8 or ANSI only";
    return LargeDepuisUtf8(texte);
}

std::string NouveauDossier(const std::string& suffixe) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string nom = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
    for (char& c : nom)
        if (c == '/') c = '_';
    const std::string dossier = "C:\\veldorin-tests\\" + nom + suffixe;
    ViderDossier(dossier);
    CreerDossiers(dossier);
    return dossier;
}

void EcrireFichier(const std::string& chemin, const std::string& octets) {
    EXPECT_TRUE(EcrireOctets(chemin, octets)) << chemin;
}

bool LireFichier(const std::string& chemin, std::string& octets) {
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    octets.clear();
    char tampon[65536];
    DWORD n = 0;
    while (ReadFile(f.get(), tampon, sizeof tampon, &n, nullptr) && n > 0) octets.append(tampon, n);
    return true;
}

bool Existe(const std::string& chemin) {
    return GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Installation Installer(const std::string& dossier) {
    Installation i{dossier, dossier + "\\veldorin.exe", dossier + "\\LISTE-BLANCHE.DAT"};
    CreerDossiers(dossier);
    EXPECT_TRUE(CopyFileA(ProgrammeConstruit().c_str(), i.exe.c_str(), FALSE)) << i.exe;
    return i;
}

std::string ScriptVbs(const std::string& marqueur) {
    return "Set f = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(\"" + marqueur +
           "\")\r\nf.Write \"vbs\"\r\nf.Close\r\n";
}

std::string ScriptJs(const std::string& marqueur) {
    std::string echappe;
    for (char c : marqueur) {
        if (c == '\\') echappe += '\\';
        echappe += c;
    }
    return "var f = new ActiveXObject(\"Scripting.FileSystemObject\").CreateTextFile(\"" + echappe +
           "\");\r\nf.Write(\"js\");\r\nf.Close();\r\n";
}

namespace {

Processus Demarrer(const std::string& exe, const std::string& texteCommande,
                   const std::string& dossierCourant, STARTUPINFOA si) {
    std::string ligne = "\"" + exe + "\" " + texteCommande;
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Processus p;
    const char* courant = dossierCourant.empty() ? nullptr : dossierCourant.c_str();
    if (!CreateProcessA(exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, courant,
                        &si, &pi)) {
        ADD_FAILURE() << "CreateProcess " << exe << " : " << GetLastError();
        return p;
    }
    const Noyau fil(pi.hThread);  // not needed
    p.handle.reset(pi.hProcess);
    p.pid = pi.dwProcessId;
    return p;
}

}  // namespace

Processus Lancer(const std::string& exe, const std::string& texteCommande,
                 const std::string& dossierCourant) {
    return Demarrer(exe, texteCommande, dossierCourant, STARTUPINFOA{});
}

Processus LancerLarge(const std::string& exe, const std::wstring& texteCommande) {
    const std::wstring application = Large(exe, CP_ACP);
    std::wstring ligne = L"\"" + application + L"\" " + texteCommande;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Processus p;
    if (!CreateProcessW(application.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        ADD_FAILURE() << "CreateProcess " << exe << " : " << GetLastError();
        return p;
    }
    const Noyau fil(pi.hThread);
    p.handle.reset(pi.hProcess);
    p.pid = pi.dwProcessId;
    return p;
}

Processus LancerALaPlace(const std::string& exe, const std::string& texteCommande, POINT place) {
    STARTUPINFOA si{};
    si.dwFlags = STARTF_USEPOSITION;
    si.dwX = static_cast<DWORD>(place.x);
    si.dwY = static_cast<DWORD>(place.y);
    return Demarrer(exe, texteCommande, "", si);
}

VariableTemporaire::VariableTemporaire(std::string nom, const std::string& valeur)
    : nom_(std::move(nom)) {
    char tampon[32768];
    const DWORD n = GetEnvironmentVariableA(nom_.c_str(), tampon, sizeof tampon);
    existait_ = n > 0 && n < sizeof tampon;
    if (existait_) ancien_.assign(tampon, n);
    SetEnvironmentVariableA(nom_.c_str(), valeur.empty() ? nullptr : valeur.c_str());
}

VariableTemporaire::~VariableTemporaire() {
    SetEnvironmentVariableA(nom_.c_str(), existait_ ? ancien_.c_str() : nullptr);
}

DWORD AttendreFin(const Processus& p, DWORD ms) {
    if (!p.handle) return STILL_ACTIVE;
    if (WaitForSingleObject(p.handle.get(), ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(p.handle.get(), &code);
    return code;
}

Processus Ouvrir(const std::string& fichier, const std::string& dossierCourant) {
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    sei.lpFile = fichier.c_str();
    sei.lpDirectory = dossierCourant.empty() ? nullptr : dossierCourant.c_str();
    sei.nShow = SW_SHOWNORMAL;
    Processus p;
    EXPECT_TRUE(ShellExecuteExA(&sei)) << fichier << " : " << GetLastError();
    if (sei.hProcess != nullptr) {
        p.handle.reset(sei.hProcess);
        p.pid = GetProcessId(sei.hProcess);
    }
    return p;
}

Processus& Processus::operator=(Processus&& autre) noexcept {
    if (this != &autre) {
        Terminer(*this);
        handle = std::move(autre.handle);
        pid = autre.pid;
    }
    return *this;
}

Processus::~Processus() {
    Terminer(*this);
}

void Terminer(const Processus& p) {
    if (p.handle && WaitForSingleObject(p.handle.get(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(p.handle.get(), 99);
        WaitForSingleObject(p.handle.get(), 5000);
    }
}

namespace {

bool Marque(const std::string& marqueur) {
    std::string octets;
    return LireFichier(marqueur, octets) && !octets.empty();
}

// 100 ns units since 1601: when the process was created, 0 when it cannot be read.
ULONGLONG Creation(HANDLE processus) {
    FILETIME creation{}, fin{}, noyau{}, utilisateur{};
    if (!GetProcessTimes(processus, &creation, &fin, &noyau, &utilisateur)) return 0;
    return (static_cast<ULONGLONG>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

bool EstHote(const wchar_t* image) {
    return _wcsicmp(image, L"wscript.exe") == 0 || _wcsicmp(image, L"cscript.exe") == 0;
}

// A process created since `depuis` that is a child of `parent` or a script
// host: what may still run the script. A pid may be reused, hence the date.
bool HoteEnCours(DWORD parent, ULONGLONG depuis) {
    // CreateToolhelp32Snapshot fails with INVALID_HANDLE_VALUE, as CreateFile does.
    const Fichier instantane(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!instantane) return true;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32FirstW(instantane.get(), &e); ok;
         ok = Process32NextW(instantane.get(), &e)) {
        if (e.th32ParentProcessID != parent && !EstHote(e.szExeFile)) continue;
        const Noyau h(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, e.th32ProcessID));
        if (!h) continue;  // gone since the snapshot
        if (WaitForSingleObject(h.get(), 0) == WAIT_OBJECT_0) continue;
        if (Creation(h.get()) >= depuis) return true;
    }
    return false;
}

}  // namespace

std::vector<std::wstring> ModulesDe(DWORD pid) {
    std::vector<std::wstring> modules;
    HANDLE s = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (s == INVALID_HANDLE_VALUE) return modules;
    MODULEENTRY32W m{};
    m.dwSize = sizeof m;
    for (BOOL ok = Module32FirstW(s, &m); ok; ok = Module32NextW(s, &m))
        modules.push_back(m.szExePath);
    CloseHandle(s);
    return modules;
}

bool ScriptLance(const Processus& p, const std::string& marqueur, DWORD ms) {
    if (!p.handle || WaitForSingleObject(p.handle.get(), 0) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program is still running: nothing can be said of its script";
        return Marque(marqueur);
    }
    // A host it started exists by the time it ended: its start waits for that.
    const ULONGLONG depuis = Creation(p.handle.get());
    if (Attendre([&] { return Marque(marqueur) || !HoteEnCours(p.pid, depuis); }, ms))
        return Marque(marqueur);
    ADD_FAILURE() << "a script host started for the program still runs after " << ms << " ms";
    return Marque(marqueur);
}

HWND FenetreVisible(DWORD pid, const wchar_t* classe) {
    return ChercherFenetreDe(pid, classe, true);
}

HWND AttendreFenetre(DWORD pid, const wchar_t* classe, DWORD ms) {
    const DWORD debut = GetTickCount();
    do {
        if (HWND h = FenetreVisible(pid, classe)) return h;
        Sleep(20);
    } while (GetTickCount() - debut < ms);
    return nullptr;
}

bool AttendreFichier(const std::string& chemin, DWORD ms) {
    const DWORD debut = GetTickCount();
    do {
        std::string octets;
        if (LireFichier(chemin, octets) && !octets.empty()) return true;
        Sleep(20);
    } while (GetTickCount() - debut < ms);
    return false;
}

ValeurTemporaire::ValeurTemporaire(HKEY racine, std::string sousCle, std::string nom)
    : racine_(racine), sousCle_(std::move(sousCle)), nom_(std::move(nom)) {
    // The first missing component: the tree the test creates and removes again.
    for (size_t i = 0; i <= sousCle_.size(); ++i) {
        if (i != sousCle_.size() && sousCle_[i] != '\\') continue;
        if (!CleOuverte(racine_, sousCle_.substr(0, i), KEY_READ)) {
            creee_ = sousCle_.substr(0, i);
            break;
        }
    }
    if (const Cle cle = CleOuverte(racine_, sousCle_, KEY_READ)) {
        cleExistait_ = true;
        DWORD taille = 0;
        if (RegQueryValueExA(cle.get(), nom_.c_str(), nullptr, &type_, nullptr, &taille) ==
            ERROR_SUCCESS) {
            ancien_.resize(taille);
            existait_ =
                RegQueryValueExA(cle.get(), nom_.c_str(), nullptr, &type_,
                                 reinterpret_cast<BYTE*>(ancien_.data()), &taille) == ERROR_SUCCESS;
            ancien_.resize(taille);
        }
    }
}

ValeurTemporaire::~ValeurTemporaire() {
    if (!cleExistait_) {
        if (!creee_.empty()) RegDeleteTreeA(racine_, creee_.c_str());
        return;
    }
    if (existait_) {
        Ecrire(type_, ancien_);
    } else {
        Effacer();
    }
}

void ValeurTemporaire::Ecrire(DWORD type, const std::string& octets) {
    LONG erreur = 0;
    const Cle cle = CleCreee(racine_, sousCle_, KEY_WRITE, &erreur);
    ASSERT_EQ(erreur, ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(cle.get(), nom_.c_str(), 0, type,
                             reinterpret_cast<const BYTE*>(octets.data()),
                             static_cast<DWORD>(octets.size())),
              ERROR_SUCCESS);
}

void ValeurTemporaire::Effacer() {
    if (const Cle cle = CleOuverte(racine_, sousCle_, KEY_WRITE))
        RegDeleteValueA(cle.get(), nom_.c_str());
}

}  // namespace veldorin::test

namespace veldorin::test {
namespace {

constexpr const char* kTypes[] = {"JSFile",  "JSEFile", "VBSFile",     "VBEFile",
                                  "WSHFile", "WSFFile", "DocShortcut", "ShellScrap"};

}  // namespace

HWND FenetreDe(DWORD pid, const wchar_t* classe) {
    return ChercherFenetreDe(pid, classe, false);
}

std::wstring Texte(HWND h) {
    wchar_t tampon[4096] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(tampon), SMTO_ABORTIFHUNG,
                        5000, &n);
    return tampon;
}

std::vector<std::wstring> Lignes(HWND liste) {
    wchar_t classe[32] = {};
    GetClassNameW(liste, classe, 32);
    const bool combo = lstrcmpiW(classe, L"ComboBox") == 0;
    std::vector<std::wstring> lignes;
    const LRESULT n = SendMessageW(liste, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        const LRESULT lg = SendMessageW(liste, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
        std::wstring t(static_cast<size_t>(lg < 0 ? 0 : lg) + 1, L'\0');
        SendMessageW(liste, combo ? CB_GETLBTEXT : LB_GETTEXT, i,
                     reinterpret_cast<LPARAM>(t.data()));
        t.resize(static_cast<size_t>(lg < 0 ? 0 : lg));
        lignes.push_back(t);
    }
    return lignes;
}

namespace {

// A piece of memory in the process of a window, freed with it.
class MemoireDe {
  public:
    MemoireDe(HWND fenetre, size_t taille) : taille_(taille) {
        DWORD pid = 0;
        GetWindowThreadProcessId(fenetre, &pid);
        processus_.reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (processus_)
            adresse_ = VirtualAllocEx(processus_.get(), nullptr, taille, MEM_COMMIT | MEM_RESERVE,
                                      PAGE_READWRITE);
    }
    ~MemoireDe() {
        if (adresse_ != nullptr) VirtualFreeEx(processus_.get(), adresse_, 0, MEM_RELEASE);
    }
    MemoireDe(const MemoireDe&) = delete;
    MemoireDe& operator=(const MemoireDe&) = delete;
    explicit operator bool() const { return adresse_ != nullptr; }
    char* Adresse(size_t decalage = 0) const { return static_cast<char*>(adresse_) + decalage; }
    bool Ecrire(size_t decalage, const void* octets, size_t n) const {
        return decalage + n <= taille_ &&
               WriteProcessMemory(processus_.get(), Adresse(decalage), octets, n, nullptr);
    }
    bool Lire(size_t decalage, void* octets, size_t n) const {
        return decalage + n <= taille_ &&
               ReadProcessMemory(processus_.get(), Adresse(decalage), octets, n, nullptr);
    }

  private:
    Noyau processus_;
    void* adresse_ = nullptr;
    size_t taille_;
};

constexpr int kTexteMax = 4096;  // characters of a cell read back

// One text the list view (or its header) writes at pszText, in the memory of
// its process: the structure first, the text after it.
template <typename Structure>
std::wstring TexteDistant(HWND h, UINT message, WPARAM wp, Structure s, const MemoireDe& m) {
    s.pszText = reinterpret_cast<wchar_t*>(m.Adresse(sizeof s));
    s.cchTextMax = kTexteMax;
    const wchar_t vide = L'\0';
    if (!m.Ecrire(0, &s, sizeof s) || !m.Ecrire(sizeof s, &vide, sizeof vide)) return L"?";
    SendMessageW(h, message, wp, reinterpret_cast<LPARAM>(m.Adresse()));
    std::wstring texte(kTexteMax, L'\0');
    if (!m.Lire(sizeof s, texte.data(), kTexteMax * sizeof(wchar_t))) return L"?";
    texte.resize(wcsnlen(texte.c_str(), kTexteMax));
    return texte;
}

}  // namespace

std::vector<std::vector<std::wstring>> Cellules(HWND tableau) {
    std::vector<std::vector<std::wstring>> lignes;
    const MemoireDe m(tableau, sizeof(LVITEMW) + (kTexteMax + 1) * sizeof(wchar_t));
    if (!m) return lignes;
    const int colonnes = static_cast<int>(
        SendMessageW(reinterpret_cast<HWND>(SendMessageW(tableau, LVM_GETHEADER, 0, 0)),
                     HDM_GETITEMCOUNT, 0, 0));
    const int n = static_cast<int>(SendMessageW(tableau, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::vector<std::wstring> ligne;
        for (int c = 0; c < colonnes; ++c) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.iSubItem = c;
            ligne.push_back(
                TexteDistant(tableau, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), item, m));
        }
        lignes.push_back(ligne);
    }
    return lignes;
}

std::vector<std::wstring> TitresColonnes(HWND tableau) {
    std::vector<std::wstring> titres;
    HWND entete = reinterpret_cast<HWND>(SendMessageW(tableau, LVM_GETHEADER, 0, 0));
    const MemoireDe m(tableau, sizeof(HDITEMW) + (kTexteMax + 1) * sizeof(wchar_t));
    if (!m || entete == nullptr) return titres;
    const int n = static_cast<int>(SendMessageW(entete, HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < n; ++c) {
        HDITEMW item{};
        item.mask = HDI_TEXT;
        titres.push_back(TexteDistant(entete, HDM_GETITEMW, static_cast<WPARAM>(c), item, m));
    }
    return titres;
}

RECT RectangleEcran(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool AuPremierPlan(HWND h) {
    HWND racine = GetAncestor(h, GA_ROOT);
    if (racine == nullptr) return false;
    if (GetForegroundWindow() != racine) SetForegroundWindow(racine);
    return Attendre([&] { return GetForegroundWindow() == racine; }, 5000);
}

namespace {

// The mouse position as SendInput takes it: 0 to 65535 across the whole
// virtual screen. Rounded up, so that the system's scaling back (which drops
// the fraction) lands on the very pixel.
LONG Normaliser(LONG pixel, int origine, int etendue) {
    return static_cast<LONG>((static_cast<LONGLONG>(pixel - origine) * 65536 + etendue - 1) /
                             etendue);
}

// Every event says where the mouse is: under Wine, a pointer event of the
// display that comes late may put the cursor back where it was before.
INPUT Souris(POINT ecran, DWORD bouton) {
    INPUT i{};
    i.type = INPUT_MOUSE;
    i.mi.dx = Normaliser(ecran.x, GetSystemMetrics(SM_XVIRTUALSCREEN),
                         GetSystemMetrics(SM_CXVIRTUALSCREEN));
    i.mi.dy = Normaliser(ecran.y, GetSystemMetrics(SM_YVIRTUALSCREEN),
                         GetSystemMetrics(SM_CYVIRTUALSCREEN));
    i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | bouton;
    return i;
}

DWORD dernierClic = GetTickCount() - 10000;
POINT ouDernierClic{-10000, -10000};

// Two clicks closer than the double-click time make one double-click when the
// second is within the double-click rectangle of the first; further away they
// are two clicks, as a person's quick clicks on two controls are.
void AttendreApresLeClicPrecedent(POINT ecran) {
    if (std::abs(ecran.x - ouDernierClic.x) >= GetSystemMetrics(SM_CXDOUBLECLK) ||
        std::abs(ecran.y - ouDernierClic.y) >= GetSystemMetrics(SM_CYDOUBLECLK))
        return;
    while (GetTickCount() - dernierClic <= GetDoubleClickTime()) Sleep(20);
}

}  // namespace

bool AmenerSouris(POINT ecran) {
    INPUT deplacement = Souris(ecran, 0);
    if (SendInput(1, &deplacement, sizeof(INPUT)) != 1) return false;
    // The tooltip of a control pointed at before goes once the mouse leaves
    // it; until then it would take a click there.
    Sleep(50);
    Attendre(
        [&] {
            wchar_t classe[32] = {};
            GetClassNameW(WindowFromPoint(ecran), classe, 32);
            return lstrcmpiW(classe, TOOLTIPS_CLASSW) != 0;
        },
        3000);
    return true;
}

void EcarterSouris() {
    AmenerSouris(
        POINT{GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
              GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1});
}

bool BoutonGauche(POINT ecran, bool enfonce) {
    if (enfonce) AttendreApresLeClicPrecedent(ecran);
    INPUT i = Souris(ecran, enfonce ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    const bool ok = SendInput(1, &i, sizeof(INPUT)) == 1;
    if (!enfonce) {
        dernierClic = GetTickCount();
        ouDernierClic = ecran;
    }
    return ok;
}

bool CliquerEn(POINT ecran, bool double_) {
    if (!AmenerSouris(ecran)) return false;
    AttendreApresLeClicPrecedent(ecran);
    INPUT clic[4] = {Souris(ecran, MOUSEEVENTF_LEFTDOWN), Souris(ecran, MOUSEEVENTF_LEFTUP),
                     Souris(ecran, MOUSEEVENTF_LEFTDOWN), Souris(ecran, MOUSEEVENTF_LEFTUP)};
    const UINT n = double_ ? 4 : 2;
    const bool ok = SendInput(n, clic, sizeof(INPUT)) == n;
    dernierClic = GetTickCount();
    ouDernierClic = ecran;
    return ok;
}

bool Cliquer(HWND controle) {
    if (controle == nullptr || !AuPremierPlan(controle)) return false;
    return CliquerEn(Centre(RectangleEcran(controle)));
}

bool DoubleCliquer(HWND liste, int i) {
    if (liste == nullptr || !AuPremierPlan(liste)) return false;
    RECT ligne{}, client{};
    auto rectangle = [&] {
        return SendMessageW(liste, LB_GETITEMRECT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(&ligne)) != LB_ERR &&
               GetClientRect(liste, &client);
    };
    if (!rectangle()) return false;
    // A line out of sight is scrolled to first, as a person would.
    if (ligne.top < client.top || ligne.bottom > client.bottom) {
        SendMessageW(liste, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
        if (!rectangle()) return false;
    }
    MapWindowPoints(liste, nullptr, reinterpret_cast<POINT*>(&ligne), 2);
    return CliquerEn(Centre(ligne), true);
}

bool CliquerLigne(HWND tableau, int i) {
    if (tableau == nullptr || !AuPremierPlan(tableau)) return false;
    const MemoireDe m(tableau, sizeof(RECT));
    RECT cellule{LVIR_LABEL, 0, 0, 0};
    auto rectangle = [&] {
        cellule = RECT{LVIR_LABEL, 0, 0, 0};
        return m.Ecrire(0, &cellule, sizeof cellule) &&
               SendMessageW(tableau, LVM_GETITEMRECT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(m.Adresse())) &&
               m.Lire(0, &cellule, sizeof cellule);
    };
    // A row out of sight is scrolled to first, as a person would.
    if (!m || !SendMessageW(tableau, LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), FALSE) ||
        !rectangle())
        return false;
    MapWindowPoints(tableau, nullptr, reinterpret_cast<POINT*>(&cellule), 2);
    return CliquerEn(Centre(cellule));
}

RECT RectangleLigne(HWND tableau, int i) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    const MemoireDe m(tableau, sizeof(RECT));
    if (!m || !m.Ecrire(0, &r, sizeof r) ||
        !SendMessageW(tableau, LVM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(m.Adresse())) ||
        !m.Lire(0, &r, sizeof r))
        return RECT{};
    MapWindowPoints(tableau, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool PosterClic(HWND bouton) {
    return bouton != nullptr && PostMessageW(bouton, BM_CLICK, 0, 0);
}

void Touche(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

HWND BoiteDeMessage(DWORD pid) {
    return FenetreVisible(pid, L"#32770");
}

std::wstring TextesDe(HWND dialogue) {
    std::wstring textes;
    for (HWND c = GetWindow(dialogue, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t classe[32] = {};
        GetClassNameW(c, classe, 32);
        if (lstrcmpiW(classe, L"Static") != 0) continue;
        const std::wstring t = Texte(c);
        if (t.empty()) continue;
        if (!textes.empty()) textes += L"\n";
        textes += t;
    }
    return textes;
}

std::wstring RepondreOk(DWORD pid, DWORD ms) {
    HWND boite = nullptr;
    if (!Attendre([&] { return (boite = BoiteDeMessage(pid)) != nullptr; }, ms)) {
        ADD_FAILURE() << "no message box";
        return L"";
    }
    const std::wstring textes = TextesDe(boite);
    PostMessageW(boite, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Attendre([&] { return !IsWindow(boite); }, ms)) << "the message box stays";
    return textes;
}

void Repeindre(HWND fenetre) {
    RedrawWindow(fenetre, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Sleep(150);
}

Image LireEcran(const RECT& r) {
    Image image;
    image.cx = std::max(0L, r.right - r.left);
    image.cy = std::max(0L, r.bottom - r.top);
    if (image.cx == 0 || image.cy == 0) return image;
    HDC ecran = GetDC(nullptr);
    HDC memoire = CreateCompatibleDC(ecran);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), image.cx, -image.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(ecran, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ ancien = SelectObject(memoire, dib);
    BitBlt(memoire, 0, 0, image.cx, image.cy, ecran, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* bgrx = static_cast<const BYTE*>(bits);
    image.pixels.resize(static_cast<size_t>(image.cx) * image.cy);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = RGB(bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]);
    SelectObject(memoire, ancien);
    DeleteObject(dib);
    DeleteDC(memoire);
    ReleaseDC(nullptr, ecran);
    return image;
}

bool Capturer(HWND fenetre, const std::string& nom) {
    Repeindre(fenetre);
    RECT r;
    if (!GetWindowRect(fenetre, &r)) return false;
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    HDC ecran = GetDC(nullptr);
    HDC memoire = CreateCompatibleDC(ecran);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(ecran, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ ancien = SelectObject(memoire, image);
    BitBlt(memoire, 0, 0, cx, cy, ecran, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD ligne = static_cast<DWORD>((cx * 3 + 3) & ~3);
    BITMAPFILEHEADER fh{
        0x4D42,
        static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + ligne * cy), 0, 0,
        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::string octets(reinterpret_cast<const char*>(&fh), sizeof fh);
    octets.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(BITMAPINFOHEADER));
    octets.append(static_cast<const char*>(bits), ligne * cy);
    SelectObject(memoire, ancien);
    DeleteObject(image);
    DeleteDC(memoire);
    ReleaseDC(nullptr, ecran);
    const std::string dossier = Dossier(ProgrammeConstruit()) + "\\artifacts";
    CreateDirectoryA(dossier.c_str(), nullptr);
    EcrireFichier(dossier + "\\" + nom + ".bmp", octets);
    return true;
}

std::string DefautDe(HKEY racine, const std::string& sousCle) {
    char tampon[1024] = {};
    LONG taille = sizeof tampon;
    if (RegQueryValueA(racine, sousCle.c_str(), tampon, &taille) != ERROR_SUCCESS) return {};
    return tampon;
}

std::string TexteDe(HKEY racine, const std::string& sousCle, const char* nom) {
    char tampon[1024] = {};
    DWORD taille = sizeof tampon - 1;
    const Cle cle = CleOuverte(racine, sousCle, KEY_READ);
    if (!cle) return {};
    const LONG lu = RegQueryValueExA(cle.get(), nom, nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(tampon), &taille);
    return lu == ERROR_SUCCESS ? tampon : std::string();
}

bool CleExiste(HKEY racine, const std::string& sousCle) {
    return static_cast<bool>(CleOuverte(racine, sousCle, KEY_READ));
}

EtatTypes::EtatTypes() {
    for (const char* t : kTypes) {
        const std::string shell = std::string(t) + "\\Shell";
        shellExistait_.push_back(CleExiste(HKEY_CLASSES_ROOT, shell));
        defauts_.emplace_back(t, DefautDe(HKEY_CLASSES_ROOT, shell));
    }
}

EtatTypes::~EtatTypes() {
    for (size_t i = 0; i < defauts_.size(); ++i) {
        const std::string shell = defauts_[i].first + "\\Shell";
        RegDeleteTreeA(HKEY_CLASSES_ROOT, (shell + "\\Warn").c_str());
        if (!shellExistait_[i]) {
            RegDeleteTreeA(HKEY_CLASSES_ROOT, shell.c_str());
            continue;
        }
        const Cle cle = CleOuverte(HKEY_CLASSES_ROOT, shell, KEY_WRITE);
        if (!cle) continue;
        const std::string& v = defauts_[i].second;
        if (v.empty()) {
            RegDeleteValueA(cle.get(), "");
        } else {
            RegSetValueExA(cle.get(), "", 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                           static_cast<DWORD>(v.size() + 1));
        }
    }
}

CleVerrouillee::CleVerrouillee(HKEY racine, std::string sousCle, REGSAM permis)
    : racine_(racine), sousCle_(std::move(sousCle)) {
    // The first missing component: the tree made here and removed afterwards.
    for (size_t i = 0; i <= sousCle_.size() && creee_.empty(); ++i) {
        if (i != sousCle_.size() && sousCle_[i] != '\\') continue;
        if (!CleExiste(racine_, sousCle_.substr(0, i))) creee_ = sousCle_.substr(0, i);
    }
    const Cle cle = CleCreee(racine_, sousCle_, KEY_ALL_ACCESS);
    if (!cle) {
        ADD_FAILURE() << "cannot create " << sousCle_;
        return;
    }
    SECURITY_DESCRIPTOR sd;
    alignas(DWORD) BYTE acl[256];
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(reinterpret_cast<ACL*>(acl), sizeof acl, ACL_REVISION);
    if (permis != 0) {
        SID_IDENTIFIER_AUTHORITY monde = SECURITY_WORLD_SID_AUTHORITY;
        PSID tous = nullptr;
        AllocateAndInitializeSid(&monde, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &tous);
        EXPECT_TRUE(AddAccessAllowedAce(reinterpret_cast<ACL*>(acl), ACL_REVISION, permis, tous));
        FreeSid(tous);
    }
    SetSecurityDescriptorDacl(&sd, TRUE, reinterpret_cast<ACL*>(acl), FALSE);
    EXPECT_EQ(RegSetKeySecurity(cle.get(), DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
}

CleVerrouillee::~CleVerrouillee() {
    // The owner may always rewrite the DACL.
    if (const Cle cle = CleOuverte(racine_, sousCle_, WRITE_DAC)) {
        SECURITY_DESCRIPTOR sd;
        InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
        RegSetKeySecurity(cle.get(), DACL_SECURITY_INFORMATION, &sd);
    }
    if (!creee_.empty()) RegDeleteTreeA(racine_, creee_.c_str());
}

namespace {

bool EstCeCompteAdministrateur(PSID sid) {
    HANDLE jeton = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton)) return false;
    alignas(TOKEN_USER) unsigned char tampon[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD taille = 0;
    const bool moi = GetTokenInformation(jeton, TokenUser, tampon, sizeof tampon, &taille) &&
                     EqualSid(sid, reinterpret_cast<TOKEN_USER*>(tampon)->User.Sid);
    CloseHandle(jeton);
    alignas(SID) unsigned char admins[SECURITY_MAX_SID_SIZE];
    taille = sizeof admins;
    BOOL membre = FALSE;
    return moi && CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &taille) &&
           CheckTokenMembership(nullptr, admins, &membre) && membre;
}

bool SidSur(PSID sid) {
    return IsWellKnownSid(sid, WinLocalSystemSid) ||
           IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || EstCeCompteAdministrateur(sid);
}

// Owner and DACL of the object itself, a link in its place not followed.
struct Securite {
    PSECURITY_DESCRIPTOR sd = nullptr;
    PSID proprietaire = nullptr;
    PACL dacl = nullptr;
    explicit Securite(const std::string& chemin) {
        HANDLE f = CreateFileA(chemin.c_str(), READ_CONTROL,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (f == INVALID_HANDLE_VALUE) return;
        if (GetSecurityInfo(f, SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &proprietaire,
                            nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
            sd = nullptr;
        CloseHandle(f);
    }
    ~Securite() {
        if (sd != nullptr) LocalFree(sd);
    }
};

}  // namespace

bool ProprietaireSur(const std::string& chemin) {
    const Securite s(chemin);
    return s.sd != nullptr && s.proprietaire != nullptr && SidSur(s.proprietaire);
}

bool AutruiPeutModifier(const std::string& chemin) {
    const Securite s(chemin);
    // Unreadable, or no DACL at all: anyone may.
    if (s.sd == nullptr || s.dacl == nullptr) return true;
    constexpr DWORD kModifier = DELETE | WRITE_DAC | WRITE_OWNER | FILE_DELETE_CHILD |
                                FILE_WRITE_ATTRIBUTES | GENERIC_ALL | GENERIC_WRITE;
    for (DWORD i = 0; i < s.dacl->AceCount; ++i) {
        ACE_HEADER* entete = nullptr;
        if (!GetAce(s.dacl, i, reinterpret_cast<void**>(&entete))) return true;
        if (entete->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        if (entete->AceFlags & INHERIT_ONLY_ACE) continue;  // for what it holds
        const auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entete);
        PSID sid = const_cast<DWORD*>(&ace->SidStart);
        if ((ace->Mask & kModifier) == 0) continue;
        if (SidSur(sid) || (s.proprietaire != nullptr && EqualSid(sid, s.proprietaire))) continue;
        return true;
    }
    return false;
}

namespace {

// A Unix program of the host, run to its end.
bool LancerUnix(std::string commande) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, commande.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

}  // namespace

bool DonnerAUnAutreCompte(const std::string& chemin) {
    using VersUnix = char*(CDECL*)(const wchar_t*);
    const auto versUnix = reinterpret_cast<VersUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (versUnix == nullptr) return false;
    char* unix = versUnix(Large(chemin).c_str());
    if (unix == nullptr) return false;
    const std::string cible = "\"" + std::string(unix) + "\"";
    HeapFree(GetProcessHeap(), 0, unix);
    // Open to everyone too, as a user's own folder may be; the new mode also
    // makes Wine read the owner again.
    if (!LancerUnix("Z:\\bin\\chown 65534 " + cible) || !LancerUnix("Z:\\bin\\chmod 777 " + cible))
        return false;
    // Done when the folder says so.
    return !ProprietaireSur(chemin);
}

}  // namespace veldorin::test
