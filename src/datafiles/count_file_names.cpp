/*
 * Builds the names of count files and reads the day back out of them. Both directions rest on one
 * layout: a prefix of two characters, six date digits, then a dot and the location code.
 */
#include "datafiles/count_file_names.h"

#include "core/calendar_day.h"
#include "core/text.h"
#include "datafiles/ma_file_text.h"

namespace tellaris {

std::string FileDateOf(const LocalDateTime& date) { return FileDateOf(date.year % 100, date.month, date.day); }

// The year must already have two digits, as the overloads see to with % 100: 2027 gives 27.
std::string FileDateOf(int year, int month, int day) { return TwoDigits(year) + TwoDigits(month) + TwoDigits(day); }

std::string FileDateOf(const std::chrono::year_month_day& day) {
    return FileDateOf(YearOf(day) % 100, MonthOf(day), DayOf(day));
}

namespace {

std::string CountFileSuffix(const std::string& locationCode) { return "." + locationCode; }

}  // namespace

std::string CountFileName(const std::string& prefix, const std::string& fileDate, const std::string& locationCode) {
    return prefix + fileDate + CountFileSuffix(locationCode);
}

bool EndsAsCountFileOf(const std::string& fileName, const std::string& locationCode) {
    const std::string suffix = CountFileSuffix(locationCode);
    // The strict comparison refuses a name that is the suffix alone, such as ".007".
    return fileName.size() > suffix.size() && fileName.ends_with(suffix);
}

// DF120508.007 gives 120508; substr throws on a name shorter than two characters.
std::string FileDateOfName(const std::string& fileName) { return fileName.substr(2, 6); }

std::chrono::year_month_day CalendarDayOfName(const std::string& fileName) {
    const std::string digits = FileDateOfName(fileName);
    // stoi reads in base 10, so a leading zero does no harm: "08" is 8.
    return CalendarDayOf(RecordFullYear(std::stoi(digits.substr(0, 2))), std::stoi(digits.substr(2, 2)),
                         std::stoi(digits.substr(4, 2)));
}

}  // namespace tellaris
