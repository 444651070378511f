#include "trust/droits_win.h"

#include <windows.h>
#include <aclapi.h>
#include <lm.h>
#include <sddl.h>

#include <cstring>
#include <memory>
#include <optional>

#include "system/descripteur_win.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
#include "trust/regle_dossier.h"

namespace veldorin {
namespace {

std::wstring TexteSid(PSID sid) {
    wchar_t* texte = nullptr;
    if (sid == nullptr || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, &texte)) return {};
    const MemoireLocale garde(texte);
    return texte;
}

std::wstring Majuscules(std::wstring_view s) {
    if (s.empty()) return {};
    std::wstring r(s.size(), L'\0');
    const int n = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, s.data(),
                               static_cast<int>(s.size()), r.data(), static_cast<int>(r.size()));
    return n == static_cast<int>(s.size()) ? r : std::wstring(s);
}

// The SID an ACE names, found where its kind keeps it, and only when it lies
// whole inside the ACE: "" otherwise.
std::wstring SidDans(const unsigned char* ace, size_t taille, size_t debut) {
    if (debut + 8 > taille) return {};
    PSID sid = const_cast<unsigned char*>(ace + debut);
    const unsigned char sousAutorites = ace[debut + 1];
    if (debut + 8 + 4u * sousAutorites > taille || !IsValidSid(sid)) return {};
    return TexteSid(sid);
}

TypeAce Type(BYTE type) {
    switch (type) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
        case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
            return TypeAce::Autorisation;
        case ACCESS_DENIED_ACE_TYPE:
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
            return TypeAce::Refus;
        default:
            return TypeAce::Autre;
    }
}

// One ACE as plain values; a compound ACE grants through two accounts, both
// listed.
void AjouterAce(const unsigned char* ace, size_t taille, std::vector<Ace>& aces) {
    const auto* entete = reinterpret_cast<const ACE_HEADER*>(ace);
    DWORD masque = 0;
    std::memcpy(&masque, ace + sizeof(ACE_HEADER), sizeof masque);
    Ace a{Type(entete->AceType), entete->AceFlags, masque, {}};
    switch (entete->AceType) {
        case ACCESS_ALLOWED_COMPOUND_ACE_TYPE: {
            // Mask, compound type and a reserved word, then server and client.
            const size_t serveur = sizeof(ACE_HEADER) + 8;
            a.sid = SidDans(ace, taille, serveur);
            Ace client = a;
            client.sid.clear();
            if (!a.sid.empty())
                client.sid = SidDans(ace, taille, serveur + 8 + 4u * ace[serveur + 1]);
            aces.push_back(a);
            aces.push_back(client);
            return;
        }
        case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case SYSTEM_AUDIT_OBJECT_ACE_TYPE:
        case SYSTEM_ALARM_OBJECT_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
        case SYSTEM_AUDIT_CALLBACK_OBJECT_ACE_TYPE:
        case SYSTEM_ALARM_CALLBACK_OBJECT_ACE_TYPE: {
            size_t debut = sizeof(ACE_HEADER) + 8;  // mask and flags
            DWORD drapeaux = 0;
            if (debut <= taille)
                std::memcpy(&drapeaux, ace + sizeof(ACE_HEADER) + 4, sizeof drapeaux);
            if (drapeaux & ACE_OBJECT_TYPE_PRESENT) debut += sizeof(GUID);
            if (drapeaux & ACE_INHERITED_OBJECT_TYPE_PRESENT) debut += sizeof(GUID);
            a.sid = SidDans(ace, taille, debut);
            break;
        }
        default:
            a.sid = SidDans(ace, taille, sizeof(ACE_HEADER) + 4);
    }
    aces.push_back(a);
}

bool LireAces(PACL dacl, std::vector<Ace>& aces) {
    if (!IsValidAcl(dacl)) return false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) return false;
        const auto* octets = static_cast<const unsigned char*>(ace);
        const size_t taille = reinterpret_cast<const ACE_HEADER*>(ace)->AceSize;
        if (taille < sizeof(ACE_HEADER) + 4) return false;
        AjouterAce(octets, taille, aces);
    }
    return true;
}

