#include "journal/journal_win.h"

#include <windows.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/dates.h"
#include "journal/sha256.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

constexpr wchar_t kSource[] = L"VELDORIN";
constexpr wchar_t kCleSource[] =
    L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\VELDORIN";

std::wstring Variable(const wchar_t* nom) {
    wchar_t tampon[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(nom, tampon, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(tampon, n);
}

// Domain\name of the account the process runs as, from its token: no DLL
// beyond the registry's, which is loaded already.
std::string Utilisateur() {
    HANDLE jeton = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton)) return {};
    const Noyau tenu(jeton);
    alignas(TOKEN_USER) unsigned char tampon[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD taille = 0;
    if (!GetTokenInformation(jeton, TokenUser, tampon, sizeof tampon, &taille)) return {};
    wchar_t nom[256], domaine[256];
    DWORD n = 256, d = 256;
    SID_NAME_USE usage;
    if (!LookupAccountSidW(nullptr, reinterpret_cast<TOKEN_USER*>(tampon)->User.Sid, nom, &n,
                           domaine, &d, &usage))
        return {};
    return Utf8DepuisLarge(d > 0 ? std::wstring(domaine, d) + L"\\" + std::wstring(nom, n)
                                 : std::wstring(nom, n));
}

Horodatage DeSysteme(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

unsigned long long EnNombre(const FILETIME& f) {
    return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}

FILETIME Creation(HANDLE processus) {
    FILETIME creation{}, fin, noyau, utilisateur;
    GetProcessTimes(processus, &creation, &fin, &noyau, &utilisateur);
    return creation;
}

// The image of the process that started this one. Its id may have been given
// to a newer process once it ended: one created after this one is not it.
std::string ProgrammeParent() {
    const Fichier instantane(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!instantane) return {};
    PROCESSENTRY32W pe{};
    pe.dwSize = sizeof pe;
    DWORD parent = 0;
    const DWORD moi = GetCurrentProcessId();
    for (BOOL ok = Process32FirstW(instantane.get(), &pe); ok;
         ok = Process32NextW(instantane.get(), &pe))
        if (pe.th32ProcessID == moi) {
            parent = pe.th32ParentProcessID;
            break;
        }
    if (parent == 0) return {};
    const Noyau processus(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent));
    if (!processus) return {};
    if (EnNombre(Creation(processus.get())) > EnNombre(Creation(GetCurrentProcess()))) return {};
    return Utf8DepuisLarge(ImageDuProcessus(processus.get()));
}

std::wstring SansDernier(std::wstring chemin) {
    while (!chemin.empty() && (chemin.back() == L'\\' || chemin.back() == L'/')) chemin.pop_back();
    return chemin;
}

std::wstring CheminJournal(std::string_view nom) {
    return DossierJournal() + L"\\" + LargeDepuisUtf8(nom);
}

// Everyone of the machine may wait on it and release it; in the Global
// namespace so that the users of all sessions share it.
Noyau MutexJournal() {
    PSECURITY_DESCRIPTOR sd = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100001;;;AU)", SDDL_REVISION_1, &sd, nullptr);
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    Noyau m(CreateMutexW(sd != nullptr ? &sa : nullptr, FALSE, L"Global\\VELDORIN-journal"));
    if (sd != nullptr) LocalFree(sd);
    if (!m)
        m.reset(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, L"Global\\VELDORIN-journal"));
    if (!m) m.reset(CreateMutexW(nullptr, FALSE, L"Local\\VELDORIN-journal"));
    return m;
}

std::string Erreur(std::string_view quoi, DWORD code) {
    return std::string(quoi) + " : erreur " + std::to_string(code);
}

