#include "protection/protection.h"

#include <algorithm>

#include "system/ascii.h"

namespace veldorin {
namespace {

constexpr Racine kU = Racine::Utilisateur;
constexpr Racine kM = Racine::Machine;

// A CurVer chain longer than this is a loop, or junk.
constexpr int kSautsCurVer = 8;
// Each step of a repair removes one key of the user's own: a type has only a
// handful on its way to a command.
constexpr int kEtapesReparation = 16;

// Programs that run a script they are handed, by their file name, wherever they are.
constexpr std::string_view kHotesScript[] = {"wscript", "cscript", "mshta"};
// Programs that run what their arguments say: "cmd /c start wscript %1" runs it.
constexpr std::string_view kInterpreteurs[] = {"cmd", "powershell", "pwsh", "rundll32"};
// Programs that show a script's text and never run it.
constexpr std::string_view kOuvreurs[] = {"notepad", "wordpad", "write"};

constexpr auto Egaux = EgauxAscii;

bool CommencePar(std::string_view texte, std::string_view debut) {
    return texte.size() >= debut.size() && Egaux(texte.substr(0, debut.size()), debut);
}

bool MoinsQue(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return MajAscii(x) < MajAscii(y); });
}

// `cle` is `parent` or lies under it.
bool SousCleDe(std::string_view cle, std::string_view parent) {
    if (!CommencePar(cle, parent)) return false;
    return cle.size() == parent.size() || cle[parent.size()] == '\\';
}

bool Blanc(char c) {
    return c == ' ' || c == '\t';
}

// Never calls an empty function.
struct Lecture {
    const LecteurRegistre& r;

    std::optional<ValeurRegistre> Lire(Racine racine, const std::string& cle,
                                       const std::string& nom) const {
        return r.lire ? r.lire(racine, cle, nom) : std::nullopt;
    }
    bool Existe(Racine racine, const std::string& cle) const {
        return r.existe && r.existe(racine, cle);
    }
    std::vector<std::string> SousCles(Racine racine, const std::string& cle) const {
        return r.sousCles ? r.sousCles(racine, cle) : std::vector<std::string>{};
    }
    std::optional<std::string> Variable(const std::string& nom) const {
        return r.variable ? r.variable(nom) : std::nullopt;
    }

    // As the merged view reads a value: the user's when there is one, whatever it holds.
    struct Lue {
        Racine racine;
        ValeurRegistre valeur;
    };
    std::optional<Lue> LireFusion(const std::string& cle, const std::string& nom) const {
        if (auto v = Lire(kU, cle, nom)) return Lue{kU, std::move(*v)};
        if (auto v = Lire(kM, cle, nom)) return Lue{kM, std::move(*v)};
        return std::nullopt;
    }
    bool ExisteFusion(const std::string& cle) const { return Existe(kU, cle) || Existe(kM, cle); }
    // Both roots' subkeys once each, in the registry's own (case-blind) order.
    std::vector<std::string> SousClesFusion(const std::string& cle) const {
        std::vector<std::string> noms = SousCles(kU, cle);
        for (std::string& n : SousCles(kM, cle))
            if (std::none_of(noms.begin(), noms.end(),
                             [&](const std::string& d) { return Egaux(d, n); }))
                noms.push_back(std::move(n));
        std::stable_sort(noms.begin(), noms.end(), MoinsQue);
        return noms;
    }
};

// As ExpandEnvironmentStrings: an unset variable stays as written.
std::string Developper(std::string_view texte, const Lecture& l) {
    std::string sortie;
    size_t i = 0;
    while (i < texte.size()) {
        if (texte[i] != '%') {
            sortie += texte[i++];
            continue;
        }
        const size_t fin = texte.find('%', i + 1);
        if (fin == std::string_view::npos) {
            sortie += texte.substr(i);
            break;
        }
        const std::string nom(texte.substr(i + 1, fin - i - 1));
        const auto valeur = nom.empty() ? std::nullopt : l.Variable(nom);
        if (valeur) {
            sortie += *valeur;
            i = fin + 1;
        } else {
            // The closing % may open the next name.
            sortie += texte.substr(i, fin - i);
            i = fin;
        }
    }
    return sortie;
}

