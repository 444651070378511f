#include "whitelist/est_liste.h"

#include <optional>

#include "trust/regle_dossier.h"

namespace veldorin {

// A NUL cannot be part of a path: the system would cut the text there and
// compare some other file. Control characters are refused in every file name,
// and so are the wildcards and '|', so an entry holding one names no file: it
// is not even asked for (a damaged list is mostly such entries, each a costly
// question otherwise).
bool EntreeValide(std::wstring_view e) {
    if (e.empty()) return false;
    for (const wchar_t c : e)
        if (c < 0x20) return false;
    return e.find_first_of(L"*?<>\"|") == std::wstring_view::npos;
}

namespace {

// Names the system could resolve to something other than the component as written.
bool NomAmbigu(std::wstring_view nom) {
    return nom.empty() || nom == L"." || nom == L".." || nom.find(L':') != std::wstring_view::npos;
}

// The script's facts, each asked once and only when an entry comes to need it.
struct Script {
    std::wstring_view chemin;
    std::wstring court;  // upper-cased
    const OutilsFichier& outils;
    std::optional<std::optional<IdentiteFichier>> identite = std::nullopt;

    const std::optional<IdentiteFichier>& Identite() {
        if (!identite) identite = outils.identite(chemin);
        return *identite;
    }
};

bool MemeFichier(std::wstring_view entree, Script& script) {
    const std::wstring court = script.outils.nomCourt(entree);
    if (court.empty() || script.outils.majuscules(court) != script.court) return false;
    // The same short form is no proof: the file system may give it to two files.
    const auto& a = script.Identite();
    if (!a) return false;
    const auto b = script.outils.identite(entree);
    return b && *a == *b;
}

// A folder rule's own case: nothing but the rights check sees its folder,
// which is why it never reaches the path questions with its wildcard.
bool RegleDossierAutorise(std::wstring_view dossier, std::wstring_view script,
                          std::wstring_view scriptLong, const OutilsFichier& outils,
                          std::wstring& raison) {
    if (!outils.regleDossier) return false;
    const AvisRegleDossier avis = outils.regleDossier(dossier, script, scriptLong);
    if (!avis.couvert) return false;
    if (avis.sur) return true;
    if (raison.empty()) raison = avis.raison;
    return false;
}

}  // namespace

std::wstring_view NomFinal(std::wstring_view chemin) {
    size_t debut = 0, fin = 0;
    for (size_t i = 0; i < chemin.size(); ++i) {
        if (chemin[i] == L'\\' || chemin[i] == L'/')
            debut = fin = i + 1;
        else if (chemin[i] != L'.' && chemin[i] != L' ')
            fin = i + 1;
    }
    if (fin == debut) {
        // "." and ".." are kept whole so that they are seen as ambiguous.
        const std::wstring_view brut = chemin.substr(debut);
        if (brut == L"." || brut == L"..") return brut;
    }
    return chemin.substr(debut, fin - debut);
}

bool EstListe(const std::vector<std::wstring>& entrees, std::wstring_view chemin,
              const OutilsFichier& outils) {
    return Correspondre(entrees, chemin, outils).liste;
}

Correspondance Correspondre(const std::vector<std::wstring>& entrees, std::wstring_view chemin,
                            const OutilsFichier& outils) {
    return CorrespondreVues(std::vector<std::wstring_view>(entrees.begin(), entrees.end()), chemin,
                            outils);
}

namespace {

// The script's text listed letter for letter: its other names need not be asked.
bool ListeSonTexte(const std::vector<std::wstring_view>& entrees, std::wstring_view chemin) {
    if (!TexteSuffit(chemin)) return false;
    for (const auto& e : entrees)
        if (e == chemin) return true;
    return false;
}

}  // namespace

bool TexteSuffit(std::wstring_view chemin) {
    return EntreeValide(chemin) && chemin.size() >= 4 && chemin[1] == L':' && chemin[2] == L'\\' &&
           chemin.find(L':', 2) == std::wstring_view::npos && !NomAmbigu(NomFinal(chemin));
}

Correspondance CorrespondreVues(const std::vector<std::wstring_view>& entrees,
                                std::wstring_view chemin, const OutilsFichier& outils) {
    Correspondance r;
    // A script path the file system would read as a pattern is never asked for.
    if (!EntreeValide(chemin)) return r;
    // Whichever entry allows, the script is allowed: the commonest case asks
    // only that the file opens.
    if (ListeSonTexte(entrees, chemin) && outils.identite(chemin)) return {true, {}};
    const std::wstring court = outils.nomCourt(chemin);
    if (court.empty()) return r;
    Script script{chemin, outils.majuscules(court), outils};
    const std::wstring nomCourtScript = outils.majuscules(std::wstring(NomFinal(court)));
    const std::wstring longScript = outils.nomLong(chemin);
    const std::wstring nomLongScript =
        longScript.empty() ? std::wstring() : outils.majuscules(std::wstring(NomFinal(longScript)));
    r.cheminLong = longScript;
    const bool filtrer = !nomLongScript.empty() && !NomAmbigu(nomCourtScript);
    // The system's upper case gives one character for one: a name of another
    // length can spell neither of the script's, and is not upper-cased.
    const bool parLongueur = nomCourtScript.size() == NomFinal(court).size() &&
                             nomLongScript.size() == NomFinal(longScript).size();

    for (const auto& e : entrees) {
        if (const std::optional<std::wstring> dossier = DossierDeRegle(e)) {
            if (RegleDossierAutorise(*dossier, chemin, longScript, outils, r.raison))
                return {true, {}, std::move(r.cheminLong)};
            continue;
        }
        if (!EntreeValide(e)) continue;
        if (filtrer) {
            const std::wstring_view nom = NomFinal(e);
            if (!NomAmbigu(nom)) {
                if (parLongueur && nom.size() != nomCourtScript.size() &&
                    nom.size() != nomLongScript.size())
                    continue;
                const std::wstring n = outils.majuscules(std::wstring(nom));
                if (n != nomCourtScript && n != nomLongScript) continue;
            }
        }
        // The script's own text names the same file as the script: only
        // that the file can be opened is left to ask.
        if (e == chemin ? script.Identite().has_value() : MemeFichier(e, script)) return {true, {}};
    }
    return r;
}

ListeScindee ScinderListe(std::vector<EntreeListe> entrees) {
    ListeScindee l;
    l.chemins.reserve(entrees.size());
    for (auto& e : entrees) {
        // Most entries carry nothing after their quote: no pin to look for.
        if (e.suite.empty()) {
            l.chemins.push_back(std::move(e.chemin));
            continue;
        }
        switch (EmpreinteDe(e.suite).etat) {
            case EtatEmpreinte::Aucune:
                l.chemins.push_back(std::move(e.chemin));
                break;
            case EtatEmpreinte::Epinglee:
                l.epinglees.push_back(std::move(e));
                break;
            case EtatEmpreinte::Malformee:
                break;
        }
    }
    return l;
}

ListeLue ScinderVues(std::shared_ptr<const void> texte,
                     const std::vector<VueEntree<wchar_t>>& entrees) {
    ListeLue l;
    l.texte = std::move(texte);
    l.chemins.reserve(entrees.size());
    for (const auto& e : entrees) {
        // Most entries carry nothing after their quote: no pin to look for.
        if (e.suite.empty()) {
            l.chemins.push_back(e.chemin);
            continue;
        }
        Empreinte empreinte = EmpreinteDe<wchar_t>(e.suite);
        switch (empreinte.etat) {
            case EtatEmpreinte::Aucune:
                l.chemins.push_back(e.chemin);
                break;
            case EtatEmpreinte::Epinglee:
                l.epinglees.push_back({std::wstring(e.chemin), std::move(empreinte.hexa)});
                break;
            case EtatEmpreinte::Malformee:
                break;
        }
    }
    return l;
}

ListeLue ListeDe(std::vector<std::wstring> chemins) {
    std::shared_ptr<const std::vector<std::wstring>> texte(
        new std::vector<std::wstring>(std::move(chemins)));
    ListeLue l;
    l.chemins.assign(texte->begin(), texte->end());
    l.texte = std::move(texte);
    return l;
}

std::vector<std::string> EmpreintesDuScript(const std::vector<EntreeEpinglee>& epinglees,
                                            std::wstring_view script, const OutilsFichier& outils) {
    std::vector<std::string> empreintes;
    for (const auto& e : epinglees)
        if (EstListe({e.chemin}, script, outils)) empreintes.push_back(e.empreinte);
    return empreintes;
}

}  // namespace veldorin
