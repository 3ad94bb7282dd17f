#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace tellaris::test {

// Entry name to bytes of every entry of a zip archive; empty when it cannot be opened.
inline std::map<std::string, std::string> ZipContents(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, i, 0, &st) != 0) continue;
        std::string bytes(st.size, '\0');
        if (zip_file_t* f = zip_fopen_index(archive, i, 0)) {
            const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
            bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
            zip_fclose(f);
        }
        entries[st.name] = bytes;
    }
    zip_discard(archive);
    return entries;
}

}  // namespace tellaris::test
