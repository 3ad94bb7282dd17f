#include "startup/location_code.h"

namespace tellaris {

bool LocationCodeUsable(const std::string& code) {
    if (code == "." || code == ".." || code.size() > MaxLocationCodeBytes) return false;
    return code.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string UnusableLocationCodeMessage(const std::string& code) {
    return "Location code not usable as a folder name: " + code;
}

int EarlierLocationWithCode(const LocationTable& table, int k) {
    const std::string& code = table.location(k).LOCATIONCODE;
    if (code.empty()) return 0;
    for (int j = 1; j < k; ++j)
        if (table.location(j).LOCATIONCODE == code) return j;
    return 0;
}

std::string SharedLocationCodeMessage(const LocationTable& table, int earlier) {
    const Location& first = table.location(earlier);
    return "Location code " + first.LOCATIONCODE + " is also the code of location " + std::to_string(earlier) + " (" +
           first.NAME + " [" + first.LOCATIONCODE + "]); this location is not called";
}

}  // namespace tellaris
