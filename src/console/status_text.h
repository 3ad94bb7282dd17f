#pragma once

#include <cstddef>
#include <ostream>

#include "core/language.h"
#include "status/night_status.h"

namespace tellaris {

// How the status is written: lateOnly leaves out the locations that are not late; on the journal's stream
// (journal) the lines of late and never called locations are warnings; width, when not 0, breaks each
// location's line into lines of at most that many columns, the further ones indented.
struct StatusLayout {
    bool lateOnly = false;
    bool journal = false;
    std::size_t width = 0;
    Language language = Language::English;
};

// The status as text: its heading, a line for each location, the late ones first, and the closing lines
// that name every late and never called location, one a line.
void WriteStatusText(const NightStatus& status, const StatusLayout& layout, std::ostream& out);

}  // namespace tellaris