// For appending only, shared with every other writer, reader and renamer.
// A file held without sharing is tried again for a moment.
Fichier OuvrirJournal(const std::wstring& chemin, DWORD& code) {
    for (int essai = 0;; ++essai) {
        Fichier f(CreateFileW(chemin.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        code = GetLastError();
        if (f || code != ERROR_SHARING_VIOLATION || essai == 10) return f;
        Sleep(20);
    }
}

bool Ecrire(HANDLE f, std::string_view octets) {
    DWORD ecrits = 0;
    return WriteFile(f, octets.data(), static_cast<DWORD>(octets.size()), &ecrits, nullptr) &&
           ecrits == octets.size();
}

void Signaler(const Enregistrement& e) {
    const DescriptionEvenement& d = Decrire(e.evenement);
    std::vector<std::wstring> textes;
    for (const std::string& s : Insertions(e)) textes.push_back(LargeDepuisUtf8(s));
    std::vector<LPCWSTR> pointeurs;
    for (const std::wstring& t : textes) pointeurs.push_back(t.c_str());
    HANDLE source = RegisterEventSourceW(nullptr, kSource);
    if (source == nullptr) return;
    ReportEventW(source, static_cast<WORD>(d.gravite), 0, d.id, nullptr,
                 static_cast<WORD>(pointeurs.size()), 0, pointeurs.data(), nullptr);
    DeregisterEventSource(source);
}

Noyau filEnregistrement;

struct Tache {
    std::wstring script;
};

DWORD WINAPI EnregistrerBlocage(void* parametre) {
    const std::unique_ptr<Tache> tache(static_cast<Tache*>(parametre));
    // Why it was blocked: the list as the decision just found it.
    const std::string liste = CheminListeBlanche();
    const bool illisible = !FileExists(liste) || !LireTout(liste).has_value();
    Enregistrement e = NouvelEnregistrement(illisible ? Evenement::BloqueListeIllisible
                                                      : Evenement::BloqueNonListe);
    DecrireScript(e, tache->script);
    Enregistrer(e);
    return 0;
}

}  // namespace

std::wstring DossierJournal() {
    std::wstring racine = SansDernier(Variable(L"ProgramData"));
    if (racine.empty()) {
        using DossierPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
        constexpr int kCsidlCommonAppdata = 0x0023;
        wchar_t chemin[MAX_PATH];
        const auto dossier = FonctionSysteme<DossierPath>(L"shell32.dll", "SHGetFolderPathW");
        if (dossier != nullptr &&
            SUCCEEDED(dossier(nullptr, kCsidlCommonAppdata, nullptr, 0, chemin)))
            racine = SansDernier(chemin);
    }
    if (racine.empty()) return {};
    return racine + L"\\VELDORIN";
}

namespace {

// The journal's folder with its rights; one already there keeps its own
// unless `redonner`.
bool CreerDossierJournal(bool redonner) {
    const std::wstring dossier = DossierJournal();
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (dossier.empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                               kSddlDossierJournal, SDDL_REVISION_1, &sd, nullptr))
        return false;
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    bool ok = CreateDirectoryW(dossier.c_str(), &sa) != FALSE;
    if (!ok && GetLastError() == ERROR_ALREADY_EXISTS)
        ok = !redonner ||
             SetFileSecurityW(dossier.c_str(),
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, sd);
    LocalFree(sd);
    return ok;
}

}  // namespace

bool InstallerEnregistrement() {
    bool ok = true;
    HKEY cle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCleSource, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &cle,
                        nullptr) == ERROR_SUCCESS) {
        const Cle tenue(cle);
        const std::wstring exe = CheminProgrammeLarge();
        const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
        ok = RegSetValueExW(cle, L"EventMessageFile", 0, REG_EXPAND_SZ,
                            reinterpret_cast<const BYTE*>(exe.c_str()),
                            static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t))) ==
                 ERROR_SUCCESS &&
             RegSetValueExW(cle, L"TypesSupported", 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&types), sizeof types) == ERROR_SUCCESS;
    } else {
        ok = false;
    }
    // A folder already there (an earlier installation) is given the rights again.
    return CreerDossierJournal(true) && ok;
}

bool RetirerSourceEvenements() {
    const LSTATUS r = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kCleSource);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

Enregistrement NouvelEnregistrement(Evenement evenement) {
    Enregistrement e;
    e.evenement = evenement;
    // One instant for both dates.
    FILETIME maintenant;
    GetSystemTimeAsFileTime(&maintenant);
    SYSTEMTIME utc, locale;
    FileTimeToSystemTime(&maintenant, &utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &locale)) locale = utc;
    const Horodatage hu = DeSysteme(utc), hl = DeSysteme(locale);
    e.dateUtc = DateUtc(hu);
    e.dateLocale = DateLocale(hl, DecalageMinutes(hu, hl));
    e.utilisateur = Utilisateur();
    return e;
}

