// Times as the journal writes them (ISO 8601) and as the Journal window shows
// them. The Windows side fills Horodatage from one FILETIME turned into UTC and
// local time, so both name the same instant.
#pragma once

#include <string>
#include <string_view>

#include "journal/utf8.h"

namespace veldorin {

struct Horodatage {
    int annee, mois, jour, heure, minute, seconde;
};

// "2025-01-31T14:05:09Z" (ASCII, so UTF-8)
TexteUtf8 DateUtc(const Horodatage& utc);
// "2025-01-31T15:05:09+01:00"
TexteUtf8 DateLocale(const Horodatage& locale, int decalageMinutes);
// Local time minus UTC, in minutes, rounded to the nearest minute.
int DecalageMinutes(const Horodatage& utc, const Horodatage& locale);

// "31/01/2025 15:05:09" from a journal date; any other text as it is.
std::string DateAffichee(std::string_view iso);

}  // namespace veldorin