// The program a command line starts: quoted, this program's own path written
// without quotes, or up to the first ".exe" that ends a word, or the first word.
std::string PartieProgramme(std::string_view texte, std::string_view exe) {
    size_t i = 0;
    while (i < texte.size() && Blanc(texte[i])) ++i;
    texte.remove_prefix(i);
    if (texte.starts_with('"')) {
        const size_t fin = texte.find('"', 1);
        return std::string(
            texte.substr(1, fin == std::string_view::npos ? std::string_view::npos : fin - 1));
    }
    auto finDeMot = [&](size_t n) {
        return n == texte.size() || Blanc(texte[n]) || texte[n] == '"';
    };
    if (!exe.empty() && CommencePar(texte, exe) && finDeMot(exe.size()))
        return std::string(texte.substr(0, exe.size()));
    for (size_t p = 0; p + 4 <= texte.size(); ++p) {
        if (texte[p] == '"') break;
        if (Egaux(texte.substr(p, 4), ".exe") && finDeMot(p + 4))
            return std::string(texte.substr(0, p + 4));
    }
    size_t fin = 0;
    while (fin < texte.size() && !Blanc(texte[fin])) ++fin;
    return std::string(texte.substr(0, fin));
}

std::string_view NomSansDossier(std::string_view chemin) {
    const size_t sep = chemin.find_last_of("\\/");
    return sep == std::string_view::npos ? chemin : chemin.substr(sep + 1);
}

std::string_view NomSansExe(std::string_view nom) {
    if (nom.size() >= 4 && Egaux(nom.substr(nom.size() - 4), ".exe")) nom.remove_suffix(4);
    return nom;
}

bool DansLaListe(std::string_view nom, std::span<const std::string_view> liste) {
    return std::any_of(liste.begin(), liste.end(),
                       [&](std::string_view n) { return Egaux(n, nom); });
}

