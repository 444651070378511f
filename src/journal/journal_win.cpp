#include "journal/journal_win.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/dates.h"
#include "journal/dossier.h"
#include "system/descripteur_win.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/sha256.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

constexpr wchar_t kSource[] = L"VELDORIN";
constexpr wchar_t kCleSource[] =
    L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\VELDORIN";

TexteUtf8 Utf8De(std::wstring_view texte) {
    return TexteUtf8(Utf8DepuisLarge(texte));
}

std::wstring Variable(const wchar_t* nom) {
    wchar_t tampon[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(nom, tampon, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(tampon, n);
}

// The account the process runs as, read from its token once: the record's
// user and the journal folder's owner check both need it.
struct CompteProcessus {
    alignas(SID) unsigned char sid[SECURITY_MAX_SID_SIZE] = {};
    bool lu = false;
};

const CompteProcessus& Compte() {
    static const CompteProcessus compte = [] {
        CompteProcessus c;
        Noyau jeton;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, jeton.put())) return c;
        alignas(TOKEN_USER) unsigned char tampon[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        DWORD taille = 0;
        if (!GetTokenInformation(jeton.get(), TokenUser, tampon, sizeof tampon, &taille)) return c;
        PSID sid = reinterpret_cast<TOKEN_USER*>(tampon)->User.Sid;
        c.lu = IsValidSid(sid) && CopySid(sizeof c.sid, c.sid, sid);
        return c;
    }();
    return compte;
}

// Domain\name of the account the process runs as: no DLL beyond the
// registry's, which is loaded already.
TexteUtf8 Utilisateur() {
    const CompteProcessus& compte = Compte();
    if (!compte.lu) return {};
    wchar_t nom[256], domaine[256];
    DWORD n = 256, d = 256;
    SID_NAME_USE usage;
    if (!LookupAccountSidW(nullptr, const_cast<unsigned char*>(compte.sid), nom, &n, domaine, &d,
                           &usage))
        return {};
    return Utf8De(d > 0 ? std::wstring(domaine, d) + L"\\" + std::wstring(nom, n)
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
TexteUtf8 ProgrammeParent() {
    // Asked of the kernel for this process alone: a snapshot of every process
    // cost an allowed launch more than all the rest of its record.
    struct InfoBase {
        LONG etatFin;
        void* peb;
        ULONG_PTR affinite;
        LONG priorite;
        ULONG_PTR id;
        ULONG_PTR parent;
    };
    using Interroger = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto interroger =
        Fonction<Interroger>(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess");
    constexpr int kInfoBase = 0;  // ProcessBasicInformation
    InfoBase info{};
    if (interroger == nullptr ||
        interroger(GetCurrentProcess(), kInfoBase, &info, sizeof info, nullptr) < 0)
        return {};
    const auto parent = static_cast<DWORD>(info.parent);
    if (parent == 0) return {};
    const Noyau processus(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent));
    if (!processus) return {};
    if (EnNombre(Creation(processus.get())) > EnNombre(Creation(GetCurrentProcess()))) return {};
    return Utf8De(ImageDuProcessus(processus.get()));
}

std::wstring SansDernier(std::wstring chemin) {
    while (!chemin.empty() && (chemin.back() == L'\\' || chemin.back() == L'/')) chemin.pop_back();
    return chemin;
}

std::wstring CheminJournal(std::string_view nom) {
    return DossierJournal() + L"\\" + LargeDepuisUtf8(nom);
}

// The security descriptor an SDDL text spells; empty when it spells none.
MemoireLocale Descripteur(const std::wstring& sddl) {
    MemoireLocale sd;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, sd.put(),
                                                         nullptr);
    return sd;
}

// Everyone of the machine may wait on it and release it; in the Global
// namespace so that the users of all sessions share it.
Noyau MutexJournal() {
    const MemoireLocale sd = Descripteur(L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100001;;;AU)");
    SECURITY_ATTRIBUTES sa{sizeof sa, sd.get(), FALSE};
    Noyau m(CreateMutexW(sd ? &sa : nullptr, FALSE, L"Global\\VELDORIN-journal"));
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

void Signaler(const Enregistrement& e, HANDLE source) {
    if (source == nullptr) return;
    const DescriptionEvenement& d = Decrire(e.evenement);
    std::vector<std::wstring> textes;
    for (const std::string& s : Insertions(e)) textes.push_back(LargeDepuisUtf8(s));
    std::vector<LPCWSTR> pointeurs;
    for (const std::wstring& t : textes) pointeurs.push_back(t.c_str());
    ReportEventW(source, static_cast<WORD>(d.gravite), 0, d.id, nullptr,
                 static_cast<WORD>(pointeurs.size()), 0, pointeurs.data(), nullptr);
}

Noyau filEnregistrement;

struct Tache {
    std::wstring script;
    Evenement evenement;
    TexteUtf8 pourquoi;
};

DWORD WINAPI EnregistrerBlocage(void* parametre) {
    const std::unique_ptr<Tache> tache(static_cast<Tache*>(parametre));
    Enregistrement e = NouvelEnregistrement(tache->evenement);
    DecrireScript(e, tache->script);
    if (tache->evenement != Evenement::BloqueListeIllisible) e.detail = tache->pourquoi;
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

// Rights of the journal files taken over from another owner: those the
// folder gives the files made in it.
constexpr wchar_t kSddlFichierJournal[] =
    L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x12008d;;;BU)(A;;0x12008d;;;OW)";

bool EstAdministrateur() {
    alignas(SID) unsigned char sid[SECURITY_MAX_SID_SIZE];
    DWORD taille = sizeof sid;
    BOOL membre = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &taille) &&
           CheckTokenMembership(nullptr, sid, &membre) && membre;
}

bool EstCeCompte(PSID sid) {
    const CompteProcessus& compte = Compte();
    return compte.lu && EqualSid(sid, const_cast<unsigned char*>(compte.sid));
}

Proprietaire ProprietaireDe(HANDLE f) {
    const DescripteurSecurite sd(f, OWNER_SECURITY_INFORMATION);
    if (sd.get() == nullptr) return Proprietaire::Inconnu;
    PSID sid = nullptr;  // inside sd
    BOOL defaut = FALSE;
    if (!GetSecurityDescriptorOwner(sd.get(), &sid, &defaut)) return Proprietaire::Inconnu;
    if (sid == nullptr) return Proprietaire::Inconnu;
    if (IsWellKnownSid(sid, WinLocalSystemSid)) return Proprietaire::Systeme;
    if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) return Proprietaire::Administrateurs;
    if (EstCeCompte(sid) && EstAdministrateur()) return Proprietaire::AdministrateurCourant;
    return Proprietaire::Autre;
}

// The folder itself, never what a link in its place leads to.
Fichier OuvrirSansSuivre(const std::wstring& chemin, DWORD acces) {
    return Fichier(CreateFileW(
        chemin.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

FaitsDossier FaitsDe(HANDLE f) {
    FaitsDossier faits;
    faits.present = true;
    // The attributes alone: the full information also asks for the volume's.
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!GetFileInformationByHandleEx(f, FileAttributeTagInfo, &info, sizeof info)) return faits;
    faits.dossier = (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    faits.lien = (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    faits.proprietaire = ProprietaireDe(f);
    return faits;
}

FaitsDossier LireFaitsDossier(const std::wstring& dossier) {
    const Fichier f = OuvrirSansSuivre(dossier, READ_CONTROL | FILE_READ_ATTRIBUTES);
    if (f) return FaitsDe(f.get());
    const DWORD code = GetLastError();
    FaitsDossier faits;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return faits;
    // There, but not to be opened: judged by its attributes, owner unknown.
    faits.present = true;
    const DWORD attributs = GetFileAttributesW(dossier.c_str());
    if (attributs != INVALID_FILE_ATTRIBUTES) {
        faits.dossier = (attributs & FILE_ATTRIBUTE_DIRECTORY) != 0;
        faits.lien = (attributs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }
    return faits;
}

// Taking a folder over from its owner needs these, which administrators hold
// disabled.
void ActiverPrivileges() {
    Noyau jeton;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, jeton.put()))
        return;
    for (const wchar_t* nom : {L"SeTakeOwnershipPrivilege", L"SeRestorePrivilege"}) {
        TOKEN_PRIVILEGES tp{};
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, nom, &tp.Privileges[0].Luid))
            AdjustTokenPrivileges(jeton.get(), FALSE, &tp, 0, nullptr, nullptr);
    }
}

// These rights, with the administrators as owner when `proprietaire`, set
// through the handle: a link put in its place meanwhile is never followed.
bool Reprendre(HANDLE f, const wchar_t* sddl, bool proprietaire = true) {
    const MemoireLocale d = Descripteur(std::wstring(L"O:BA") + sddl);
    if (!d) return false;
    PSID administrateurs = nullptr;
    PACL dacl = nullptr;
    BOOL defaut = FALSE, presente = FALSE;
    GetSecurityDescriptorOwner(d.get(), &administrateurs, &defaut);
    GetSecurityDescriptorDacl(d.get(), &presente, &dacl, &defaut);
    const SECURITY_INFORMATION quoi = DACL_SECURITY_INFORMATION |
                                      PROTECTED_DACL_SECURITY_INFORMATION |
                                      (proprietaire ? OWNER_SECURITY_INFORMATION : 0);
    return SetSecurityInfo(f, SE_FILE_OBJECT, quoi, proprietaire ? administrateurs : nullptr,
                           nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

// The journal files another owner left in a folder taken over: his no more;
// a link among them is removed, not followed.
void ReprendreFichiers(const std::wstring& dossier) {
    for (const std::string_view nom : {kNomJournal, kNomAncienJournal}) {
        const std::wstring chemin = dossier + L"\\" + LargeDepuisUtf8(nom);
        const Fichier f = OuvrirSansSuivre(chemin, READ_CONTROL | WRITE_DAC | WRITE_OWNER | DELETE);
        if (!f) continue;
        if (FaitsDe(f.get()).lien) {
            FILE_DISPOSITION_INFO efface{TRUE};
            SetFileInformationByHandle(f.get(), FileDispositionInfo, &efface, sizeof efface);
        } else {
            Reprendre(f.get(), kSddlFichierJournal);
        }
    }
}

// The journal's folder, fit to hold the journal: made with its owner and
// rights when missing (a user without rights cannot make it his). By an
// installation (`installation`), one already there gets its rights again, and
// one of another owner is taken over; a link there is never used. False, with
// the reason, when the journal may not go there.
bool PreparerDossierJournal(bool installation, std::string& raison) {
    const std::wstring dossier = DossierJournal();
    if (dossier.empty()) {
        raison = "dossier ProgramData inconnu";
        return false;
    }
    FaitsDossier faits = LireFaitsDossier(dossier);
    if (!faits.present) {
        const MemoireLocale d = Descripteur(std::wstring(L"O:BA") + kSddlDossierJournal);
        SECURITY_ATTRIBUTES sa{sizeof sa, d.get(), FALSE};
        if (!d) {
            raison = Erreur(Utf8DepuisLarge(dossier), ERROR_INVALID_SECURITY_DESCR);
            return false;
        }
        if (CreateDirectoryW(dossier.c_str(), &sa)) return true;
        const DWORD code = GetLastError();
        // Made meanwhile by another: judged as found.
        if (code != ERROR_ALREADY_EXISTS) {
            raison = Erreur(Utf8DepuisLarge(dossier), code);
            return false;
        }
        faits = LireFaitsDossier(dossier);
    }
    EtatDossier etat = JugerDossier(faits);
    if (installation && (etat == EtatDossier::Sur || etat == EtatDossier::Etranger)) {
        ActiverPrivileges();
        const Fichier f = OuvrirSansSuivre(
            dossier, READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES);
        const FaitsDossier tenu = f ? FaitsDe(f.get()) : FaitsDossier{};
        if (f && tenu.dossier && !tenu.lien) {
            const bool etranger = etat == EtatDossier::Etranger;
            if (etranger) ReprendreFichiers(dossier);
            // An owner of ours stays; the rights are the journal's again.
            Reprendre(f.get(), kSddlDossierJournal, etranger);
        }
        etat = JugerDossier(f ? FaitsDe(f.get()) : LireFaitsDossier(dossier));
    }
    raison = RaisonDossier(etat, Utf8DepuisLarge(dossier));
    return etat == EtatDossier::Sur;
}

}  // namespace

EtatDossier EtatDossierJournal() {
    const std::wstring dossier = DossierJournal();
    if (dossier.empty()) return EtatDossier::Absent;
    return JugerDossier(LireFaitsDossier(dossier));
}

bool InstallerEnregistrement() {
    bool ok = true;
    Cle cle;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCleSource, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        cle.put(), nullptr) == ERROR_SUCCESS) {
        const std::wstring exe = CheminProgrammeLarge();
        const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
        ok = RegSetValueExW(cle.get(), L"EventMessageFile", 0, REG_EXPAND_SZ,
                            reinterpret_cast<const BYTE*>(exe.c_str()),
                            static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t))) ==
                 ERROR_SUCCESS &&
             RegSetValueExW(cle.get(), L"TypesSupported", 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&types), sizeof types) == ERROR_SUCCESS;
    } else {
        ok = false;
    }
    // A folder already there (an earlier installation) is given the rights
    // again; one of another owner is taken over.
    std::string raison;
    return PreparerDossierJournal(true, raison) && ok;
}

