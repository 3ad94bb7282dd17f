/*
 * Reads a location's AUTOSTART as a number and compares it with 1.
 */
#include "status/auto_start.h"

#include "core/text.h"

namespace tellaris {

bool AutoStarts(const Location& loc) { return ParseNumber(loc.AUTOSTART) == 1.0; }

}  // namespace tellaris
