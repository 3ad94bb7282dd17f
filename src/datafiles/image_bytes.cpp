/*
 * Throws std::length_error for count data of 2147483647 bytes or more, so each position from 1
 * fits std::int32_t.
 */
#include "datafiles/image_bytes.h"

#include <limits>
#include <stdexcept>

namespace tellaris {

void CheckImageSize(ImageBytes bytes) {
    if (bytes.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("count data of " + std::to_string(bytes.size()) + " bytes is too long");
    }
}

}  // namespace tellaris
