// A registry held in memory for the resolver's tests and fuzzing: key paths
// and value names compared case-blind, as the registry compares them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protection/protection.h"

namespace veldorin::essai {

// Builds a pretend registry through chained calls and hands it out as a LecteurRegistre, a set of
// callbacks that look things up in it. Keys sit in one flat sorted map indexed by root and
// upper-cased path, not in a tree, so parents and children are found by comparing path prefixes.
// Writers and lookups pass their names through Maj, which lets the two sides meet whatever case
// they use. The callbacks read the live maps: a change made after Lecteur() shows in a reader
// already handed out.
class RegistreMemoire {
  public:
    // Creates the key and every key above it.
    RegistreMemoire& Cle(Racine racine, std::string_view cle) {
        std::string chemin;
        size_t debut = 0;
        // For "A\B" the first pass creates "A" and the second "A\B"; debut then lies past the end
        // and the loop stops. An empty path still gets one pass, which creates the root itself
        // under an empty path.
        while (debut <= cle.size()) {
            size_t fin = cle.find('\\', debut);
            if (fin == std::string_view::npos) fin = cle.size();
            if (!chemin.empty()) chemin += '\\';
            chemin += cle.substr(debut, fin - debut);
            // An existing node is left alone, so its values and its first spelling survive a
            // second call.
            cles_.try_emplace({racine, Maj(chemin)}, Noeud{chemin, {}});
            debut = fin + 1;
        }
        return *this;
    }

    RegistreMemoire& Valeur(Racine racine, std::string_view cle, std::string_view nom,
                            ValeurRegistre valeur) {
        Cle(racine, cle);
        // Cle has to run first: operator[] alone would make a node whose nom is empty, and
        // sousCles cuts the names it returns out of nom.
        cles_[{racine, Maj(cle)}].valeurs[Maj(nom)] = std::move(valeur);
        return *this;
    }

    // The default value of a key, as a REG_SZ.
    RegistreMemoire& Defaut(Racine racine, std::string_view cle, std::string_view texte) {
        return Valeur(racine, cle, "", ValeurTexte(texte));
    }

    // The key and everything under it.
    RegistreMemoire& Supprimer(Racine racine, std::string_view cle) {
        const std::string m = Maj(cle);
        // The character after the prefix must be a backslash: removing "A\Shell" takes
        // "A\Shell\Warn" with it but leaves "A\ShellEx".
        std::erase_if(cles_, [&](const auto& k) {
            const std::string& c = k.first.second;
            return k.first.first == racine && c.compare(0, m.size(), m) == 0 &&
                   (c.size() == m.size() || c[m.size()] == '\\');
        });
        return *this;
    }

    // An absent key or value is no error: nothing changes.
    RegistreMemoire& SupprimerValeur(Racine racine, std::string_view cle, std::string_view nom) {
        if (auto k = cles_.find({racine, Maj(cle)}); k != cles_.end())
            k->second.valeurs.erase(Maj(nom));
        return *this;
    }

    // What the settings window's repair will do: the user's keys deleted,
    // then the hooks written on the eight types.
    RegistreMemoire& Reparer(const Reparation& r, const IdentiteProgramme& p) {
        for (const Suppression& s : r.suppressions) {
            if (s.valeur) {
                SupprimerValeur(Racine::Utilisateur, s.cle, *s.valeur);
            } else {
                Supprimer(Racine::Utilisateur, s.cle);
            }
        }
        if (r.reinstallerCrochets) {
            for (const TypeScript& t : TypesScript) {
                const std::string shell =
                    std::string(kCleClasses) + std::string(t.nomRegistre) + "\\Shell";
                Valeur(Racine::Machine, shell, "", ValeurTexte(kVerbeCrochet));
                Valeur(Racine::Machine, shell + "\\Warn\\Command", "", ValeurTexte(p.commande));
            }
        }
        return *this;
    }

    RegistreMemoire& Variable(std::string_view nom, std::string_view valeur) {
        variables_[Maj(nom)] = std::string(valeur);
        return *this;
    }

    // Reads this object, which must outlive it.
    LecteurRegistre Lecteur() const {
        LecteurRegistre l;
        // A missing key and a missing value both give nullopt; existe tells the two apart.
        l.lire = [this](Racine r, const std::string& cle,
                        const std::string& nom) -> std::optional<ValeurRegistre> {
            const auto k = cles_.find({r, Maj(cle)});
            if (k == cles_.end()) return std::nullopt;
            const auto v = k->second.valeurs.find(Maj(nom));
            if (v == k->second.valeurs.end()) return std::nullopt;
            return v->second;
        };
        l.existe = [this](Racine r, const std::string& cle) {
            return cles_.count({r, Maj(cle)}) > 0;
        };
        l.sousCles = [this](Racine r, const std::string& cle) {
            std::vector<std::string> noms;
            // With the backslash added, the keys below this one are neighbours in the sorted map,
            // and the key itself is not among them. The walk can stop at the first path without
            // the prefix.
            const std::string prefixe = Maj(cle) + "\\";
            for (auto it = cles_.lower_bound({r, prefixe}); it != cles_.end(); ++it) {
                if (it->first.first != r ||
                    it->first.second.compare(0, prefixe.size(), prefixe) != 0)
                    break;
                const std::string_view reste =
                    std::string_view(it->first.second).substr(prefixe.size());
                // A remainder with a backslash is a grandchild and is skipped. Maj keeps the
                // length, so the last reste.size() characters of nom are the child's name as first
                // written.
                if (!reste.empty() && reste.find('\\') == std::string_view::npos)
                    noms.push_back(it->second.nom.substr(it->second.nom.size() - reste.size()));
            }
            return noms;
        };
        l.variable = [this](const std::string& nom) -> std::optional<std::string> {
            const auto v = variables_.find(Maj(nom));
            if (v == variables_.end()) return std::nullopt;
            return v->second;
        };
        return l;
    }

  private:
    // Changes a to z alone; bytes of accented letters stay as they are, and the length does not
    // change.
    static std::string Maj(std::string_view s) {
        std::string m(s);
        for (char& c : m)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return m;
    }

    struct Noeud {
        std::string nom;  // the path as first written
        std::map<std::string, ValeurRegistre> valeurs;
    };
    std::map<std::pair<Racine, std::string>, Noeud> cles_;
    std::map<std::string, std::string> variables_;
};

}  // namespace veldorin::essai
