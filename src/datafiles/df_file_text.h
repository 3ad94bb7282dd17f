#pragma once

#include <string>

#include "datafiles/output_columns.h"
#include "startup/location.h"

namespace tellaris {

// SENSORTYPE1, SENSORTYPE2 and CHANNELTYPE1..4 as decimal digits one after another.
std::string TypeDigits(const Location& loc);

// Lines 1 to 7 of a DF file, each with its line end: head line, channel names, the two direction lines.
// The head's date comes from the file name.
std::string DfHeadText(const Location& loc, const std::string& fileName, const std::string& typeDigits);

// Appends a DF data line: the quoted stamp and output columns 1 and 2 when SENSORTYPE1 gives them, then
// output columns 3 and 4 when SENSORTYPE2 gives them.
void AppendDfDataLine(std::string& text, const std::string& stamp, const OutputRow& row);

}  // namespace tellaris