bool RetirerSourceEvenements() {
    const LSTATUS r = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kCleSource);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

namespace {

// Dated now: one instant for both dates.
void Dater(Enregistrement& e) {
    FILETIME maintenant;
    GetSystemTimeAsFileTime(&maintenant);
    SYSTEMTIME utc, locale;
    FileTimeToSystemTime(&maintenant, &utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &locale)) locale = utc;
    const Horodatage hu = DeSysteme(utc), hl = DeSysteme(locale);
    e.dateUtc = DateUtc(hu);
    e.dateLocale = DateLocale(hl, DecalageMinutes(hu, hl));
}

}  // namespace

Enregistrement NouvelEnregistrement(Evenement evenement) {
    Enregistrement e;
    e.evenement = evenement;
    Dater(e);
    e.utilisateur = Utilisateur();
    return e;
}

void DecrireScript(Enregistrement& e, std::wstring_view script, const ScriptLu& lu) {
    e.script = Utf8De(script);
    e.ouvertPar = ProgrammeParent();
    const std::wstring chemin(script);
    if (!lu.cheminLong.empty()) {
        e.cheminLong = Utf8De(lu.cheminLong);
    } else {
        // Where the 64-bit system, which would run it, has it.
        const VueNative vue;
        wchar_t tampon[32768];
        const DWORD n = GetLongPathNameW(chemin.c_str(), tampon, 32768);
        if (n > 0 && n < 32768) e.cheminLong = Utf8De(std::wstring_view(tampon, n));
    }
    // A pinned script's content was hashed as it was checked, and runs from
    // those very bytes.
    if (lu.taille && !lu.empreinte.empty()) {
        e.taille = lu.taille;
        e.empreinte = TexteUtf8(lu.empreinte);
        return;
    }
    const ContenuFichier contenu = DecrireFichier(chemin);
    e.taille = contenu.taille;
    e.empreinte = TexteUtf8(contenu.empreinte);  // hex digits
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
    contenu.empreinte = EmpreinteDuFichier(f.get());
    return contenu;
}