void DecrireScript(Enregistrement& e, std::wstring_view script) {
    e.script = Utf8DepuisLarge(script);
    e.ouvertPar = ProgrammeParent();
    const std::wstring chemin(script);
    // Where the 64-bit system, which would run it, has it.
    const VueNative vue;
    wchar_t tampon[32768];
    const DWORD n = GetLongPathNameW(chemin.c_str(), tampon, 32768);
    if (n > 0 && n < 32768) e.cheminLong = Utf8DepuisLarge(std::wstring_view(tampon, n));
    const ContenuFichier contenu = DecrireFichier(chemin);
    e.taille = contenu.taille;
    e.empreinte = contenu.empreinte;
}

ContenuFichier DecrireFichier(const std::wstring& chemin) {
    ContenuFichier contenu;
    const VueNative vue;
    const Fichier f(CreateFileW(chemin.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) return contenu;
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(f.get(), &taille)) return contenu;
    contenu.taille = static_cast<std::uint64_t>(taille.QuadPart);
    if (*contenu.taille > kTailleMaxEmpreinte) return contenu;
    EmpreinteFichier empreinte;
    EmpreinteDebut(empreinte);
    std::vector<char> morceau(64 * 1024);
    for (;;) {
        DWORD lus = 0;
        if (!ReadFile(f.get(), morceau.data(), static_cast<DWORD>(morceau.size()), &lus, nullptr))
            return contenu;
        if (lus == 0) break;
        if (!EmpreinteAjoute(empreinte, std::string_view(morceau.data(), lus))) break;
    }
    contenu.empreinte = EmpreinteFin(empreinte);
    return contenu;
}

