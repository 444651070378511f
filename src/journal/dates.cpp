/*
 * Formats broken-down times as ISO 8601 text, measures the gap between two of them, and reorders
 * such text for display. The UTC and local forms share one base and differ only in the zone
 * suffix. The gap is taken between second counts from 1970, so a change of day or year needs no
 * special case. No field is checked against the calendar.
 */
#include "journal/dates.h"

#include <cstdlib>
#include <string>

namespace veldorin {
namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long JoursDepuis1970(long long a, long long m, long long j) {
    // Years run from March, so a leap day falls last: 1970-01-01 counts as year 1969, day 306, and
    // comes out as 0.
    a -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, year 399 within it.
    const long long ere = (a >= 0 ? a : a - 399) / 400;
    const long long anneeDansEre = a - ere * 400;
    const long long jourDansAnnee = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const long long jourDansEre =
        anneeDansEre * 365 + anneeDansEre / 4 - anneeDansEre / 100 + jourDansAnnee;
    return ere * 146097 + jourDansEre - 719468;
}

long long Secondes(const Horodatage& h) {
    return JoursDepuis1970(h.annee, h.mois, h.jour) * 86400 + h.heure * 3600LL + h.minute * 60LL +
           h.seconde;
}

// As printf's %0*d: the sign within the width. Not snprintf: the C library's
// formatter, floating point and all, would be most of what this file adds to
// the program.
std::string Zeros(long long v, std::size_t largeur) {
    const bool negatif = v < 0;
    // Negated as unsigned, since the lowest long long has no positive counterpart.
    unsigned long long u = negatif ? 0ULL - static_cast<unsigned long long>(v) : v;
    std::string chiffres;
    do {
        chiffres.insert(chiffres.begin(), static_cast<char>('0' + u % 10));
        u /= 10;
    } while (u != 0);
    // -5 in width 4 gives "-005"; a longer number is never cut.
    const std::size_t voulu = largeur > negatif ? largeur - negatif : 0;
    if (chiffres.size() < voulu) chiffres.insert(0, voulu - chiffres.size(), '0');
    return negatif ? "-" + chiffres : chiffres;
}

std::string Base(const Horodatage& h) {
    return Zeros(h.annee, 4) + "-" + Zeros(h.mois, 2) + "-" + Zeros(h.jour, 2) + "T" +
           Zeros(h.heure, 2) + ":" + Zeros(h.minute, 2) + ":" + Zeros(h.seconde, 2);
}

// Does no bounds check: the caller tests the length first.
bool Chiffres(std::string_view s, std::size_t debut, std::size_t n) {
    for (std::size_t i = debut; i < debut + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

}  // namespace

TexteUtf8 DateUtc(const Horodatage& utc) {
    return TexteUtf8(Base(utc) + "Z");
}

TexteUtf8 DateLocale(const Horodatage& locale, int decalageMinutes) {
    // The sign is written apart, as -30 / 60 is 0 and would lose it: -30 gives "-00:30".
    const int absolu = std::abs(decalageMinutes);
    return TexteUtf8(Base(locale) + (decalageMinutes < 0 ? "-" : "+") + Zeros(absolu / 60, 2) +
                     ":" + Zeros(absolu % 60, 2));
}

int DecalageMinutes(const Horodatage& utc, const Horodatage& locale) {
    const long long ecart = Secondes(locale) - Secondes(utc);
    // Division truncates toward zero, so the half minute follows the sign: -3599 s gives -60.
    return static_cast<int>((ecart >= 0 ? ecart + 30 : ecart - 30) / 60);
}

std::string DateAffichee(std::string_view iso) {
    // YYYY-MM-DDTHH:MM:SS, whatever follows (the zone) left out.
    if (iso.size() < 19 || !Chiffres(iso, 0, 4) || iso[4] != '-' || !Chiffres(iso, 5, 2) ||
        iso[7] != '-' || !Chiffres(iso, 8, 2) || iso[10] != 'T' || !Chiffres(iso, 11, 2) ||
        iso[13] != ':' || !Chiffres(iso, 14, 2) || iso[16] != ':' || !Chiffres(iso, 17, 2)) {
        return std::string(iso);
    }
    std::string texte;
    texte.append(iso.substr(8, 2)).append("/").append(iso.substr(5, 2)).append("/");
    texte.append(iso.substr(0, 4)).append(" ").append(iso.substr(11, 8));
    return texte;
}

}  // namespace veldorin