std::string EmpreinteDuFichier(HANDLE fichier, const std::function<bool()>& abandonner) {
    EmpreinteFichier empreinte;
    EmpreinteDebut(empreinte);
    std::vector<char> morceau(64 * 1024);
    for (;;) {
        DWORD lus = 0;
        if ((abandonner && abandonner()) ||
            !ReadFile(fichier, morceau.data(), static_cast<DWORD>(morceau.size()), &lus, nullptr))
            return {};
        if (lus == 0) break;
        if (!EmpreinteAjoute(empreinte, std::string_view(morceau.data(), lus))) break;
    }
    return EmpreinteFin(empreinte);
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

namespace {

// Appends to the journal of a folder already judged fit, under `mutex`.
bool AjouterSousVerrou(HANDLE mutex, std::string_view ligne, std::string& erreur) {
    const std::wstring chemin = CheminJournal(kNomJournal);
    // One writer at a time, across processes and sessions: an append is then
    // whole on any file system, and the size read is still the size when the
    // file is started or rotated. A writer stuck holding it for long does not
    // keep the others from recording.
    const DWORD attente = mutex != nullptr ? WaitForSingleObject(mutex, 3000) : WAIT_FAILED;
    const bool tenu = attente == WAIT_OBJECT_0 || attente == WAIT_ABANDONED;
    DWORD code = 0;
    Fichier f = OuvrirJournal(chemin, code);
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
    if (tenu) ReleaseMutex(mutex);
    if (!ecrit) erreur = Erreur(Utf8DepuisLarge(chemin), code);
    return ecrit;
}

// What writing a record of that kind needs besides its line.
struct PretAEcrire {
    bool journal = false;     // the kind goes to the journal
    bool dossierSur = false;  // its folder was judged fit
    std::string raison;       // why not, when not
    Noyau mutex;
    SourceEvenements source;
};

// Never into a folder another account made or a link leads from.
PretAEcrire Apprete(Evenement evenement) {
    PretAEcrire pret;
    pret.journal = Decrire(evenement).journal;
    if (pret.journal) {
        pret.dossierSur = PreparerDossierJournal(false, pret.raison);
        if (pret.dossierSur) pret.mutex = MutexJournal();
    }
    pret.source.reset(RegisterEventSourceW(nullptr, kSource));
    return pret;
}

void Consigner(const Enregistrement& e, const PretAEcrire& pret) {
    if (pret.journal) {
        std::string erreur = pret.raison;
        if (!pret.dossierSur || !AjouterSousVerrou(pret.mutex.get(), LigneJournal(e), erreur)) {
            // Of the same account, dated now.
            Enregistrement echec;
            echec.evenement = Evenement::EchecJournal;
            Dater(echec);
            echec.utilisateur = e.utilisateur;
            echec.detail = TexteUtf8(erreur);  // paths made UTF-8 as they were put in
            Signaler(echec, pret.source.get());
        }
    }
    Signaler(e, pret.source.get());
}

}  // namespace

bool AjouterAuJournal(std::string_view ligne, std::string& erreur) {
    if (!PreparerDossierJournal(false, erreur)) return false;
    const Noyau mutex = MutexJournal();
    return AjouterSousVerrou(mutex.get(), ligne, erreur);
}

void Enregistrer(const Enregistrement& e) {
    Consigner(e, Apprete(e.evenement));
}

void EnregistrerBlocageEnFond(std::wstring_view script, Evenement evenement,
                              const TexteUtf8& pourquoi) {
    auto* tache = new Tache{std::wstring(script), evenement, pourquoi};
    filEnregistrement.reset(CreateThread(nullptr, 0, EnregistrerBlocage, tache, 0, nullptr));
    if (!filEnregistrement) delete tache;
}

bool AttendreEnregistrement(unsigned long ms) {
    return !filEnregistrement || WaitForSingleObject(filEnregistrement.get(), ms) != WAIT_TIMEOUT;
}

struct Preparation {
    Enregistrement e;  // its kind and what only the caller knows
    std::wstring script;
    ScriptLu lu;
    PretAEcrire pret;
};

namespace {

// All that does not depend on when nor whether the script was started.
void Preparer(Preparation& p) {
    p.e.utilisateur = Utilisateur();
    DecrireScript(p.e, p.script, p.lu);
    p.pret = Apprete(p.e.evenement);
}

// Dated now, and written.
void DaterEtConsigner(Preparation& p) {
    Dater(p.e);
    Consigner(p.e, p.pret);
}

DWORD WINAPI PreparerEnFond(void* parametre) {
    Preparer(*static_cast<Preparation*>(parametre));
    return 0;
}

std::unique_ptr<Preparation> PreparationAudit(std::wstring_view script, bool listeIllisible,
                                              const TexteUtf8& regle) {
    std::unique_ptr<Preparation> p(new Preparation);
    p->e.evenement = Evenement::AuditNonListe;
    p->e.detail = listeIllisible   ? TexteUtf8("liste blanche illisible")
                  : !regle.empty() ? regle
                                   : TexteUtf8("absent de la liste blanche");
    p->script = std::wstring(script);
    return p;
}

}  // namespace

EnregistrementPrepare::EnregistrementPrepare(std::unique_ptr<Preparation> preparation)
    : preparation_(std::move(preparation)) {
    fil_.reset(CreateThread(nullptr, 0, PreparerEnFond, preparation_.get(), 0, nullptr));
    // Without a thread, the record is made ready when it is written.
    if (!fil_) Preparer(*preparation_);
}

EnregistrementPrepare::EnregistrementPrepare(EnregistrementPrepare&&) noexcept = default;

EnregistrementPrepare::~EnregistrementPrepare() {
    Conclure(false);
}

void EnregistrementPrepare::Conclure(bool ecrire) {
    if (fil_) WaitForSingleObject(fil_.get(), INFINITE);
    fil_.reset();
    const std::unique_ptr<Preparation> p = std::move(preparation_);
    if (p && ecrire) DaterEtConsigner(*p);
}

EnregistrementPrepare PreparerLancement(std::wstring_view script, std::wstring_view ligneCommande,
                                        const ScriptLu& lu) {
    std::unique_ptr<Preparation> p(new Preparation);
    p->e.evenement = Evenement::Lance;
    p->e.ligneCommande = Utf8De(ligneCommande);
    p->script = std::wstring(script);
    p->lu = lu;
    return EnregistrementPrepare(std::move(p));
}

EnregistrementPrepare PreparerAudit(std::wstring_view script, bool listeIllisible,
                                    const TexteUtf8& regle) {
    return EnregistrementPrepare(PreparationAudit(script, listeIllisible, regle));
}

void EnregistrerAudit(std::wstring_view script, bool listeIllisible, const TexteUtf8& regle) {
    const std::unique_ptr<Preparation> p = PreparationAudit(script, listeIllisible, regle);
    Preparer(*p);
    DaterEtConsigner(*p);
}

void EnregistrerSansCommande(std::wstring_view script, const TexteUtf8& pourquoi) {
    Enregistrement e = NouvelEnregistrement(Evenement::SansCommande);
    DecrireScript(e, script);
    e.detail = pourquoi;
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
    e.detail = Utf8De(libelle);
    Enregistrer(e);
}

void EnregistrerEntree(std::wstring_view entree, bool ajoutee) {
    Enregistrement e =
        NouvelEnregistrement(ajoutee ? Evenement::EntreeAjoutee : Evenement::EntreeRetiree);
    e.detail = Utf8De(entree);
    Enregistrer(e);
}

void EnregistrerReparation(const TexteUtf8& bilan) {
    Enregistrement e = NouvelEnregistrement(Evenement::ProtectionReparee);
    e.detail = bilan;
    Enregistrer(e);
}

}  // namespace veldorin
