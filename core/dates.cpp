#include "core/dates.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace orv {
namespace {

namespace chr = std::chrono;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number written by the ASCII digits text[from, from + count); the caller has
// checked that they are digits.
int digits_value(std::string_view text, std::size_t from, std::size_t count) {
  int v = 0;
  for (std::size_t i = from; i < from + count; ++i) v = v * 10 + (text[i] - '0');
  return v;
}

bool all_digits(std::string_view text, std::initializer_list<std::size_t> positions) {
  return std::all_of(positions.begin(), positions.end(), [&](std::size_t i) { return is_digit(text[i]); });
}

// Month arithmetic from January keeps any month count well defined, where a bare
// chrono::month outside 1..12 would not be.
chr::year_month year_and_month(int year, int month) {
  return chr::year_month{chr::year{year}, chr::January} + chr::months{month - 1};
}

// Non-negative remainder, so that dates before 1970 or before an anchor wrap forward.
std::int64_t floor_mod(std::int64_t a, std::int64_t n) { return ((a % n) + n) % n; }

struct FixedHoliday {
  int month;
  int day;
  const char* name;
};

constexpr FixedHoliday kFixedHolidays[] = {
    {1, 1, "Yılbaşı"},
    {4, 23, "Ulusal Egemenlik ve Çocuk Bayramı"},
    {5, 1, "Emek ve Dayanışma Günü"},
    {5, 19, "Atatürk'ü Anma, Gençlik ve Spor Bayramı"},
    {7, 15, "Demokrasi ve Millî Birlik Günü"},
    {8, 30, "Zafer Bayramı"},
    {10, 29, "Cumhuriyet Bayramı"},
};

// The religious holidays follow the lunar calendar and are announced year by year;
// only these years are known.
struct ReligiousHoliday {
  int year;
  int month;
  int first_day;
  int last_day;
  const char* name;
};

constexpr ReligiousHoliday kReligiousHolidays[] = {
    {2026, 3, 20, 22, "Ramazan Bayramı"}, {2026, 5, 27, 30, "Kurban Bayramı"},
    {2027, 3, 9, 11, "Ramazan Bayramı"},  {2027, 5, 16, 19, "Kurban Bayramı"},
    {2028, 2, 26, 28, "Ramazan Bayramı"}, {2028, 5, 5, 8, "Kurban Bayramı"},
};

}  // namespace

std::optional<CivilDate> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!all_digits(text, {0, 1, 2, 3, 5, 6, 8, 9})) return std::nullopt;
  CivilDate d{digits_value(text, 0, 4), digits_value(text, 5, 2), digits_value(text, 8, 2)};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  // 31 April or 29 February of a common year do not survive the round trip.
  if (date_from_days(days_from_civil(d.year, d.month, d.day)) != d) return std::nullopt;
  return d;
}

std::string format_date(const CivilDate& date) {
  return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::optional<std::int64_t> days_from_date(std::string_view text) {
  auto d = parse_date(text);
  if (!d) return std::nullopt;
  return days_from_civil(d->year, d->month, d->day);
}

std::optional<int> weekday_of_date(std::string_view text) {
  auto days = days_from_date(text);
  if (!days) return std::nullopt;
  // 1970-01-01 was a Thursday.
  return static_cast<int>(floor_mod(*days + 3, 7));
}

std::optional<std::int64_t> week_start_day(std::string_view text) {
  auto days = days_from_date(text);
  if (!days) return std::nullopt;
  return *days - floor_mod(*days + 3, 7);
}

std::optional<std::int64_t> cycle_week_index(std::string_view anchor, std::int64_t cycle_weeks,
                                             std::string_view date) {
  if (cycle_weeks < 2) return 0;
  auto anchor_monday = week_start_day(anchor);
  auto date_monday = week_start_day(date);
  if (!anchor_monday || !date_monday) return std::nullopt;
  return floor_mod((*date_monday - *anchor_monday) / 7, cycle_weeks);
}

std::vector<std::string> dates_between(std::string_view start, std::string_view end) {
  std::vector<std::string> out;
  auto from = days_from_date(start);
  auto to = days_from_date(end);
  if (!from || !to || *to < *from) return out;
  out.reserve(static_cast<std::size_t>(*to - *from + 1));
  for (std::int64_t d = *from; d <= *to; ++d) out.push_back(format_date(date_from_days(d)));
  return out;
}

std::optional<MonthBounds> month_bounds(std::string_view text) {
  if (text.size() != 7 || text[4] != '-' || !all_digits(text, {0, 1, 2, 3, 5, 6})) return std::nullopt;
  int year = digits_value(text, 0, 4);
  int month = digits_value(text, 5, 2);
  if (month < 1 || month > 12) return std::nullopt;
  return MonthBounds{format_date({year, month, 1}), format_date({year, month, days_in_month(year, month)})};
}

int days_in_month(int year, int month) {
  return static_cast<int>(static_cast<unsigned>((year_and_month(year, month) / chr::last).day()));
}

std::int64_t days_from_civil(int year, int month, int day) {
  chr::sys_days first = year_and_month(year, month) / 1;
  return (first + chr::days{day - 1}).time_since_epoch().count();
}

CivilDate date_from_days(std::int64_t days) {
  chr::year_month_day ymd{chr::sys_days{chr::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::optional<std::int64_t> pick_in_force(std::span<const ValidityRange> ranges, std::string_view date) {
  const ValidityRange* winner = nullptr;
  for (const auto& r : ranges) {
    bool started = std::string_view(r.effective_from) <= date;
    bool not_ended = !r.effective_to || std::string_view(*r.effective_to) >= date;
    if (!started || !not_ended) continue;
    // `>=`: of ranges that start on the same day, the later one in the list wins.
    if (!winner || r.effective_from >= winner->effective_from) winner = &r;
  }
  if (!winner) return std::nullopt;
  return winner->id;
}

OfficialHolidays official_holidays(std::int64_t year) {
  OfficialHolidays out;
  // A year outside 0..9999 has no date text; listing "10000-01-01" would only plant
  // dates that nothing else can read.
  if (year < 0 || year > 9999) return out;
  const int y = static_cast<int>(year);
  for (const auto& h : kFixedHolidays) out.holidays.push_back({format_date({y, h.month, h.day}), h.name});
  for (const auto& h : kReligiousHolidays) {
    if (h.year != y) continue;
    out.religious_known = true;
    for (int d = h.first_day; d <= h.last_day; ++d) out.holidays.push_back({format_date({y, h.month, d}), h.name});
  }
  auto by_date_then_name = [](const OfficialHoliday& a, const OfficialHoliday& b) {
    return a.date != b.date ? a.date < b.date : a.name < b.name;
  };
  std::sort(out.holidays.begin(), out.holidays.end(), by_date_then_name);
  // A day that is two holidays at once is listed once, under the name that sorts first.
  auto same_date = [](const OfficialHoliday& a, const OfficialHoliday& b) { return a.date == b.date; };
  out.holidays.erase(std::unique(out.holidays.begin(), out.holidays.end(), same_date), out.holidays.end());
  return out;
}

}  // namespace orv
