#include "datafiles/count_file_names.h"

#include "core/text.h"

namespace tellaris {

std::string FileDateOf(const LocalDateTime& date) { return FileDateOf(date.year % 100, date.month, date.day); }

std::string FileDateOf(int year, int month, int day) { return TwoDigits(year) + TwoDigits(month) + TwoDigits(day); }

std::string CountFileName(const std::string& prefix, const std::string& fileDate, const std::string& locationCode) {
    return prefix + fileDate + "." + locationCode;
}

std::string FileDateOfName(const std::string& fileName) { return fileName.substr(2, 6); }

}  // namespace tellaris
