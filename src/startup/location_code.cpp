/*
 * Judges whether a location's code can serve in folder and file names, looks for an earlier
 * location with the same code, and builds the causes for leaving a location out.
 */
#include "startup/location_code.h"

namespace tellaris {

bool LocationCodeUsable(const std::string& code) {
    if (code == "." || code == ".." || code.size() > MaxLocationCodeBytes) return false;
    // The length 3 is needed: without it the literal would end at its NUL, and NUL would not be
    // searched for.
    return code.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

LeftOutCause UnusableLocationCodeReason(const std::string& code) {
    return LeftOutCause{LeftOutKind::UnusableCode, code, 0, {}};
}

int EarlierLocationWithCode(const LocationTable& table, int k) {
    const std::string& code = table.location(k).LOCATIONCODE;
    if (code.empty()) return 0;
    for (int j = 1; j < k; ++j)
        if (table.location(j).LOCATIONCODE == code) return j;
    return 0;
}

LeftOutCause SharedLocationCodeReason(const LocationTable& table, int earlier) {
    const Location& first = table.location(earlier);
    return LeftOutCause{LeftOutKind::SharedCode, first.LOCATIONCODE, earlier, first.NAME};
}

}  // namespace tellaris
