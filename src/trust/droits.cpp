#include "trust/droits.h"

namespace veldorin {
namespace {

// SID texts are ASCII; the system writes the 'S' in upper case, a forged one
// may not.
std::wstring Majuscules(std::wstring_view sid) {
    std::wstring s(sid);
    for (wchar_t& c : s)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return s;
}

constexpr const wchar_t* kSursIntegres[] = {
    L"S-1-5-18",      // SYSTEM
    L"S-1-5-19",      // LOCAL SERVICE
    L"S-1-5-20",      // NETWORK SERVICE
    L"S-1-5-32-544",  // Administrators
    L"S-1-5-32-549",  // Server Operators
    L"S-1-5-32-550",  // Print Operators
    L"S-1-5-32-551",  // Backup Operators
    L"S-1-3-4",       // OWNER RIGHTS: the owner, already checked
};
constexpr std::wstring_view kServices = L"S-1-5-80-";  // TrustedInstaller and every service
constexpr const wchar_t* kToutLeMonde = L"S-1-1-0";

struct NomConnu {
    const wchar_t* sid;
    const wchar_t* nom;
};
constexpr NomConnu kNomsConnus[] = {
    {L"S-1-1-0", L"Tout le monde"},
    {L"S-1-5-32-545", L"Utilisateurs"},
    {L"S-1-5-11", L"Utilisateurs authentifiés"},
    {L"S-1-5-4", L"INTERACTIF"},
    {L"S-1-5-32-546", L"Invités"},
    {L"S-1-5-32-547", L"Utilisateurs avec pouvoir"},
    {L"S-1-5-2", L"RESEAU"},
    {L"S-1-5-7", L"ANONYMOUS LOGON"},
    {L"S-1-3-0", L"CREATEUR PROPRIETAIRE"},
};

std::wstring Nom(const Verdict& v, const NomDeCompte& nom) {
    std::wstring n = nom ? nom(v.compte) : std::wstring();
    return n.empty() ? NomCompteConnu(v.compte) : n;
}

// What is wrong, without the object when `avecObjet` is false.
std::wstring Raison(const Verdict& v, const NomDeCompte& nom, bool avecObjet) {
    const std::wstring objet = avecObjet && !v.objet.empty() ? v.objet + L" " : std::wstring();
    switch (v.motif) {
        case MotifRefus::Aucun:
            return {};
        case MotifRefus::Absent:
            return avecObjet ? v.objet + L" introuvable" : L"dossier introuvable";
        case MotifRefus::Illisible:
            return objet + L"droits illisibles";
        case MotifRefus::PointAnalyse:
            return avecObjet ? v.objet + L" est une jonction ou un lien symbolique"
                             : L"jonction ou lien symbolique";
        case MotifRefus::Proprietaire:
            return objet + L"appartient à " + Nom(v, nom);
        case MotifRefus::DaclAbsente:
            return objet + L"modifiable par " + Nom(v, nom) +
                   L" (aucune liste de contrôle d'accès)";
        case MotifRefus::Ecriture:
            return objet + L"modifiable par " + Nom(v, nom);
    }
    return {};
}

}  // namespace

bool CompteSur(std::wstring_view sid, const ComptesSurs& comptes) {
    if (sid.empty()) return false;
    const std::wstring s = Majuscules(sid);
    for (const wchar_t* sur : kSursIntegres)
        if (s == sur) return true;
    if (s.size() > kServices.size() && s.compare(0, kServices.size(), kServices) == 0) return true;
    for (const std::wstring& admin : comptes.administrateurs)
        if (s == Majuscules(admin)) return true;
    return comptes.courantAdministrateur && !comptes.courant.empty() &&
           s == Majuscules(comptes.courant);
}

Verdict JugerChaine(const std::vector<DescriptionObjet>& chaine, const ComptesSurs& comptes) {
    if (chaine.empty()) return {MotifRefus::Illisible, L"", L""};
    for (const DescriptionObjet& o : chaine) {
        if (o.pointAnalyse) return {MotifRefus::PointAnalyse, o.chemin, L""};
        if (!o.lisible) return {MotifRefus::Illisible, o.chemin, L""};
        if (!CompteSur(o.proprietaire, comptes))
            return {MotifRefus::Proprietaire, o.chemin, o.proprietaire};
        if (!o.daclPresente) return {MotifRefus::DaclAbsente, o.chemin, kToutLeMonde};
        const std::uint32_t ecriture = o.dossier ? kEcritureDossier : kEcritureFichier;
        for (const Ace& a : o.aces) {
            if (a.type != TypeAce::Autorisation || (a.drapeaux & kAceHeriteeSeulement) != 0)
                continue;
            if ((a.masque & ecriture) != 0 && !CompteSur(a.sid, comptes))
                return {MotifRefus::Ecriture, o.chemin, a.sid};
        }
    }
    return {};
}

std::wstring NomCompteConnu(std::wstring_view sid) {
    const std::wstring s = Majuscules(sid);
    for (const NomConnu& n : kNomsConnus)
        if (s == n.sid) return n.nom;
    return std::wstring(sid);
}

std::wstring TexteRefus(const Verdict& verdict, const NomDeCompte& nom) {
    if (verdict.Sur()) return {};
    return L"règle de dossier refusée : " + Raison(verdict, nom, true);
}

std::wstring TexteVerdict(const Verdict& verdict, const NomDeCompte& nom) {
    if (verdict.Sur()) return L"sûr";
    return L"refusé : " + Raison(verdict, nom, false);
}

}  // namespace veldorin
