/*
 * Checks which dates official_holidays lists for a year and whether it reports the religious days
 * as known. The tests compare complete lists in date order, so a missing, repeated or misplaced
 * day fails as surely as a wrong name. fixed_days supplies the seven days that recur on the same
 * dates; it is the whole expectation for years without religious dates and is merged with them for
 * 2026 and 2028.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/dates.h"

namespace orv {
namespace {

}  // namespace

// GoogleTest finds this by argument-dependent lookup in the namespace of OfficialHoliday, which
// does not look inside an unnamed namespace, so it has to stay outside both of them.
void PrintTo(const OfficialHoliday& h, std::ostream* os) { *os << h.date << " " << h.name; }

namespace {

const char* const kNewYear = "Yılbaşı";
const char* const kSovereignty = "Ulusal Egemenlik ve Çocuk Bayramı";
const char* const kLabour = "Emek ve Dayanışma Günü";
const char* const kYouth = "Atatürk'ü Anma, Gençlik ve Spor Bayramı";
const char* const kDemocracy = "Demokrasi ve Millî Birlik Günü";
const char* const kVictory = "Zafer Bayramı";
const char* const kRepublic = "Cumhuriyet Bayramı";
const char* const kRamazan = "Ramazan Bayramı";
const char* const kKurban = "Kurban Bayramı";

// Rows come out in ascending date order, so a caller can compare them without sorting. y must
// already have four digits.
std::vector<OfficialHoliday> fixed_days(const std::string& y) {
  return {{y + "-01-01", kNewYear},  {y + "-04-23", kSovereignty}, {y + "-05-01", kLabour},
          {y + "-05-19", kYouth},    {y + "-07-15", kDemocracy},   {y + "-08-30", kVictory},
          {y + "-10-29", kRepublic}};
}

// 19 May would be the fourth day of Kurban Bayramı, but it appears once, as kYouth, because A
// sorts before K. That leaves 7 + 3 + 3 = 13 rows.
TEST(OfficialHolidays, YearWithAnOverlapListsTheDayOnceUnderTheNameThatSortsFirst) {
  auto got = official_holidays(2027);
  EXPECT_TRUE(got.religious_known);
  const std::vector<OfficialHoliday> expected = {
      {"2027-01-01", kNewYear},     {"2027-03-09", kRamazan}, {"2027-03-10", kRamazan},
      {"2027-03-11", kRamazan},     {"2027-04-23", kSovereignty}, {"2027-05-01", kLabour},
      {"2027-05-16", kKurban},      {"2027-05-17", kKurban},  {"2027-05-18", kKurban},
      {"2027-05-19", kYouth},       {"2027-07-15", kDemocracy}, {"2027-08-30", kVictory},
      {"2027-10-29", kRepublic},
  };
  EXPECT_EQ(got.holidays, expected);
}

TEST(OfficialHolidays, KnownYearsAddTheirReligiousDays) {
  struct Case {
    std::int64_t year;
    std::vector<OfficialHoliday> religious;
  };
  const std::vector<Case> cases = {
      {2026,
       {{"2026-03-20", kRamazan}, {"2026-03-21", kRamazan}, {"2026-03-22", kRamazan},
        {"2026-05-27", kKurban}, {"2026-05-28", kKurban}, {"2026-05-29", kKurban}, {"2026-05-30", kKurban}}},
      {2028,
       {{"2028-02-26", kRamazan}, {"2028-02-27", kRamazan}, {"2028-02-28", kRamazan},
        {"2028-05-05", kKurban}, {"2028-05-06", kKurban}, {"2028-05-07", kKurban}, {"2028-05-08", kKurban}}},
  };
  for (const auto& c : cases) {
    auto got = official_holidays(c.year);
    EXPECT_TRUE(got.religious_known) << c.year;
    auto expected = fixed_days(std::to_string(c.year));
    expected.insert(expected.end(), c.religious.begin(), c.religious.end());
    // Comparing dates alone gives one definite order, since no religious day in these cases falls
    // on a fixed one.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    EXPECT_EQ(got.holidays.size(), 14u) << c.year;
    EXPECT_EQ(got.holidays, expected) << c.year;
  }
}

TEST(OfficialHolidays, OtherYearsHaveOnlyTheFixedDays) {
  for (std::int64_t year : {2025, 2029, 2024, 1}) {
    auto got = official_holidays(year);
    EXPECT_FALSE(got.religious_known) << year;
    char y[8];
    // Year 1 must become 0001; std::to_string would give 1.
    std::snprintf(y, sizeof y, "%04d", static_cast<int>(year));
    EXPECT_EQ(got.holidays, fixed_days(y)) << year;
  }
}

// Other years without known religious days still get the fixed ones; here even those are absent.
TEST(OfficialHolidays, YearsWithoutADateTextHaveNone) {
  // 2^32 + 2026 must not be taken for 2026 by a narrowing conversion.
  for (std::int64_t year : {std::int64_t{-1}, std::int64_t{10000}, (std::int64_t{1} << 32) + 2026}) {
    auto got = official_holidays(year);
    EXPECT_TRUE(got.holidays.empty()) << year;
    EXPECT_FALSE(got.religious_known) << year;
  }
}

}  // namespace
}  // namespace orv
