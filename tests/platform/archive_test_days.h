#pragma once

#include <cstdint>
#include <string>

#include "platform/count_archive.h"

namespace tellaris {

constexpr std::int64_t Jan4 = 1767484800;  // 2026-01-04T00:00:00Z

// A day of two intervals from midnight; every text of the location is one a book could hold.
inline ArchiveDay DayOf(const std::string& code, const std::string& day, std::int64_t midnight, std::int64_t first) {
    ArchiveDay d;
    d.location = {code,
                  "N'ame\"; DROP TABLE days; --",
                  "Pl,ace\n'); DELETE FROM locations; --",
                  {ArchiveChannel{"In' OR '1'='1", "Out", "In"}, std::nullopt, ArchiveChannel{"\"c3\"", "Both", "Both"},
                   std::nullopt}};
    d.day = day;
    d.whole = false;
    d.sourceFile = "/backup/" + code + "/DF.x";
    d.digest = "d" + day;
    d.intervals = {{midnight, midnight + 900, {first, std::nullopt, 7, std::nullopt}},
                   {midnight + 900, midnight + 1800, {first + 1, std::nullopt, 8, std::nullopt}}};
    return d;
}

}  // namespace tellaris
