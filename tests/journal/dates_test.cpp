/*
 * Checks how broken-down times become text and how text becomes the form shown to a reader.
 * Literal fields are written as UTC or local ISO 8601 dates, an offset in minutes is derived from
 * a UTC and local pair, and ISO strings are turned into day/month/year. The tests share no state,
 * and every expected value is a literal.
 */
#include "journal/dates.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

TEST(Dates, Iso8601) {
    EXPECT_EQ(DateUtc({2025, 1, 31, 14, 5, 9}), "2025-01-31T14:05:09Z");
    // Every field zero-padded to its width, a longer one whole.
    EXPECT_EQ(DateUtc({987, 1, 2, 3, 4, 5}), "0987-01-02T03:04:05Z");
    EXPECT_EQ(DateUtc({12345, 12, 31, 23, 59, 59}), "12345-12-31T23:59:59Z");
    // The minus sign takes one of the four places of the year, so -5 gives -005, as printf's %04d
    // would.
    EXPECT_EQ(DateUtc({-5, 1, 1, 0, 0, 0}), "-005-01-01T00:00:00Z");
    // 6000 minutes are 100 hours: the hour part of the offset grows to three digits instead of
    // being cut.
    EXPECT_EQ(DateLocale({2025, 1, 31, 15, 5, 9}, 6000), "2025-01-31T15:05:09+100:00");
    struct Cas {
        int decalage;
        const char* attendu;
    };
    // The sign covers hours and minutes together: -570 is -(9 * 60 + 30), so -09:30, where a
    // floored division would give -10:30.
    const Cas cas[] = {
        {60, "2025-01-31T15:05:09+01:00"},   {0, "2025-01-31T15:05:09+00:00"},
        {-300, "2025-01-31T15:05:09-05:00"}, {330, "2025-01-31T15:05:09+05:30"},
        {-570, "2025-01-31T15:05:09-09:30"}, {845, "2025-01-31T15:05:09+14:05"},
    };
    for (const auto& c : cas) EXPECT_EQ(DateLocale({2025, 1, 31, 15, 5, 9}, c.decalage), c.attendu);
}

TEST(Dates, DecalageAuPassageDuJourEtDeLAnnee) {
    struct Cas {
        Horodatage utc, locale;
        int attendu;
    };
    // The offset is local minus UTC over the whole date: 23:30 on 31 December against 01:30 on 1
    // January is 120, not -1320.
    const Cas cas[] = {
        {{2025, 6, 1, 12, 0, 0}, {2025, 6, 1, 14, 0, 0}, 120},
        {{2024, 12, 31, 23, 30, 0}, {2025, 1, 1, 1, 30, 0}, 120},
        {{2025, 1, 1, 2, 0, 0}, {2024, 12, 31, 21, 0, 0}, -300},
        {{2024, 3, 1, 2, 0, 0}, {2024, 2, 29, 21, 0, 0}, -300},  // leap day
        {{2023, 3, 1, 2, 0, 0}, {2023, 2, 28, 21, 0, 0}, -300},
        {{2100, 3, 1, 0, 0, 0}, {2100, 3, 1, 5, 30, 0}, 330},
        {{2000, 2, 29, 23, 59, 59}, {2000, 3, 1, 13, 44, 59}, 825},
        {{2025, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(DecalageMinutes(c.utc, c.locale), c.attendu)
            << c.utc.annee << "-" << c.utc.mois << "-" << c.utc.jour;
    }
}

TEST(Dates, Affichee) {
    struct Cas {
        std::string iso, attendu;
    };
    // The offset is dropped, not applied: 15:05:09+01:00 stays 15:05:09. Text of another shape,
    // with no seconds, a space for the T or a letter among the digits, comes back unchanged.
    const Cas cas[] = {
        {"2025-01-31T15:05:09+01:00", "31/01/2025 15:05:09"},
        {"2025-01-31T14:05:09Z", "31/01/2025 14:05:09"},
        {"2025-01-31T14:05:09", "31/01/2025 14:05:09"},
        {"2025-01-31T14:05", "2025-01-31T14:05"},
        {"2025-01-31 14:05:09", "2025-01-31 14:05:09"},
        {"2025-0a-31T14:05:09Z", "2025-0a-31T14:05:09Z"},
        {"", ""},
        {"n'importe quoi de assez long", "n'importe quoi de assez long"},
    };
    for (const auto& c : cas) EXPECT_EQ(DateAffichee(c.iso), c.attendu) << c.iso;
}

}  // namespace
}  // namespace veldorin
