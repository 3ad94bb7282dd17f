#pragma once

#include <string>

namespace tellaris {

// The version of the archive's schema that its marker table names, in SQLite and PostgreSQL alike.
inline constexpr int ArchiveSchemaVersion = 1;

// What an INSERT into the archive's locations adds so that a location already there takes the header of
// its newest day; SQLite and PostgreSQL speak it alike.
inline const std::string LocationUpdateOnConflict =
    " ON CONFLICT (code) DO UPDATE SET name = excluded.name, place = excluded.place, "
    "channel1 = excluded.channel1, channel1_direction1 = excluded.channel1_direction1, "
    "channel1_direction2 = excluded.channel1_direction2, channel2 = excluded.channel2, "
    "channel2_direction1 = excluded.channel2_direction1, channel2_direction2 = excluded.channel2_direction2, "
    "channel3 = excluded.channel3, channel3_direction1 = excluded.channel3_direction1, "
    "channel3_direction2 = excluded.channel3_direction2, channel4 = excluded.channel4, "
    "channel4_direction1 = excluded.channel4_direction1, channel4_direction2 = excluded.channel4_direction2";

}  // namespace tellaris
