#include "interception/startup_win.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "interception/lanceur_win.h"
#include "policy/policy_win.h"
#include "resources/resource_ids.h"
#include "system/chemins_win.h"
#include "system/decimal.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/sha256.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "whitelist/est_liste_win.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

// The script is looked for where the 64-bit system, which will run it, has
// it, by the name the shell gave: one question for what it is and its size.
std::optional<std::uint64_t> TailleScript(const std::wstring& chemin) {
    const VueNative vue;
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(chemin.c_str(), GetFileExInfoStandard, &d) ||
        (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

// Opened for no access at all, shared with everyone, as its identity would
// be, without asking the volume for it: an open is all the clear match needs.
bool Ouvrable(const std::wstring& chemin) {
    const VueNative vue;
    const Fichier f(CreateFileW(chemin.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return static_cast<bool>(f);
}

// The list's pinned entries, kept from the one reading of the list.
std::vector<EntreeEpinglee>& Epinglees() {
    static std::vector<EntreeEpinglee> epinglees;
    return epinglees;
}

// The bytes of the script as they were hashed.
OctetsLus& ContenuHache() {
    static OctetsLus contenu;
    return contenu;
}

// The list's bytes, read once for both questions the decision asks of them,
// and let go with the decision's facts.
class ContenuListe {
  public:
    const std::optional<OctetsLus>& Octets() {
        if (!lu_) {
            octets_ = LireOctets(CheminListeBlanche());
            lu_ = true;
        }
        return octets_;
    }

  private:
    bool lu_ = false;
    std::optional<OctetsLus> octets_;
};

bool NommeEnClairDans(ContenuListe& liste, const std::wstring& script) {
    const std::optional<std::string> texte = AnsiExact(script);
    if (!texte) return false;
    const std::optional<OctetsLus>& contenu = liste.Octets();
    return contenu && NommeEnClair(contenu->Vue(), *texte);
}

std::optional<ListeLue> EntreesDe(ContenuListe& liste) {
    const std::optional<OctetsLus>& contenu = liste.Octets();
    if (!contenu) return std::nullopt;
    ListeLue lue = ListeDuContenu(contenu->Vue());
    Epinglees() = std::move(lue.epinglees);
    return lue;
}

// Opened where the 64-bit system has it, for reading and sharing reads only:
// nobody writes to the file while it is read.
std::string EmpreinteTenue(const std::wstring& chemin) {
    const VueNative vue;
    const Fichier f(CreateFileW(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) return {};
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(f.get(), &taille) ||
        static_cast<std::uint64_t>(taille.QuadPart) > kTailleMaxEmpreinte)
        return {};
    // Written by the read alone: a large script's pages are touched once.
    // Its size is given once it is all read.
    OctetsLus& contenu = ContenuHache();
    const size_t total = static_cast<size_t>(taille.QuadPart);
    contenu.taille = 0;
    contenu.octets.reset(new char[total]);
    size_t lu = 0;
    while (lu < total) {
        DWORD n = 0;
        const DWORD demande = static_cast<DWORD>(std::min<size_t>(total - lu, 1 << 20));
        if (!ReadFile(f.get(), contenu.octets.get() + lu, demande, &n, nullptr) || n == 0)
            return {};
        lu += n;
    }
    // Grown meanwhile: the pinned content is never a part of the file.
    char octet;
    DWORD n = 0;
    if (!ReadFile(f.get(), &octet, 1, &n, nullptr) || n != 0) return {};
    contenu.taille = total;
    return Sha256Hexa(contenu.Vue());
}

// A folder of the user's temporary one that only the system, the
// administrators and its owner can change.
constexpr wchar_t kSddlCopies[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)";
// Copies of earlier runs past this age are removed: their hosts have long
// read them.
constexpr unsigned long long kAgeCopies = 10ull * 60 * 10000000;  // 10 minutes, in 100 ns

void RetirerAnciennesCopies(const std::wstring& racine) {
    FILETIME maintenant;
    GetSystemTimeAsFileTime(&maintenant);
    const auto valeur = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    WIN32_FIND_DATAW d;
    Recherche dossiers(FindFirstFileW((racine + L"\\*").c_str(), &d));
    if (!dossiers) return;
    do {
        const std::wstring nom = d.cFileName;
        if (nom == L"." || nom == L".." || !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
            valeur(maintenant) - valeur(d.ftCreationTime) < kAgeCopies)
            continue;
        const std::wstring dossier = racine + L"\\" + nom;
        WIN32_FIND_DATAW f;
        Recherche fichiers(FindFirstFileW((dossier + L"\\*").c_str(), &f));
        if (fichiers) {
            do {
                if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileW((dossier + L"\\" + f.cFileName).c_str());
            } while (FindNextFileW(fichiers.get(), &f));
        }
        RemoveDirectoryW(dossier.c_str());
    } while (FindNextFileW(dossiers.get(), &d));
}

std::optional<std::wstring> CopieVerifiee(const std::wstring& script) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return std::nullopt;
    std::wstring racine(temp, n);
    while (!racine.empty() && racine.back() == L'\\') racine.pop_back();
    racine += L"\\VELDORIN";
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kSddlCopies, SDDL_REVISION_1, &sd,
                                                              nullptr))
        return std::nullopt;
    const MemoireLocale gardeSd(sd);
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    CreateDirectoryW(racine.c_str(), &sa);
    RetirerAnciennesCopies(racine);
    // A folder of its own, made here: nobody else can have put anything in it.
    const std::wstring dossier =
        racine + L"\\" + DecimalLarge(GetCurrentProcessId()) + L"-" + DecimalLarge(GetTickCount());
    if (!CreateDirectoryW(dossier.c_str(), &sa)) return std::nullopt;
    const size_t sep = script.find_last_of(L"\\/");
    const std::wstring copie =
        dossier + L"\\" + (sep == std::wstring::npos ? script : script.substr(sep + 1));
    const std::string_view contenu = ContenuHache().Vue();
    bool ecrit = false;
    {
        const Fichier f(CreateFileW(copie.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ecrit = static_cast<bool>(f);
        for (size_t fait = 0; ecrit && fait < contenu.size();) {
            DWORD ecrits = 0;
            const DWORD bloc = static_cast<DWORD>(std::min<size_t>(contenu.size() - fait, 1 << 20));
            ecrit =
                WriteFile(f.get(), contenu.data() + fait, bloc, &ecrits, nullptr) && ecrits == bloc;
            fait += ecrits;
        }
    }
    if (!ecrit) {
        DeleteFileW(copie.c_str());
        RemoveDirectoryW(dossier.c_str());
        return std::nullopt;
    }
    return copie;
}

// As SystemRoot(), in full.
std::wstring SystemRootLarge() {
    wchar_t tampon[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableW(L"SystemRoot", tampon, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) n = GetSystemWindowsDirectoryW(tampon, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return L"C:\\WINDOWS";
    std::wstring racine(tampon, n);
    while (!racine.empty() && racine.back() == L'\\') racine.pop_back();
    return racine;
}

EtatListe EtatDeLaListe(const std::string& chemin) {
    if (FileExists(chemin)) return EtatListe::Fichier;
    return CheminOccupe(chemin) ? EtatListe::Occupee : EtatListe::Absente;
}

}  // namespace

FaitsDemarrage FaitsDuSysteme() {
    FaitsDemarrage f;
    f.liste = EtatDeLaListe(CheminListeBlanche());
    f.tailleScript = TailleScript;
    // Not make_shared: without run-time types it brings the library's
    // exception machinery back in.
    const std::shared_ptr<ContenuListe> liste(new ContenuListe);
    f.nommeEnClair = [liste](const std::wstring& script) {
        return NommeEnClairDans(*liste, script);
    };
    f.ouvrable = Ouvrable;
    f.entrees = [liste] { return EntreesDe(*liste); };
    f.epinglees = [] { return Epinglees(); };
    f.empreinteTenue = EmpreinteTenue;
    f.tailleHachee = [] { return std::optional<std::uint64_t>(ContenuHache().taille); };
    f.copieVerifiee = CopieVerifiee;
    f.commandeOuverte = LireRegistre;
    f.systemRoot = SystemRootLarge();
    f.wow64 = Wow64();
    f.existe = [](const std::wstring& chemin) {
        return GetFileAttributesW(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    f.versPageListe = AnsiExact;
    f.outils = OutilsListeSysteme();
    // The settings first; ListeBlanche only when the file did not allow.
    f.strategie = ReglagesStrategieMachine;
    f.listeStrategie = ListeStrategieMachine;
    f.entreesNommees = EntreesNommeesStrategie;
    return f;
}

namespace {

using JouerSon = BOOL(WINAPI*)(LPCSTR, UINT);

// The sound's function once a sound was started: a run that played none has
// none to stop, and asking for a DLL that is not loaded costs a search of
// the system folder.
std::atomic<JouerSon> sonJoue{nullptr};

}  // namespace

void JouerAlerte() {
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_WARN), L"WARN");
    HGLOBAL donnees = res != nullptr ? LoadResource(nullptr, res) : nullptr;
    const void* image = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (image == nullptr) return;
    // The sound DLL is loaded for a blocked script only. Resources stay mapped
    // for the life of the process, as the asynchronous playback needs; so
    // does the DLL.
    const auto jouer = FonctionSysteme<JouerSon>(L"winmm.dll", "sndPlaySoundA");
    if (jouer == nullptr) return;
    sonJoue = jouer;
    jouer(static_cast<LPCSTR>(image), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

void ArreterAlerte() {
    // Stopping waits for the sound's thread to let go of the audio driver: a
    // process ended while that thread is still starting the driver can abort
    // in the driver's own unloading.
    if (const JouerSon arreter = sonJoue) arreter(nullptr, 0);
}

}  // namespace veldorin