// The system's full form of a path, which must be the one the rule computes:
// where the two differ the rule is not sure which folder the system opens.
std::optional<std::wstring> Complet(std::wstring_view chemin) {
    const std::optional<std::wstring> normal = NormaliserChemin(chemin);
    if (!normal) return std::nullopt;
    const std::wstring c(chemin);
    const std::wstring systeme = DemanderTexte<wchar_t>(
        [&](wchar_t* t, DWORD n) { return GetFullPathNameW(c.c_str(), n, t, nullptr); });
    if (systeme != *normal) return std::nullopt;
    return normal;
}

std::wstring Forme(decltype(&GetLongPathNameW) api, const std::wstring& chemin) {
    const VueNative vue;
    return DemanderTexte<wchar_t>([&](wchar_t* t, DWORD n) { return api(chemin.c_str(), t, n); });
}

struct SidAdministrateurs {
    BYTE octets[SECURITY_MAX_SID_SIZE] = {};
    SidAdministrateurs() {
        DWORD taille = sizeof octets;
        if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, octets, &taille))
            std::memset(octets, 0, sizeof octets);
    }
    PSID get() { return IsValidSid(octets) ? octets : nullptr; }
};

std::wstring SidCourant() {
    Noyau jeton;
    HANDLE h = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &h)) return {};
    jeton.reset(h);
    DWORD taille = 0;
    GetTokenInformation(jeton.get(), TokenUser, nullptr, 0, &taille);
    if (taille == 0) return {};
    std::vector<unsigned char> info(taille);
    if (!GetTokenInformation(jeton.get(), TokenUser, info.data(), taille, &taille)) return {};
    return TexteSid(reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid);
}

using NetMembres = NET_API_STATUS(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*, DWORD, LPDWORD,
                                           LPDWORD, PDWORD_PTR);
using NetLiberer = NET_API_STATUS(WINAPI*)(LPVOID);

// The group is asked for by its name, which each language spells its own way.
void MembresAdministrateurs(PSID groupe, std::set<std::wstring>& membres) {
    static const auto lire =
        FonctionSysteme<NetMembres>(L"netapi32.dll", "NetLocalGroupGetMembers");
    static const auto liberer = FonctionSysteme<NetLiberer>(L"netapi32.dll", "NetApiBufferFree");
    if (groupe == nullptr || lire == nullptr || liberer == nullptr) return;
    wchar_t nom[256], domaine[256];
    DWORD n = 256, d = 256;
    SID_NAME_USE usage;
    if (!LookupAccountSidW(nullptr, groupe, nom, &n, domaine, &d, &usage)) return;
    DWORD_PTR reprise = 0;
    for (;;) {
        BYTE* tampon = nullptr;
        DWORD lus = 0, total = 0;
        const NET_API_STATUS etat =
            lire(nullptr, nom, 0, &tampon, MAX_PREFERRED_LENGTH, &lus, &total, &reprise);
        // The buffer is freed whatever the call said.
        const std::unique_ptr<BYTE, NetLiberer> garde(tampon, liberer);
        if (etat != NERR_Success && etat != ERROR_MORE_DATA) return;
        const auto* info = reinterpret_cast<const LOCALGROUP_MEMBERS_INFO_0*>(tampon);
        for (DWORD i = 0; tampon != nullptr && i < lus; ++i) {
            const std::wstring sid = TexteSid(info[i].lgrmi0_sid);
            if (!sid.empty()) membres.insert(sid);
        }
        if (etat != ERROR_MORE_DATA) return;
    }
}

}  // namespace

