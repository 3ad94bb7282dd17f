/*
 * Reads a file in binary mode, so line ends stay as they are; an error midway gives nothing, an
 * empty file an empty string.
 */
#include "core/file_io.h"

#include <cstdio>

namespace tellaris {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

}  // namespace tellaris