namespace {

// Enough for the last events many times over; a file grown past it (users
// append past the limit until an administrator's run rotates) is read from
// there on, its first line, cut, left out.
constexpr std::uint64_t kLectureMax = 8 * kTailleMaxJournal;

// The file's text, "" when it is not there; nothing when it is there but
// cannot be read.
std::optional<std::string> LireFin(const std::wstring& chemin) {
    const Fichier f(CreateFileW(chemin.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(f.get(), &taille)) return std::nullopt;
    const std::uint64_t total = static_cast<std::uint64_t>(taille.QuadPart);
    const std::uint64_t debut = total > kLectureMax ? total - kLectureMax : 0;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(debut);
    if (debut > 0 && !SetFilePointerEx(f.get(), position, nullptr, FILE_BEGIN)) return std::nullopt;
    std::string texte(static_cast<std::size_t>(total - debut), '\0');
    std::size_t lus = 0;
    while (lus < texte.size()) {
        DWORD n = 0;
        if (!ReadFile(f.get(), texte.data() + lus, static_cast<DWORD>(texte.size() - lus), &n,
                      nullptr))
            return std::nullopt;
        if (n == 0) break;  // cut shorter meanwhile
        lus += n;
    }
    texte.resize(lus);
    if (debut > 0) {
        const std::size_t lf = texte.find('\n');
        texte.erase(0, lf == std::string::npos ? texte.size() : lf + 1);
    }
    return texte;
}

}  // namespace

LectureJournal LireJournal(std::size_t nombre) {
    LectureJournal lecture;
    if (DossierJournal().empty()) {
        lecture.illisible = true;
        return lecture;
    }
    const std::optional<std::string> journal = LireFin(CheminJournal(kNomJournal));
    const std::optional<std::string> ancien = LireFin(CheminJournal(kNomAncienJournal));
    lecture.illisible = !journal || !ancien;
    lecture.evenements =
        DerniersEvenements(journal.value_or(std::string()), ancien.value_or(std::string()), nombre);
    return lecture;
}

bool AjouterAuJournal(std::string_view ligne, std::string& erreur) {
    const std::wstring dossier = DossierJournal();
    if (dossier.empty()) {
        erreur = "dossier ProgramData inconnu";
        return false;
    }
    const std::wstring chemin = CheminJournal(kNomJournal);
    // One writer at a time, across processes and sessions: an append is then
    // whole on any file system, and the size read is still the size when the
    // file is started or rotated. A writer stuck holding it for long does not
    // keep the others from recording.
    const Noyau mutex = MutexJournal();
    const DWORD attente = mutex ? WaitForSingleObject(mutex.get(), 3000) : WAIT_FAILED;
    const bool tenu = attente == WAIT_OBJECT_0 || attente == WAIT_ABANDONED;
    DWORD code = 0;
    Fichier f = OuvrirJournal(chemin, code);
    // Not installed here, or installed by an older version.
    if (!f && code == ERROR_PATH_NOT_FOUND && CreerDossierJournal(false))
        f = OuvrirJournal(chemin, code);
    bool ecrit = false;
    if (f) {
        LARGE_INTEGER taille{};
        GetFileSizeEx(f.get(), &taille);
        Ajout ajout = DecideAjout(static_cast<std::uint64_t>(taille.QuadPart), ligne.size());
        if (ajout.pivoter) {
            f.reset();
            const bool pivote =
                MoveFileExW(chemin.c_str(), CheminJournal(kNomAncienJournal).c_str(),
                            MOVEFILE_REPLACE_EXISTING);
            f = OuvrirJournal(chemin, code);
            if (f) {
                GetFileSizeEx(f.get(), &taille);
                ajout.entete = taille.QuadPart == 0;
                // Not renamed: past the limit, but never without bound.
                if (!pivote && static_cast<std::uint64_t>(taille.QuadPart) + ligne.size() >
                                   kTailleMaxSansPivot) {
                    f.reset();
                    code = ERROR_FILE_TOO_LARGE;
                }
            }
        }
        // Header and line in one write: a reader never sees a file without
        // its header.
        if (f) {
            ecrit = Ecrire(
                f.get(), ajout.entete ? EnteteJournal() + std::string(ligne) : std::string(ligne));
            if (!ecrit) code = GetLastError();
        }
    }
    if (tenu) ReleaseMutex(mutex.get());
    if (!ecrit) erreur = Erreur(Utf8DepuisLarge(chemin), code);
    return ecrit;
}

void Enregistrer(const Enregistrement& e) {
    if (Decrire(e.evenement).journal) {
        std::string erreur;
        if (!AjouterAuJournal(LigneJournal(e), erreur)) {
            Enregistrement echec = NouvelEnregistrement(Evenement::EchecJournal);
            echec.detail = erreur;
            Signaler(echec);
        }
    }
    Signaler(e);
}

void EnregistrerBlocageEnFond(std::wstring_view script) {
    auto* tache = new Tache{std::wstring(script)};
    filEnregistrement.reset(CreateThread(nullptr, 0, EnregistrerBlocage, tache, 0, nullptr));
    if (!filEnregistrement) delete tache;
}

bool AttendreEnregistrement(unsigned long ms) {
    return !filEnregistrement || WaitForSingleObject(filEnregistrement.get(), ms) != WAIT_TIMEOUT;
}

void EnregistrerLancement(std::wstring_view script, std::wstring_view ligneCommande) {
    Enregistrement e = NouvelEnregistrement(Evenement::Lance);
    DecrireScript(e, script);
    e.ligneCommande = Utf8DepuisLarge(ligneCommande);
    Enregistrer(e);
}

void EnregistrerSansCommande(std::wstring_view script, std::string_view pourquoi) {
    Enregistrement e = NouvelEnregistrement(Evenement::SansCommande);
    DecrireScript(e, script);
    e.detail = std::string(pourquoi);
    Enregistrer(e);
}

void EnregistrerCrochets(bool installes) {
    Enregistrer(NouvelEnregistrement(installes ? Evenement::CrochetsInstalles
                                               : Evenement::CrochetsRetires));
}

void EnregistrerSauvegarde(std::uint32_t entrees) {
    Enregistrement e = NouvelEnregistrement(Evenement::ListeEnregistree);
    e.entrees = entrees;
    Enregistrer(e);
}

void EnregistrerWsh(bool active) {
    Enregistrer(NouvelEnregistrement(active ? Evenement::WshActive : Evenement::WshDesactive));
}

void EnregistrerNiveauOffice(std::wstring_view libelle) {
    Enregistrement e = NouvelEnregistrement(Evenement::NiveauOffice);
    e.detail = Utf8DepuisLarge(libelle);
    Enregistrer(e);
}

}  // namespace veldorin
