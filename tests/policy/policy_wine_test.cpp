// The machine's policy as the Group Policy client writes it (the same key,
// names and types, in the 64-bit view), read back by the program's reader
// from Wine's real registry.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "policy/policy_win.h"

namespace veldorin::test {
namespace {

// ---- Counting this binary's calls to RegOpenKeyExW, through its import table.

std::atomic<int> gOuvertures{0};
// Every right any of them asked for.
std::atomic<REGSAM> gAccesDemandes{0};
// Rights common to the counted opens. It starts with each bit set, so the first open leaves just
// its own rights and a bit survives only if no open left it out. The sum above cannot show that:
// one open with KEY_WOW64_64KEY would hide another without it.
std::atomic<REGSAM> gAccesCommuns{~REGSAM(0)};
// The function the import slot held before it was replaced. OuvertureComptee must forward through
// this pointer, since a call to RegOpenKeyExW by name would go through the replaced slot and come
// back to itself.
decltype(&RegOpenKeyExW) gRegOpenKeyExW = nullptr;

// Takes the place of RegOpenKeyExW in the import slot, hence the same signature and calling
// convention. It counts before it forwards, so an open that fails on an absent key counts too.
LONG WINAPI OuvertureComptee(HKEY racine, LPCWSTR nom, DWORD options, REGSAM acces, PHKEY cle) {
    ++gOuvertures;
    gAccesDemandes |= acces;
    gAccesCommuns &= acces;
    return gRegOpenKeyExW(racine, nom, options, acces, cle);
}

// The import slot of `fonction` in this program, or null.
void** Emplacement(const char* fonction) {
    // A null name gives the module of the running executable, so only calls made from its own code
    // are seen. A DLL that opens keys does so through its own import table.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    // Offsets in the headers and in the import directory are relative to where the image is
    // loaded, so base is added to each before it is read.
    const auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // One descriptor per imported DLL; the array ends with a zeroed one, which a null Name shows.
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name;
         ++d) {
        // Two parallel arrays describe a DLL's imports: one keeps the names, the other
        // (FirstThunk) receives the functions' addresses at load time. The name is looked up in
        // the first, and the slot returned is in the second.
        auto* noms = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        // Both pointers must advance together: the slot at the index of the matching name is the
        // one the calls go through.
        for (; noms->u1.AddressOfData; ++noms, ++slots) {
            // An import by ordinal has a number where the others have the offset of a name, so it
            // is passed over before that offset is followed.
            if (IMAGE_SNAP_BY_ORDINAL(noms->u1.Ordinal)) continue;
            const auto* n = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + noms->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(n->Name), fonction) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    // No import by that name. CompteOuvertures then replaces nothing and actif() is false.
    return nullptr;
}

// While it lives, every RegOpenKeyExW of the program's code is counted; the
// calls still go to the registry.
class CompteOuvertures {
  public:
    // The address in the slot is saved before it is overwritten, because OuvertureComptee needs it
    // from its first call. The counters are global and restart at zero here, so only one instance
    // may live at a time: a second one would save OuvertureComptee itself as the function to
    // forward to.
    CompteOuvertures() : slot_(Emplacement("RegOpenKeyExW")) {
        if (!slot_) return;
        gRegOpenKeyExW = reinterpret_cast<decltype(&RegOpenKeyExW)>(*slot_);
        Ecrire(reinterpret_cast<void*>(&OuvertureComptee));
        gOuvertures = 0;
        gAccesDemandes = 0;
        gAccesCommuns = ~REGSAM(0);
    }
    // Puts the saved address back, also when an ASSERT leaves the test early. A test's local
    // instance goes before the fixture's TearDown, so the opens made there take the ordinary path.
    ~CompteOuvertures() {
        if (slot_) Ecrire(reinterpret_cast<void*>(gRegOpenKeyExW));
    }
    // When false, nothing is being counted and nombre() says nothing about the reader.
    bool actif() const { return slot_ != nullptr; }
    int nombre() const { return gOuvertures; }
    // Read only, and in the 64-bit view, every time.
    bool lectureSeuleEn64Bits() const {
        // The sum of the rights must hold nothing beyond these, and the common rights must hold
        // all of them. A single open with KEY_READ alone passes the first half and fails the
        // second. With no open at all both halves are true, so tests check nombre() as well.
        return (gAccesDemandes & ~(KEY_READ | KEY_WOW64_64KEY)) == 0 &&
               (gAccesCommuns & (KEY_READ | KEY_WOW64_64KEY)) == (KEY_READ | KEY_WOW64_64KEY);
    }

