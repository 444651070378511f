// What the benchmarks share: installing copies on the C: drive, timing, and
// reading a series of measures.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/dossiers_win.h"

namespace banc {

using veldorin::test::CreerDossiers;
using veldorin::test::Dossier;
using veldorin::test::ViderDossier;

inline bool EcrireFichier(const std::string& chemin, const std::string& octets) {
    return veldorin::test::EcrireOctets(chemin, octets);
}

inline bool Copier(const std::string& source, const std::string& cible) {
    CreerDossiers(Dossier(cible));
    return CopyFileA(source.c_str(), cible.c_str(), FALSE) != 0;
}

// The folder of the running benchmark, where the programs it measures were built.
inline std::string DossierBanc() {
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, chemin, MAX_PATH);
    return Dossier(std::string(chemin, n));
}

inline double Millisecondes(LONGLONG ticks) {
    static const LONGLONG frequence = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequence);
}

// Linear interpolation between the two nearest ranks.
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const size_t bas = static_cast<size_t>(pos);
    const size_t haut = std::min(bas + 1, v.size() - 1);
    return v[bas] + (v[haut] - v[bas]) * (pos - static_cast<double>(bas));
}

}  // namespace banc
