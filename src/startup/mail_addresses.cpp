/*
 * Cuts a list at its separators in one pass from left to right, keeping the order and any
 * duplicates.
 */
#include "startup/mail_addresses.h"

#include "core/text.h"

namespace tellaris {

std::vector<std::string> MailAddresses(const std::string& list) {
    std::vector<std::string> addresses;
    std::size_t from = 0;
    while (from <= list.size()) {
        // With no separator left, end becomes the size, so from lands past it and the loop stops:
        // "a;b" takes from through 0, 2 and 4.
        const std::size_t end = std::min(list.find_first_of(",;", from), list.size());
        const std::string address = Trim(list.substr(from, end - from));
        if (!address.empty()) addresses.push_back(address);
        from = end + 1;
    }
    return addresses;
}

}  // namespace tellaris
