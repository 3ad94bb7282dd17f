#pragma once

#include <string>

#include "datafiles/output_columns.h"
#include "startup/location.h"

namespace tellaris {

// The date and identifier fields that begin every line of one MA file.
struct MaLineFields {
    std::string day;    // two digits
    std::string month;  // two digits
    std::string year;   // four digits
    std::string identifier;
};

// The full year of a record's two-digit year: 50..99 are 1950..1999, 0..49 are 2000..2049.
int RecordFullYear(int twoDigitYear);
// The same year as four digits.
std::string RecordYear(int twoDigitYear);

// DEPNUMBER when it has content, else LOCATIONCODE; written untrimmed. With trimBlank a DEPNUMBER of only
// spaces counts as empty.
std::string MaIdentifier(const Location& loc, bool trimBlank);

// Appends an MA data line: date, quoted identifier, quoted stamp and output columns 1 and 2 when SENSORTYPE1 gives
// them, then output columns 3 and 4 when SENSORTYPE2 gives them.
void AppendMaDataLine(std::string& text, const MaLineFields& fields, const std::string& stamp, const OutputRow& row);

}  // namespace tellaris
