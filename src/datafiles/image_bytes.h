#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tellaris {

// The bytes of a today-data reply or of a memory image, read where the session keeps them. The readers
// count positions from 1: position p is byte p - 1, and position 0 holds no data.
using ImageBytes = std::span<const std::uint8_t>;

inline ImageBytes BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Throws when the bytes are too many for the 32-bit positions of the scan state.
void CheckImageSize(ImageBytes bytes);

}  // namespace tellaris