  private:
    // The import table may sit in a read-only page once the program is loaded, so the page is made
    // writable for the one store and then gets its former protection back.
    void Ecrire(void* f) {
        DWORD ancienne = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &ancienne);
        *slot_ = f;
        // VirtualProtect requires somewhere to put the former protection, even when it is of no
        // further use.
        VirtualProtect(slot_, sizeof *slot_, ancienne, &ancienne);
    }
    void** slot_;
};

// ---- The registry as the Group Policy client leaves it.

const std::wstring kListe = std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche;

// Removes the program's whole policy tree from one hive and one view. An absent key is no error:
// the open or the delete fails and nothing is reported, so this can run on a registry that holds
// no policy.
void Effacer(HKEY racine, REGSAM vue) {
    HKEY parent = nullptr;
    if (RegOpenKeyExW(racine, L"Software\\Policies", 0, KEY_ALL_ACCESS | vue, &parent) !=
        ERROR_SUCCESS)
        return;
    RegDeleteTreeW(parent, L"VELDORIN");
    RegCloseKey(parent);
}

// Writes one value, creating its key if needed. Type, bytes and size (in bytes) go to the registry
// unchecked, which lets a test store a value of the wrong type or without its final zero. A failed
// ASSERT_EQ leaves this helper only, not the test that called it.
void Poser(const std::wstring& cle, const wchar_t* nom, DWORD type, const void* octets,
           DWORD taille, REGSAM vue = KEY_WOW64_64KEY, HKEY racine = HKEY_LOCAL_MACHINE) {
    HKEY k = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(racine, cle.c_str(), 0, nullptr, 0, KEY_WRITE | vue, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(k, nom, 0, type, static_cast<const BYTE*>(octets), taille),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

void PoserDword(const wchar_t* nom, DWORD n, REGSAM vue = KEY_WOW64_64KEY) {
    Poser(kCleStrategie, nom, REG_DWORD, &n, sizeof n, vue);
}

// The size is in bytes and includes the final zero: L"1" is two characters, so four bytes.
void PoserTexte(const std::wstring& cle, const wchar_t* nom, DWORD type, const std::wstring& t,
                REGSAM vue = KEY_WOW64_64KEY, HKEY racine = HKEY_LOCAL_MACHINE) {
    Poser(cle, nom, type, t.c_str(), static_cast<DWORD>((t.size() + 1) * sizeof(wchar_t)), vue,
          racine);
}

// The buffer starts zeroed, so a variable that is not set reads as an empty string.
std::wstring Variable(const wchar_t* nom) {
    wchar_t v[MAX_PATH] = {};
    GetEnvironmentVariableW(nom, v, MAX_PATH);
    return v;
}

// Keeps only the readable line of each ignored value, for comparison with a plain list of texts.
std::vector<std::wstring> Lignes(const Strategie& s) {
    std::vector<std::wstring> r;
    for (const auto& i : s.ignorees) r.push_back(i.ligne);
    return r;
}

// The tests write to the real registry, so the policy is erased before each one, in case an
// interrupted run left some, and again after it. Two runs at once in the same prefix would erase
// each other's keys.
class Politique : public testing::Test {
  protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        Effacer(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
        Effacer(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
        Effacer(HKEY_CURRENT_USER, 0);
    }
};

// Without the key the reader must stop at the first failed open and not go on to ListeBlanche.
// Each setting then stays unset.
TEST_F(Politique, SansCleUneSeuleOuvertureQuiEchoue) {
    CompteOuvertures compte;
    ASSERT_TRUE(compte.actif()) << "RegOpenKeyExW is not in this program's import table";
    const Strategie s = LireStrategieMachine();
    EXPECT_EQ(compte.nombre(), 1);
    EXPECT_TRUE(compte.lectureSeuleEn64Bits());
    EXPECT_FALSE(s.cle);
    EXPECT_FALSE(s.mode || s.ignorerListeLocale || s.protegerOuvrir);
    EXPECT_TRUE(s.listeBlanche.empty() && s.messageBandeau.empty() && s.ignorees.empty());
}

// StrategieMachine must return the same object for the life of the process, while
// LireStrategieMachine reads the registry afresh.
TEST_F(Politique, LueUneFoisParExecution) {
    CompteOuvertures compte;
    ASSERT_TRUE(compte.actif());
    const Strategie* premiere = &StrategieMachine();
    const int apresPremiere = compte.nombre();
    // Without the key, one open; none when this process read it before.
    EXPECT_LE(apresPremiere, 1);
    // A policy set since then waits for the next run.
    PoserDword(kValeurMode, 1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(&StrategieMachine(), premiere);
    // PoserDword goes through RegCreateKeyExW, which is not counted, so a higher number could only
    // come from the reader.
    EXPECT_EQ(compte.nombre(), apresPremiere);
    EXPECT_EQ(StrategieMachine().mode, premiere->mode);
    // The fresh read comes last because it opens keys and would raise the count checked above. It
    // also shows that the new value was there to be found.
    EXPECT_TRUE(EnAudit(LireStrategieMachine()));
}

TEST_F(Politique, ChaqueReglageCommeLeClientLEcrit) {
    const std::wstring racine = Variable(L"SystemRoot");
    ASSERT_FALSE(racine.empty());
    PoserDword(kValeurMode, 1);
    PoserDword(kValeurIgnorerListeLocale, 1);
    PoserDword(kValeurProtegerOuvrir, 1);
    PoserTexte(kCleStrategie, kValeurMessageBandeau, REG_SZ,
               L"Assistance : poste 3000, https://aide.exemple/scripts");
    // A <list expandable="true"> with numbered names.
    PoserTexte(kListe, L"1", REG_EXPAND_SZ, L"%SystemRoot%\\Scripts\\inventaire.vbs");
    PoserTexte(kListe, L"2", REG_EXPAND_SZ, L"C:\\Partage\\\u00e9t\u00e9\\\u65e5\u672c.js");
    // 3 + 5000 + 4 = 5007 characters, far more than MAX_PATH, so a reader with a buffer of that
    // size could not return it whole.
    const std::wstring longue = L"C:\\" + std::wstring(5000, L'a') + L".vbs";
    PoserTexte(kListe, L"3", REG_EXPAND_SZ, longue);

    CompteOuvertures compte;
    const Strategie s = LireStrategieMachine();
    EXPECT_EQ(compte.nombre(), 2);  // the key, its ListeBlanche
    EXPECT_TRUE(compte.lectureSeuleEn64Bits());
    EXPECT_TRUE(s.cle);
    EXPECT_TRUE(EnAudit(s));
    EXPECT_TRUE(IgnoreListeLocale(s));
    EXPECT_TRUE(ProtegeOuvrir(s));
    EXPECT_EQ(s.messageBandeau, L"Assistance : poste 3000, https://aide.exemple/scripts");
    // The entries come back in the order of their names, with %SystemRoot% expanded as this
    // process sees it.
    EXPECT_EQ(s.listeBlanche,
              (std::vector<std::wstring>{racine + L"\\Scripts\\inventaire.vbs",
                                         L"C:\\Partage\\\u00e9t\u00e9\\\u65e5\u672c.js", longue}));
    // The message is evaluated only if the expectation fails, so ignorees[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(s.ignorees.empty()) << s.ignorees[0].ligne;
}

// A setting written as 0 is kept as set, with its value, unlike an absent one; the three functions
// that give the effective answer must still say no to both.
TEST_F(Politique, DesactiveCommeAbsent) {
    PoserDword(kValeurMode, 0);
    PoserDword(kValeurIgnorerListeLocale, 0);
    PoserDword(kValeurProtegerOuvrir, 0);
    const Strategie s = LireStrategieMachine();
    EXPECT_EQ(s.mode, ModeProtection::Blocage);
    EXPECT_EQ(s.ignorerListeLocale, false);
    EXPECT_EQ(s.protegerOuvrir, false);
    EXPECT_FALSE(EnAudit(s) || IgnoreListeLocale(s) || ProtegeOuvrir(s));
}

TEST_F(Politique, MauvaisesValeursIgnoreesEtDites) {
    // As a hand-made .reg or a script may leave them.
    PoserTexte(kCleStrategie, kValeurMode, REG_SZ, L"1");
    PoserTexte(kCleStrategie, kValeurIgnorerListeLocale, REG_SZ, L"1");
    // A DWORD, so the type passes, but out of range for an on/off setting: it is refused for its
    // value. Under ListeBlanche the same number is refused for its type.
    const DWORD sept = 7;
    Poser(kCleStrategie, kValeurProtegerOuvrir, REG_DWORD, &sept, sizeof sept);
    const unsigned long long un = 1;
    Poser(kCleStrategie, kValeurMessageBandeau, REG_QWORD, &un, sizeof un);
    PoserTexte(kListe, L"1", REG_SZ, L"C:\\bon.vbs");
    PoserTexte(kListe, L"2", REG_SZ, L"");
    Poser(kListe, L"3", REG_DWORD, &sept, sizeof sept);
    // The written zero and the literal's own one make the double zero that ends a REG_MULTI_SZ,
    // and sizeof counts both.
    const wchar_t multi[] = L"C:\\a.vbs\0C:\\b.vbs\0";
    Poser(kListe, L"4", REG_MULTI_SZ, multi, sizeof multi);
    // Written without its final zero.
    const std::wstring sansZero = L"C:\\sans-zero.vbs";
    // Two bytes per character and no room for the zero. The reader must still return the whole
    // text, neither cut nor lengthened.
    Poser(kListe, L"5", REG_SZ, sansZero.data(), static_cast<DWORD>(sansZero.size() * 2));

    const Strategie s = LireStrategieMachine();
    EXPECT_FALSE(s.mode || s.ignorerListeLocale || s.protegerOuvrir);
    EXPECT_TRUE(s.messageBandeau.empty());
    EXPECT_EQ(s.listeBlanche, (std::vector<std::wstring>{L"C:\\bon.vbs", L"C:\\sans-zero.vbs"}));
    // Sorted first, so the order in which the reader reports what it ignored is not part of the
    // test.
    std::vector<std::wstring> lignes = Lignes(s);
    std::sort(lignes.begin(), lignes.end());
    EXPECT_EQ(lignes, (std::vector<std::wstring>{
                          L"IgnorerListeLocale : type REG_SZ inattendu, ignorée",
                          L"ListeBlanche\\2 : entrée vide, ignorée",
                          L"ListeBlanche\\3 : type REG_DWORD inattendu, ignorée",
                          L"ListeBlanche\\4 : type REG_MULTI_SZ inattendu, ignorée",
                          L"MessageBandeau : type REG_QWORD inattendu, ignorée",
                          L"Mode : type REG_SZ inattendu, ignorée",
                          L"ProtegerOuvrir : valeur 7 hors limites, ignorée",
                      }));
}

// Writes audit mode and a list entry at the same path under the user's hive. The machine's reader
// must then find no key at all.
TEST_F(Politique, RienSousHkcuNeDecide) {
    // What a user can write for themself.
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kCleStrategie, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &k, nullptr),
              ERROR_SUCCESS);
    const DWORD un = 1;
    RegSetValueExW(k, kValeurMode, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&un), sizeof un);
    RegCloseKey(k);
    PoserTexte(kListe, L"1", REG_SZ, L"C:\\utilisateur.vbs", 0, HKEY_CURRENT_USER);
    const Strategie s = LireStrategieMachine();
    EXPECT_FALSE(s.cle);
    EXPECT_FALSE(s.mode);
    EXPECT_TRUE(s.listeBlanche.empty());
}

TEST_F(Politique, MilleEntrees) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kListe.c_str(), 0, nullptr, 0,
                              KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    std::vector<std::wstring> attendu;
    for (int i = 1; i <= 1000; ++i) {
        // Longer and longer, so that no first guess of the sizes holds them all.
        const std::wstring e =
            L"C:\\Scripts\\" + std::wstring(i % 300, L'x') + L"\\" + std::to_wstring(i) + L".vbs";
        const std::wstring nom = std::to_wstring(i);
        // The result is not checked here: an entry that failed to be written would be missing from
        // the final comparison.
        RegSetValueExW(k, nom.c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(e.c_str()),
                       static_cast<DWORD>((e.size() + 1) * sizeof(wchar_t)));
        attendu.push_back(e);
    }
    RegCloseKey(k);
    LARGE_INTEGER frequence, debut, fin;
    QueryPerformanceFrequency(&frequence);
    QueryPerformanceCounter(&debut);
    const Strategie s = LireStrategieMachine();
    QueryPerformanceCounter(&fin);
    // The time is only printed. No limit is checked, so a slow machine does not fail the test.
    std::printf("[ mesure ] stratégie de 1000 entrées lue en %.1f ms\n",
                (fin.QuadPart - debut.QuadPart) * 1000.0 / frequence.QuadPart);
    std::vector<std::wstring> lues = s.listeBlanche;
    // Both lists are sorted because names such as 1, 10 and 2 need not be enumerated in numeric
    // order.
    std::sort(lues.begin(), lues.end());
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(lues, attendu);
    EXPECT_TRUE(s.ignorees.empty());
}

// ---- The 32-bit program on 64-bit Windows, where the 64-bit Group Policy
// client writes the key. Wine, like Windows 7 and later, keeps one
// Software\Policies for both views (a value written under Wow6432Node lands
// in it too), so no decoy can sit in a 32-bit view here: what shows the view
// is the rights each open asks for.

class PolitiqueWow64 : public Politique {
  protected:
    // IsWow64Process is true only for a 32-bit process on 64-bit Windows. A fatal failure in SetUp
    // keeps the test body from running.
    void SetUp() override {
        BOOL wow64 = FALSE;
        IsWow64Process(GetCurrentProcess(), &wow64);
        ASSERT_TRUE(wow64) << "these tests run in a 64-bit prefix";
        Politique::SetUp();
    }
};

TEST_F(PolitiqueWow64, VueDe64Bits) {
    PoserDword(kValeurMode, 1);
    PoserDword(kValeurProtegerOuvrir, 1);
    PoserTexte(kListe, L"1", REG_EXPAND_SZ, L"%ProgramW6432%\\Outils\\a.vbs");
    CompteOuvertures compte;
    ASSERT_TRUE(compte.actif());
    const Strategie s = LireStrategieMachine();
    EXPECT_EQ(compte.nombre(), 2);
    EXPECT_TRUE(compte.lectureSeuleEn64Bits());
    EXPECT_TRUE(EnAudit(s));
    EXPECT_TRUE(ProtegeOuvrir(s));
    // The 64-bit Program Files, as a 32-bit program expands it.
    EXPECT_EQ(s.listeBlanche,
              std::vector<std::wstring>{Variable(L"ProgramW6432") + L"\\Outils\\a.vbs"});
    // If both variables named the same folder, the expansion checked above would prove nothing
    // about the view.
    EXPECT_NE(Variable(L"ProgramW6432"), Variable(L"ProgramFiles"));
}

// The single failed open must itself ask for the 64-bit view, with no second try in the other one.
TEST_F(PolitiqueWow64, SansCleUneSeuleOuvertureEn64Bits) {
    CompteOuvertures compte;
    ASSERT_TRUE(compte.actif());
    EXPECT_FALSE(LireStrategieMachine().cle);
    EXPECT_EQ(compte.nombre(), 1);
    EXPECT_TRUE(compte.lectureSeuleEn64Bits());
}

}  // namespace
}  // namespace veldorin::test