// An opener named by name alone, or from the system's own folders: a
// notepad.exe anywhere else is just a program of that name.
bool DossierDesOuvreurs(std::string_view dossier, const Lecture& l) {
    while (dossier.ends_with('\\') || dossier.ends_with('/')) dossier.remove_suffix(1);
    if (dossier.empty()) return true;
    std::vector<std::string> dossiers;
    for (const char* v : {"SystemRoot", "windir"}) {
        if (auto d = l.Variable(v); d && !d->empty()) {
            dossiers.push_back(*d);
            for (const char* s : {"\\System32", "\\SysWOW64", "\\Sysnative"})
                dossiers.push_back(*d + s);
        }
    }
    for (const char* v : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"})
        if (auto d = l.Variable(v); d && !d->empty())
            dossiers.push_back(*d + "\\Windows NT\\Accessories");
    return std::any_of(dossiers.begin(), dossiers.end(), [&](std::string_view d) {
        while (d.ends_with('\\')) d.remove_suffix(1);
        return Egaux(d, dossier);
    });
}

Motif Classer(const std::string& programme, const IdentiteProgramme& p, const Lecture& l) {
    if (programme.empty()) return Motif::CommandeIllisible;
    if (!p.chemin.empty() && Egaux(programme, p.chemin)) return Motif::Programme;
    const std::string_view nom = NomSansDossier(programme);
    const std::string_view base = NomSansExe(nom);
    if (DansLaListe(base, kOuvreurs) &&
        DossierDesOuvreurs(std::string_view(programme).substr(0, programme.size() - nom.size()), l))
        return Motif::Ouvreur;
    if (DansLaListe(base, kHotesScript)) return Motif::HoteScript;
    if (DansLaListe(base, kInterpreteurs)) return Motif::Interpreteur;
    // A hook left behind when the program was moved.
    if (!p.chemin.empty() && Egaux(nom, NomSansDossier(p.chemin))) return Motif::CrochetDeplace;
    return Motif::AutreProgramme;
}

// The verb a double-click uses: the first of the Shell default's list that
// exists, else "open", else the first verb the registry lists.
std::optional<std::string> ChoisirVerbe(const std::optional<std::string>& liste,
                                        const std::vector<std::string>& verbes) {
    auto trouver = [&](std::string_view nom) -> std::optional<std::string> {
        for (const std::string& v : verbes)
            if (Egaux(v, nom)) return v;
        return std::nullopt;
    };
    if (liste) {
        size_t i = 0;
        while (i < liste->size()) {
            while (i < liste->size() && (Blanc((*liste)[i]) || (*liste)[i] == ',')) ++i;
            size_t fin = i;
            while (fin < liste->size() && !Blanc((*liste)[fin]) && (*liste)[fin] != ',') ++fin;
            if (fin > i)
                if (auto v = trouver(std::string_view(*liste).substr(i, fin - i))) return v;
            i = fin;
        }
    }
    if (auto v = trouver("open")) return v;
    if (!verbes.empty()) return verbes.front();
    return std::nullopt;
}

bool MemeValeur(const std::optional<ValeurRegistre>& a, const ValeurRegistre& b) {
    if (!a || a->type != b.type) return false;
    const auto ta = TexteDe(*a), tb = TexteDe(b);
    return ta && tb ? Egaux(*ta, *tb) : a->octets == b.octets;
}

struct Resolution {
    EtatType etat;
    std::optional<Suppression> decisive;  // the user's key that sends the type where it goes
};

// The type's class and where it comes from, first one wins: the user's
// "always open with", the user's class key, the machine's. Records in `res`
// the user's key that decides, when there is one.
std::string ClasseDuType(const Lecture& l, Resolution& res, std::string& cleSource) {
    const std::string& extension = res.etat.extension;
    const std::string cleExt = std::string(kCleClasses) + extension;
    struct Source {
        std::string classe;
        Racine racine;
        std::string cle;
        Suppression suppression;
    };
    std::vector<Source> sources;
    const std::string cleFileExts = std::string(kCleFileExts) + extension + "\\";
    // Windows 11's choice, then the older one; the whole key goes with its hash.
    for (const std::string& cleChoix :
         {cleFileExts + std::string(kChoixRecent), cleFileExts + std::string(kChoix)}) {
        const std::string cleValeur =
            cleChoix.ends_with(kChoixRecent) ? cleChoix + "\\ProgId" : cleChoix;
        // Windows passes over a choice it cannot read.
        if (auto v = l.Lire(kU, cleValeur, "ProgId"))
            if (auto t = TexteDe(*v); t && !t->empty())
                sources.push_back({*t, kU, cleValeur, {cleChoix, std::nullopt}});
    }
    if (auto v = l.Lire(kU, cleExt, ""))
        sources.push_back({TexteDe(*v).value_or(""), kU, cleExt, {cleExt, ""}});
    std::string classeMachine;
    if (auto v = l.Lire(kM, cleExt, "")) {
        classeMachine = TexteDe(*v).value_or("");
        sources.push_back({classeMachine, kM, cleExt, {}});
    }

    std::string classe;
    cleSource = CheminAffiche(kM, cleExt);
    if (!sources.empty()) {
        classe = sources.front().classe;
        cleSource = CheminAffiche(sources.front().racine, sources.front().cle);
        // A user's choice of the machine's own class changes nothing.
        if (sources.front().racine == kU && !Egaux(classe, classeMachine))
            res.decisive = sources.front().suppression;
    }
    // Without a class, the extension's key may hold verbs of its own.
    if (classe.empty() && !l.SousClesFusion(cleExt + "\\Shell").empty()) classe = extension;
    return classe;
}

// CurVer: the class's current version, when that class exists; a bounded
// chain, a loop stops it.
std::string SuivreCurVer(const Lecture& l, Resolution& res, std::string classe) {
    std::vector<std::string> vues{classe};
    for (int saut = 0; saut < kSautsCurVer; ++saut) {
        const std::string cleCurVer = std::string(kCleClasses) + classe + "\\CurVer";
        const auto lue = l.LireFusion(cleCurVer, "");
        if (!lue) break;
        const auto suivante = TexteDe(lue->valeur);
        if (!suivante || suivante->empty()) break;
        if (std::any_of(vues.begin(), vues.end(),
                        [&](const std::string& c) { return Egaux(c, *suivante); }))
            break;
        if (!l.ExisteFusion(std::string(kCleClasses) + *suivante)) break;
        if (!res.decisive && lue->racine == kU &&
            !MemeValeur(l.Lire(kM, cleCurVer, ""), lue->valeur))
            res.decisive = Suppression{cleCurVer, std::nullopt};
        classe = *suivante;
        vues.push_back(classe);
    }
    return classe;
}

// Nothing runs on a double-click: the type opens without running anything.
Resolution SansAssociation(Resolution res, std::string cle) {
    res.etat.motif = Motif::SansAssociation;
    res.etat.protection = Protection::OuvertSansExecution;
    res.etat.cleDecisive = std::move(cle);
    res.decisive.reset();
    return res;
}

// Started without quotes, a path with blanks is tried at each blank first:
// "C:\Program Files\V\veldorin.exe %1" runs a C:\Program.exe when there is one.
bool SansGuillemetsAvecBlancs(std::string_view texte, std::string_view programme) {
    while (!texte.empty() && Blanc(texte.front())) texte.remove_prefix(1);
    return !texte.starts_with('"') &&
           std::any_of(programme.begin(), programme.end(), [](char c) { return Blanc(c); });
}

// What the command's program is decides the state: only a program that runs
// the script leaves it unprotected, another one (an editor) is left alone.
void Conclure(Resolution& res, const std::string& texte, const IdentiteProgramme& p,
              const Lecture& l) {
    EtatType& e = res.etat;
    e.motif = Classer(e.programme, p, l);
    if (e.motif == Motif::Programme && SansGuillemetsAvecBlancs(texte, e.programme))
        e.motif = Motif::CrochetSansGuillemets;
    switch (e.motif) {
        case Motif::Programme:
            e.protection = Protection::Protege;
            res.decisive.reset();
            break;
        case Motif::Ouvreur:
        case Motif::SansAssociation:
            e.protection = Protection::OuvertSansExecution;
            res.decisive.reset();
            break;
        case Motif::AutreProgramme:
            e.protection = Protection::OuvertPar;
            res.decisive.reset();
            break;
        default:
            e.protection = res.decisive ? Protection::Contourne : Protection::NonInstalle;
            if (res.decisive) e.cleDecisive = CheminAffiche(kU, res.decisive->cle);
            break;
    }
}

Resolution Resoudre(const Lecture& l, const IdentiteProgramme& p, std::string_view extension) {
    Resolution res;
    EtatType& e = res.etat;
    e.extension = std::string(extension);
    std::string cleSource;
    std::string classe = ClasseDuType(l, res, cleSource);
    e.classe = classe;
    if (classe.empty()) return SansAssociation(std::move(res), cleSource);
    classe = SuivreCurVer(l, res, classe);
    e.classe = classe;
    const std::string cleShell = std::string(kCleClasses) + classe + "\\Shell";
    const std::vector<std::string> verbes = l.SousClesFusion(cleShell);
    const auto liste = l.LireFusion(cleShell, "");
    const auto verbe = ChoisirVerbe(liste ? TexteDe(liste->valeur) : std::nullopt, verbes);
    if (!res.decisive && liste && liste->racine == kU) {
        const auto machine = l.Lire(kM, cleShell, "");
        const auto verbeMachine = ChoisirVerbe(machine ? TexteDe(*machine) : std::nullopt, verbes);
        if (!Egaux(verbe.value_or(""), verbeMachine.value_or("")))
            res.decisive = Suppression{cleShell, ""};
    }

    std::optional<Lecture::Lue> commande;
    std::string cleCommande;
    if (verbe) {
        e.verbe = *verbe;
        cleCommande = cleShell + "\\" + *verbe + "\\Command";
        commande = l.LireFusion(cleCommande, "");
    }

    std::string texte;
    if (commande) {
        e.cleDecisive = CheminAffiche(commande->racine, cleCommande);
        e.commande = TexteDe(commande->valeur).value_or("");
        texte =
            commande->valeur.type == TypeValeur::ExpandSz ? Developper(e.commande, l) : e.commande;
        if (!res.decisive && commande->racine == kU &&
            !MemeValeur(l.Lire(kM, cleCommande, ""), commande->valeur)) {
            // A verb of the user's own goes whole; under one the machine has, only its command.
            const std::string cleVerbe = cleShell + "\\" + *verbe;
            res.decisive =
                Suppression{l.Existe(kM, cleVerbe) ? cleCommande : cleVerbe, std::nullopt};
        }
    } else if (CommencePar(classe, "Applications\\") && classe.size() > 13) {
        // An "open with" choice of a program with no verb of its own: the shell starts it by name.
        texte = "\"" + classe.substr(13) + "\" \"%1\"";
        e.commande = texte;
        e.cleDecisive = cleSource;
    } else if (!verbe) {
        // A class with no verb at all: a double-click opens nothing.
        return SansAssociation(std::move(res),
                               CheminAffiche(l.Existe(kU, cleShell) ? kU : kM, cleShell));
    } else {
        e.cleDecisive = CheminAffiche(l.Existe(kU, cleCommande) ? kU : kM, cleCommande);
    }

    e.programme = PartieProgramme(texte, p.chemin);
    e.nomProgramme = std::string(NomSansDossier(e.programme));
    e.commandeExacte = !p.commande.empty() && Egaux(texte, p.commande);
    Conclure(res, texte, p, l);
    return res;
}

bool Couverte(Racine racine, const std::string& cle, const std::vector<Suppression>& s) {
    if (racine != kU) return false;
    return std::any_of(s.begin(), s.end(),
                       [&](const Suppression& x) { return !x.valeur && SousCleDe(cle, x.cle); });
}

// The registry as it would be once the user's keys are gone and, when asked,
// the hooks written again on the eight types.
LecteurRegistre Simulation(const LecteurRegistre& base, const std::vector<Suppression>& s,
                           bool crochets, const IdentiteProgramme& p) {
    auto crochet = [crochets](const std::string& cle) -> const TypeScript* {
        if (!crochets) return nullptr;
        for (const TypeScript& t : TypesScript)
            if (SousCleDe(cle, std::string(kCleClasses) + std::string(t.nomRegistre))) return &t;
        return nullptr;
    };
    LecteurRegistre sim = base;
    sim.lire = [&base, &s, crochet, &p](Racine racine, const std::string& cle,
                                        const std::string& nom) -> std::optional<ValeurRegistre> {
        if (racine == kM && nom.empty()) {
            if (const TypeScript* t = crochet(cle)) {
                const std::string shell =
                    std::string(kCleClasses) + std::string(t->nomRegistre) + "\\Shell";
                if (Egaux(cle, shell)) return ValeurTexte(kVerbeCrochet);
                if (Egaux(cle, shell + "\\" + std::string(kVerbeCrochet) + "\\Command"))
                    return ValeurTexte(p.commande);
            }
        }
        if (Couverte(racine, cle, s)) return std::nullopt;
        if (racine == kU && std::any_of(s.begin(), s.end(), [&](const Suppression& x) {
                return x.valeur && Egaux(x.cle, cle) && Egaux(*x.valeur, nom);
            }))
            return std::nullopt;
        return base.lire ? base.lire(racine, cle, nom) : std::nullopt;
    };
    sim.existe = [&base, &s, crochet](Racine racine, const std::string& cle) {
        if (Couverte(racine, cle, s)) return false;
        if (racine == kM && crochet(cle)) {
            const TypeScript* t = crochet(cle);
            const std::string warn = std::string(kCleClasses) + std::string(t->nomRegistre) +
                                     "\\Shell\\" + std::string(kVerbeCrochet) + "\\Command";
            if (SousCleDe(warn, cle)) return true;
        }
        return base.existe && base.existe(racine, cle);
    };
    sim.sousCles = [&base, &s, crochet](Racine racine, const std::string& cle) {
        std::vector<std::string> noms =
            base.sousCles ? base.sousCles(racine, cle) : std::vector<std::string>{};
        std::erase_if(noms,
                      [&](const std::string& n) { return Couverte(racine, cle + "\\" + n, s); });
        if (racine == kM && crochet(cle)) {
            const std::string shell =
                std::string(kCleClasses) + std::string(crochet(cle)->nomRegistre) + "\\Shell";
            const char* ajout = Egaux(cle, shell)              ? "Warn"
                                : Egaux(cle, shell + "\\Warn") ? "Command"
                                                               : nullptr;
            if (ajout && std::none_of(noms.begin(), noms.end(),
                                      [&](const std::string& n) { return Egaux(n, ajout); }))
                noms.push_back(ajout);
        }
        return noms;
    };
    return sim;
}

}  // namespace