DescriptionObjet LireDescription(const std::wstring& chemin, bool dossier) {
    const VueNative vue;
    DescriptionObjet o;
    o.chemin = chemin;
    o.dossier = dossier;
    // By the path: Wine 8 shows a Unix link as a reparse point there only.
    const DWORD attributs = GetFileAttributesW(chemin.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) return o;
    o.pointAnalyse = (attributs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    o.dossier = dossier || (attributs & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The rights of the object itself, never of what a link put there since
    // leads to (making one needs a right on its folder, which is checked):
    // one open and one question, where asking by name asks twice.
    const Fichier f(
        CreateFileW(chemin.c_str(), READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!f) return o;

    const DescripteurSecurite sd(f.get(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
    if (sd.get() == nullptr) return o;
    PSID proprietaire = nullptr;
    PACL dacl = nullptr;
    BOOL defaut = FALSE, presente = FALSE;
    if (!GetSecurityDescriptorOwner(sd.get(), &proprietaire, &defaut) ||
        !GetSecurityDescriptorDacl(sd.get(), &presente, &dacl, &defaut))
        return o;
    o.proprietaire = TexteSid(proprietaire);
    o.daclPresente = presente && dacl != nullptr;
    o.lisible = !o.daclPresente || LireAces(dacl, o.aces);
    return o;
}

namespace {

// The running account and its token alone: no group to list.
ComptesSurs LireJeton() {
    ComptesSurs comptes;
    SidAdministrateurs administrateurs;
    comptes.courant = SidCourant();
    BOOL membre = FALSE;
    comptes.courantAdministrateur = administrateurs.get() != nullptr &&
                                    CheckTokenMembership(nullptr, administrateurs.get(), &membre) &&
                                    membre;
    return comptes;
}

}  // namespace

ComptesSurs LireComptesSurs() {
    ComptesSurs comptes = LireJeton();
    SidAdministrateurs administrateurs;
    MembresAdministrateurs(administrateurs.get(), comptes.administrateurs);
    return comptes;
}

std::wstring NomSysteme(std::wstring_view sid) {
    PSID binaire = nullptr;
    if (!ConvertStringSidToSidW(std::wstring(sid).c_str(), &binaire)) return {};
    const MemoireLocale garde(binaire);
    wchar_t nom[256], domaine[256];
    DWORD n = 256, d = 256;
    SID_NAME_USE usage;
    if (!LookupAccountSidW(nullptr, binaire, nom, &n, domaine, &d, &usage)) return {};
    if (usage == SidTypeUser && domaine[0] != L'\0') return std::wstring(domaine) + L"\\" + nom;
    return nom;
}

ResultatRegle VerifierRegleDossier(std::wstring_view dossierRegle, std::wstring_view script,
                                   std::wstring_view scriptLong) {
    ResultatRegle r;
    const std::optional<std::wstring> dossier = Complet(dossierRegle), fichier = Complet(script);
    if (!dossier || !fichier) return r;
    // The long form the caller has is the one asked here only when it was
    // asked of this very text: walking a path's folders again costs more than
    // all the rights of the chain.
    const bool longConnu = !scriptLong.empty() && *fichier == script;
    // Both long, else both short: a form the rule and the script share.
    std::optional<ChaineRegle> chaine;
    for (const auto api : {&GetLongPathNameW, &GetShortPathNameW}) {
        const std::wstring d = Forme(api, *dossier);
        const std::wstring s =
            api == &GetLongPathNameW && longConnu ? std::wstring(scriptLong) : Forme(api, *fichier);
        if (!d.empty() && !s.empty()) {
            chaine = ChaineSousRegle(d, s, Majuscules);
            break;
        }
    }
    if (!chaine) return r;
    r.couvert = true;
    std::vector<DescriptionObjet> objets;
    for (const std::wstring& d : chaine->dossiers) objets.push_back(LireDescription(d, true));
    objets.push_back(LireDescription(chaine->script, false));
    // Listing Administrators' members loads the network library: asked only
    // when the built-in accounts and the token leave the chain refused. More
    // trusted accounts can only lift a refusal, so the verdict is the same.
    r.verdict = JugerChaine(objets, LireJeton());
    if (!r.verdict.Sur()) r.verdict = JugerChaine(objets, LireComptesSurs());
    r.raison = TexteRefus(r.verdict, NomSysteme);
    return r;
}

Verdict VerifierDossierRegle(std::wstring_view dossierRegle) {
    const std::optional<std::wstring> dossier = Complet(dossierRegle);
    if (!dossier) return {MotifRefus::Absent, std::wstring(dossierRegle), L""};
    std::wstring d = Forme(&GetLongPathNameW, *dossier);
    if (d.empty()) return {MotifRefus::Absent, *dossier, L""};
    if (d.size() > 3 && d.back() == L'\\') d.pop_back();
    return JugerChaine({LireDescription(d, true)}, LireComptesSurs());
}

}  // namespace veldorin
