/*
 * Builds the rows a test expects by parsing the DF files with ParseDayFile, so that they compare
 * as one string with what a query prints.
 */
#include "archive_rows.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/read_day_file.h"

namespace tellaris::test {

std::string DayFileRows(const TempDir& home, const std::string& code) {
    std::vector<std::string> names;
    // With ec a missing folder gives an empty loop and so an empty result, not an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(home.path() / "backup" / code, ec))
        names.push_back(e.path().filename().string());
    // A folder is listed in no fixed order; sorted names make the rows repeatable.
    std::sort(names.begin(), names.end());
    std::string rows;
    for (const std::string& name : names) {
        if (name.rfind("DF", 0) != 0) continue;
        const DayFileRead read = ParseDayFile(name, home.read("backup/" + code + "/" + name));
        EXPECT_TRUE(read.ok()) << read.error.message();
        if (!read.ok()) continue;
        // The date is YY/MM/DD: "26/03/29" becomes 2026-03-29.
        const std::string day = "20" + read.file->date.substr(0, 2) + "-" + read.file->date.substr(3, 2) + "-" +
                                read.file->date.substr(6, 2);
        for (const DayFileLine& line : read.file->lines) {
            rows += code + "|" + day + "|" + (line.stamp == "23:59" ? "00:00" : line.stamp);
            for (const std::int64_t v : line.values) rows += "|" + std::to_string(v);
            rows += "\n";
        }
    }
    return rows;
}

}  // namespace tellaris::test
