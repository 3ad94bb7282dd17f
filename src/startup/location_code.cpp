#include "startup/location_code.h"

namespace tellaris {

bool LocationCodeUsable(const std::string& code) {
    if (code == "." || code == "..") return false;
    return code.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string UnusableLocationCodeMessage(const std::string& code) {
    return "Location code not usable as a folder name: " + code;
}

}  // namespace tellaris