std::string CheminAffiche(Racine racine, std::string_view cle) {
    std::string chemin = racine == Racine::Utilisateur ? "HKCU\\" : "HKLM\\";
    chemin += cle;
    return chemin;
}

std::string_view ExtensionDuType(const TypeScript& type) {
    return type.motif.starts_with('*') ? type.motif.substr(1) : type.motif;
}

EtatType ResoudreType(const LecteurRegistre& registre, const IdentiteProgramme& programme,
                      std::string_view extension) {
    EtatType etat = Resoudre(Lecture{registre}, programme, extension).etat;
    if (EstProtege(etat.protection)) return etat;
    // What the repair must do, step by step on a simulated registry, until the
    // type is safe or nothing the program may touch is left.
    Reparation& r = etat.reparation;
    auto essayer = [&] {
        const LecteurRegistre sim =
            Simulation(registre, r.suppressions, r.reinstallerCrochets, programme);
        return Resoudre(Lecture{sim}, programme, extension);
    };
    for (int etape = 0; etape < kEtapesReparation; ++etape) {
        const Resolution apres = essayer();
        r.apres = apres.etat.protection;
        if (apres.etat.protection == Protection::Contourne && apres.decisive &&
            std::find(r.suppressions.begin(), r.suppressions.end(), *apres.decisive) ==
                r.suppressions.end()) {
            r.suppressions.push_back(*apres.decisive);
        } else if (apres.etat.protection == Protection::NonInstalle && !r.reinstallerCrochets) {
            r.reinstallerCrochets = true;
        } else {
            return etat;
        }
    }
    r.apres = essayer().etat.protection;
    return etat;
}

std::array<EtatType, 8> ResoudreTypes(const LecteurRegistre& registre,
                                      const IdentiteProgramme& programme) {
    std::array<EtatType, 8> etats;
    for (size_t i = 0; i < TypesScript.size(); ++i)
        etats[i] = ResoudreType(registre, programme, ExtensionDuType(TypesScript[i]));
    return etats;
}

void CompterVerbesOuvrir(std::span<EtatType> etats, const std::vector<bool>& ouvrirSansControle,
                         bool protegerOuvrir) {
    if (!protegerOuvrir) return;
    for (size_t i = 0; i < etats.size() && i < ouvrirSansControle.size(); ++i) {
        if (!ouvrirSansControle[i]) continue;
        EtatType& t = etats[i];
        if (EstProtege(t.protection)) {
            t.protection = Protection::NonInstalle;
            t.reparation.apres = Protection::Protege;
        }
        t.reparation.reinstallerCrochets = true;
    }
}

std::uint32_t MasqueNonProteges(std::span<const EtatType> etats) {
    std::uint32_t masque = 0;
    for (size_t i = 0; i < etats.size() && i < 32; ++i)
        if (!EstProtege(etats[i].protection)) masque |= 1u << i;
    return masque;
}

}  // namespace veldorin
