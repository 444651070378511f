/*
 * Turns one gathered EtatProtection into what the user reads and what a repair is to do, working
 * only on the values passed in and never touching the registry itself. LignesEtat builds the rows
 * in a fixed order: types, script host, then Office. ResumeProtection condenses the types into one
 * line, and PlanifierReparation derives the actions that Reparable and TexteAvantReparation then
 * judge against the user's rights. TexteBilan words the outcome afterwards. Row colour, count and
 * plan all rest on EstProtege, so a type shown in red is also one the count leaves out and the
 * plan looks at. LignesStrategie does the separate job of showing the machine's policy.
 */
#include "protection/etat_protection.h"

#include <algorithm>

#include "office/office_levels.h"
#include "system/ascii.h"

namespace veldorin {
namespace {

constexpr std::uint32_t kVert = CouleurRgb(0, 128, 0);
constexpr std::uint32_t kRouge = CouleurRgb(192, 0, 0);
constexpr std::uint32_t kNoir = CouleurRgb(0, 0, 0);

// No final punctuation: TexteBilan continues the sentence with " : non faite.", while
// TexteAvantReparation closes it with a full stop.
constexpr std::string_view kPartieMachine =
    "La partie machine (crochets, IgnoreUserSettings) demande les droits d'administrateur";

// The result is a view into the caller's text, so it must not outlive it. Only spaces and tabs at
// the ends go; a text made of blanks alone becomes empty.
std::string_view SansBlancs(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// A value as the row shows it: a text quoted, a number as such.
std::string Montrer(const std::optional<ValeurRegistre>& v) {
    if (!v) return "absent";
    // A DWORD 0 shows as 0 (DWORD) and a text 0 as "0", so the two can be told apart. A DWORD that
    // NombreDe cannot read falls through to the last line, which gives at least its type number,
    // unless TexteDe accepts it.
    if (v->type == TypeValeur::Dword) {
        if (const auto n = NombreDe(*v)) return std::to_string(*n) + " (DWORD)";
    }
    if (const auto t = TexteDe(*v)) return "\"" + *t + "\"";
    return "type " + std::to_string(static_cast<std::uint32_t>(v->type));
}

// The state in words, with the program that opens the type when it is
// neither this one nor one that runs it.
std::string EtatEnMots(const EtatType& t, const VersUtf8& utf8) {
    // Without a program name this falls through to NomProtection, whose wording for OuvertPar
    // names no program.
    if (t.protection == Protection::OuvertPar && !t.nomProgramme.empty())
        return "ouvert par " + utf8(t.nomProgramme);
    // The motive replaces the words only: the row's colour still comes from the protection state.
    if (t.motif == Motif::CrochetSansGuillemets) return "crochet sans guillemets";
    return std::string(NomProtection(t.protection));
}

LigneEtat LigneType(const EtatType& t, const std::optional<std::string>& systeme, bool desaccord,
                    const VersUtf8& utf8) {
    LigneEtat l{t.extension, EtatEnMots(t, utf8), "", CouleurProtection(t.protection)};
    // The detail keeps to two lines, the deciding key then the command. Windows's own command is
    // therefore appended to the second line, not given a third.
    l.detail = t.cleDecisive.empty() ? "aucune clé" : utf8(t.cleDecisive);
    l.detail += "\r\n";
    if (t.motif == Motif::SansAssociation)
        l.detail += "aucun programme associé";
    else
        l.detail += t.commande.empty() ? "(aucune commande)" : utf8(t.commande);
    // The flag comes in separately from the command, so value_or keeps a flag set without a
    // command from reading an empty optional.
    if (desaccord) l.detail += "   |   Windows : " + utf8(systeme.value_or(""));
    return l;
}

LigneEtat LigneWsh(const EtatProtection& e) {
    const EtatWshUtilisateur u = EtatWshPourUtilisateur(e.vuesWsh, e.enabledUtilisateur);
    // One view is enough: on a 64-bit system the user's value may override the machine's "off" in
    // just one of the two.
    const bool defait = std::any_of(u.vues.begin(), u.vues.end(), [](const EtatWshApplique& v) {
        return v.machineDesactive && v.etat == EtatWsh::Active;
    });
    LigneEtat l{"Windows Script Host", "", "", kNoir};
    if (u.etat == EtatWsh::Desactive) {
        l.etat = "désactivé";
        l.couleur = kVert;
    } else if (defait) {
        // The machine says off; the user's own value says on, and is obeyed.
        l.etat = "activé par l'utilisateur";
        l.couleur = kRouge;
    } else {
        // Black, not red: the host runs, but no machine setting that turns it off is being
        // overridden.
        l.etat = "activé";
    }
    for (size_t i = 0; i < e.vuesWsh.size(); ++i) {
        if (i > 0) l.detail += "\r\n";
        // Views are told apart by position alone, 64-bit first, so the order of vuesWsh matters.
        // With a single view no label is written.
        if (e.wow64) l.detail += i == 0 ? "64 bits : " : "32 bits : ";
        const VueWsh& v = e.vuesWsh[i];
        // The user's value is repeated for each view because there is one for all of them, while
        // the two HKLM values belong to the view.
        l.detail += "HKLM Enabled " + Montrer(v.enabled) + ", IgnoreUserSettings " +
                    Montrer(v.ignorerUtilisateur) + " ; HKCU Enabled " +
                    Montrer(e.enabledUtilisateur);
        if (i < u.vues.size())
            l.detail += u.vues[i].source == SourceWsh::Utilisateur ? " : l'utilisateur décide"
                        : u.vues[i].source == SourceWsh::Machine   ? " : la machine décide"
                                                                   : " : valeur par défaut";
    }
    return l;
}

LigneEtat LigneOffice(const EtatProtection& e, const ApplicationEtat& a) {
    LigneEtat l{a.nom, "", "", kNoir};
    // When no display text exists for this level, the state stays empty and the row still appears
    // with its key.
    const auto affichage =
        AffichageNiveauApplique(a.nom, NomValeurSecurite(e.numVersion), a.niveau);
    if (affichage) {
        // Keeps what follows the first " - ", a separator of three characters: "2 - abc" has it at
        // index 1, so the text is taken from index 4, "abc". A text without it is kept whole.
        const size_t tiret = affichage->texte.find(" - ");
        l.etat = tiret == std::string::npos ? affichage->texte : affichage->texte.substr(tiret + 3);
    }
    l.detail = a.niveau.cle.empty() ? "aucune valeur" : a.niveau.cle;
    // An application with no blocking information gets no second line, which differs from "non
    // défini", where the information exists but no setting was found.
    if (a.blocage) {
        l.detail += "\r\nmacros venues d'Internet : ";
        switch (a.blocage->etat) {
            case EtatBlocage::Actif:
                l.detail += "bloquées";
                break;
            case EtatBlocage::Inactif:
                l.detail += "non bloquées";
                break;
            case EtatBlocage::NonDefini:
                l.detail += "non défini";
                break;
        }
        if (!a.blocage->cle.empty()) l.detail += " (" + a.blocage->cle + ")";
    }
    return l;
}

}  // namespace

std::string_view NomProtection(Protection p) {
    switch (p) {
        case Protection::Protege:
            return "protégé";
        case Protection::OuvertSansExecution:
            return "ouvert sans exécution";
        case Protection::OuvertPar:
            return "ouvert par un autre programme";
        case Protection::Contourne:
            return "contourné";
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration. With no default case, compilers can warn when a new state is added.
        case Protection::NonInstalle:
            break;
    }
    return "non installé";
}

std::uint32_t CouleurProtection(Protection p) {
    return EstProtege(p) ? kVert : kRouge;
}

bool MemeCommande(std::string_view a, std::string_view b) {
    return EgauxAscii(SansBlancs(a), SansBlancs(b));
}

bool EnDesaccord(const std::optional<std::string>& systeme, std::string_view commande,
                 std::string_view developpee) {
    // Windows giving no answer does not count as a disagreement.
    if (!systeme) return false;
    // Matching either form is enough: if Windows answers C:\Windows\x.exe and the registry holds
    // %SystemRoot%\x.exe, the raw command differs but the expanded one agrees.
    return !MemeCommande(*systeme, commande) && !MemeCommande(*systeme, developpee);
}

int TypesProteges(const EtatProtection& e) {
    return static_cast<int>(std::count_if(e.types.begin(), e.types.end(), [](const EtatType& t) {
        return EstProtege(t.protection);
    }));
}

Resume ResumeProtection(const EtatProtection& e, bool audit) {
    // Decided before any counting, so audit stays red even with all types protected.
    if (audit) return {"Protection : audit", kRouge};
    const int n = TypesProteges(e);
    const int total = static_cast<int>(e.types.size());
    // Green needs every type: 7 out of 8 is still red.
    return {"Protection : " + std::to_string(n) + " sur " + std::to_string(total),
            n == total ? kVert : kRouge};
}

std::vector<LigneEtat> LignesEtat(const EtatProtection& e, const std::array<bool, 8>& desaccords,
                                  const VersUtf8& utf8) {
    std::vector<LigneEtat> lignes;
    // The index i ties together three arrays of eight entries, so a type, its system command and
    // its flag must keep the same order.
    for (size_t i = 0; i < e.types.size(); ++i)
        lignes.push_back(LigneType(e.types[i], e.commandesSysteme[i], desaccords[i], utf8));
    lignes.push_back(LigneWsh(e));
    // An empty version number suppresses the Office rows even if the list holds applications.
    if (!e.numVersion.empty())
        for (const ApplicationEtat& a : e.office) lignes.push_back(LigneOffice(e, a));
    return lignes;
}

PlanReparation PlanifierReparation(const EtatProtection& e) {
    PlanReparation plan;
    for (const EtatType& t : e.types) {
        // Whatever repair a protected type carries is ignored.
        if (EstProtege(t.protection)) continue;
        // Several types may call for the same deletion. Only its first occurrence is kept, which
        // preserves the order and avoids attempting it twice.
        for (const Suppression& s : t.reparation.suppressions)
            if (std::find(plan.suppressions.begin(), plan.suppressions.end(), s) ==
                plan.suppressions.end())
                plan.suppressions.push_back(s);
        plan.crochets = plan.crochets || t.reparation.reinstallerCrochets;
    }
    // Checked apart from the types: the script host may need locking even when all of them are
    // protected, and one view is enough.
    for (const VueWsh& v : e.vuesWsh)
        if (AVerrouiller(EtatWshPourVue(v, e.enabledUtilisateur))) plan.verrouillerWsh = true;
    return plan;
}

bool Reparable(const PlanReparation& plan, bool droits) {
    // The user's own deletions need no rights. A plan with only hooks to reinstall is repairable
    // with rights, and not without.
    return !plan.suppressions.empty() || (droits && plan.PartieMachine());
}

TexteUtf8 TexteBilan(const BilanReparation& b) {
    // Successes are collected first, then joined into one sentence: two keys removed and the hooks
    // give "Réparé : 2 réglages de l'utilisateur retirés, crochets réinstallés."
    std::vector<std::string> faits;
    if (b.retirees == 1) faits.push_back("1 réglage de l'utilisateur retiré");
    if (b.retirees > 1)
        faits.push_back(std::to_string(b.retirees) + " réglages de l'utilisateur retirés");
    if (b.crochets) faits.push_back("crochets réinstallés");
    if (b.wsh) faits.push_back("IgnoreUserSettings mis à 1");
    std::string texte;
    if (!faits.empty()) {
        texte = "Réparé : ";
        for (size_t i = 0; i < faits.size(); ++i) texte += (i > 0 ? ", " : "") + faits[i];
        texte += ".";
    }
    // Adds the separating space only after earlier text, so a report made of failures alone does
    // not start with a blank.
    auto ajouter = [&texte](const std::string& phrase) {
        if (!texte.empty()) texte += " ";
        texte += phrase;
    };
    if (b.nonRetirees > 0)
        ajouter(std::to_string(b.nonRetirees) +
                (b.nonRetirees == 1 ? " réglage de l'utilisateur n'a pas pu être retiré."
                                    : " réglages de l'utilisateur n'ont pas pu être retirés."));
    if (b.refusee) ajouter("La partie machine a été refusée.");
    if (b.sansDroits) ajouter(std::string(kPartieMachine) + " : non faite.");
    // Must come last: the text is empty only once both successes and failures have had their say.
    if (texte.empty()) texte = "Rien à réparer.";
    return TexteUtf8(std::move(texte));
}

std::string TexteAvantReparation(const PlanReparation& plan, bool droits) {
    return plan.PartieMachine() && !droits ? std::string(kPartieMachine) + "." : std::string();
}

// ---- The machine's policy.

namespace {

constexpr std::uint32_t kEncreStrategie = CouleurRgb(0, 0, 64);
constexpr std::string_view kMarque = " (stratégie)";

// Also works for an ignored list entry, whose name already carries its subkey: "ListeBlanche\3"
// extends the path by two levels.
std::string CheminValeur(const LargeVersUtf8& utf8, std::wstring_view nom) {
    return "HKLM\\" + utf8(kCleStrategie) + "\\" + utf8(nom);
}

LigneEtat LigneReglage(const LargeVersUtf8& utf8, std::wstring_view nom, std::string titre,
                       std::string valeur, std::string detail, std::uint32_t couleur) {
    return {std::move(titre), valeur + std::string(kMarque),
            CheminValeur(utf8, nom) + (detail.empty() ? "" : "\n" + detail), couleur};
}

}  // namespace

std::vector<LigneEtat> LignesStrategie(const Strategie& s, const LargeVersUtf8& utf8,
                                       std::size_t maximum) {
    std::vector<LigneEtat> lignes;
    // Tests whether the policy sets the mode, not which one: an explicit "blocage" gets its row,
    // although it behaves as an absent value does. The other optional settings follow the same
    // rule.
    if (s.mode)
        lignes.push_back(
            LigneReglage(utf8, kValeurMode, "Mode", EnAudit(s) ? "audit" : "blocage",
                         EnAudit(s) ? "les scripts hors liste s'exécutent et sont notés" : "",
                         EnAudit(s) ? kRouge : kVert));
    if (!s.listeBlanche.empty())
        lignes.push_back(LigneReglage(utf8, kSousCleListeBlanche, "Liste blanche",
                                      std::to_string(s.listeBlanche.size()) + " entrée(s)",
                                      "ajoutées à celles du fichier", kEncreStrategie));
    if (s.ignorerListeLocale)
        lignes.push_back(
            LigneReglage(utf8, kValeurIgnorerListeLocale, "Liste locale",
                         IgnoreListeLocale(s) ? "ignorée" : "lue",
                         IgnoreListeLocale(s) ? "seules les entrées de la stratégie comptent" : "",
                         kEncreStrategie));
    // The policy keeps the message whole; CouperMessage shortens it here, so the row shows the
    // text as the banner's limit leaves it.
    if (!s.messageBandeau.empty())
        lignes.push_back(LigneReglage(utf8, kValeurMessageBandeau, "Bandeau", "message",
                                      utf8(CouperMessage(s.messageBandeau)), kEncreStrategie));
    if (s.protegerOuvrir)
        lignes.push_back(LigneReglage(utf8, kValeurProtegerOuvrir, "Ouvrir",
                                      ProtegeOuvrir(s) ? "protégé" : "non protégé", "",
                                      ProtegeOuvrir(s) ? kVert : kRouge));
    // Added after the settings in force, so when rows must be cut these are the first to go.
    for (const ValeurIgnoree& i : s.ignorees)
        lignes.push_back(
            {utf8(i.nom), "ignorée", CheminValeur(utf8, i.nom) + "\n" + utf8(i.ligne), kRouge});
    // The closing row takes one place itself, hence the + 1: with 12 rows and a maximum of 10, 9
    // are kept and the last announces 3 more. A maximum of 0 is handled apart, since maximum - 1
    // would wrap around to a huge size.
    if (lignes.size() > maximum && maximum > 0) {
        const std::size_t autres = lignes.size() - maximum + 1;
        lignes.resize(maximum - 1);
        lignes.push_back({"…", std::to_string(autres) + " de plus",
                          "voir HKLM\\" + utf8(kCleStrategie), kRouge});
    } else if (maximum == 0) {
        lignes.clear();
    }
    return lignes;
}

}  // namespace veldorin
