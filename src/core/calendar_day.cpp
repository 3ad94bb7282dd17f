/*
 * Converts between plain numbers, year_month_day, LocalDateTime and day texts. The conversions do
 * not check the day; ParseIsoDay is the one that refuses a day that does not exist.
 */
#include "core/calendar_day.h"

#include "core/text.h"

namespace tellaris {

using std::chrono::year_month_day;

year_month_day CalendarDayOf(int year, int month, int day) {
    return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                          std::chrono::day{static_cast<unsigned>(day)}};
}

year_month_day CalendarDayOf(const LocalDateTime& t) { return CalendarDayOf(t.year, t.month, t.day); }

int YearOf(const year_month_day& day) { return static_cast<int>(day.year()); }
int MonthOf(const year_month_day& day) { return static_cast<int>(static_cast<unsigned>(day.month())); }
int DayOf(const year_month_day& day) { return static_cast<int>(static_cast<unsigned>(day.day())); }

int WeekdayOf(const year_month_day& day) {
    // c_encoding gives 0 for Sunday to 6 for Saturday, hence the 1 added. The month must be 1 to
    // 12, as std::chrono leaves the conversion to sys_days unspecified for any other.
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{day}}.c_encoding()) + 1;
}

LocalDateTime WithDay(LocalDateTime t, const year_month_day& day) {
    t.year = YearOf(day);
    t.month = MonthOf(day);
    t.day = DayOf(day);
    t.weekday = WeekdayOf(day);
    return t;
}

// Starts from a default LocalDateTime, whose time of day WithDay leaves untouched.
LocalDateTime StartOfDay(const year_month_day& day) { return WithDay(LocalDateTime{}, day); }

std::string IsoDay(const year_month_day& day) {
    return Digits(YearOf(day), 4) + "-" + TwoDigits(MonthOf(day)) + "-" + TwoDigits(DayOf(day));
}

std::string IsoDay(const LocalDateTime& t) { return IsoDay(CalendarDayOf(t)); }

std::string ShortDayText(const year_month_day& day) {
    return TwoDigits(DayOf(day)) + "-" + TwoDigits(MonthOf(day)) + "-" + TwoDigits(YearOf(day) % 100);
}

std::optional<year_month_day> ParseIsoDay(const std::string& text) {
    // The length is checked before anything is indexed, so the fixed positions 4 and 7 and the
    // digit loops below stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int numbers[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, widths[3] = {4, 2, 2};
    for (int n = 0; n < 3; ++n) {
        for (std::size_t i = starts[n]; i < starts[n] + widths[n]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // Builds the number digit by digit: "2027" goes 2, 20, 202, 2027.
            numbers[n] = numbers[n] * 10 + (text[i] - '0');
        }
    }
    const year_month_day day = CalendarDayOf(numbers[0], numbers[1], numbers[2]);
    // Digits alone may still name no day: 2027-02-29 is refused here, 2028-02-29 passes.
    if (!day.ok()) return std::nullopt;
    return day;
}

}  // namespace tellaris
