#pragma once

#include <string>

#include "fakes/fake_platform.h"

namespace tellaris::test {

// What the archive should hold of a location's DF files in its backup folder below home: one line an
// interval, "code|YYYY-MM-DD|end|count1|count2|...", the day's last interval ending at 00:00, in the
// order of the files and their lines.
std::string DayFileRows(const TempDir& home, const std::string& code);

}  // namespace tellaris::test
