/*
 * Gets a stored fault's text by rethrowing it and catching by type.
 */
#include "platform/ticket.h"

#include <new>

namespace tellaris {

std::optional<std::string> FaultText(const std::exception_ptr& fault) {
    try {
        // Needs a non-null fault; bad_alloc is caught before its base, std::exception.
        std::rethrow_exception(fault);
    } catch (const std::bad_alloc&) {
        return "Cannot allocate memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tellaris
