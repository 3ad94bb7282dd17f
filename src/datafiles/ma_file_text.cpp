#include "datafiles/ma_file_text.h"

#include "core/text.h"
#include "datafiles/count_lines.h"

namespace tellaris {

int RecordFullYear(int twoDigitYear) { return (twoDigitYear > 49 ? 1900 : 2000) + twoDigitYear; }

std::string RecordYear(int twoDigitYear) { return std::to_string(RecordFullYear(twoDigitYear)); }

std::string MaIdentifier(const Location& loc, bool trimBlank) {
    const bool hasContent = trimBlank ? !Trim(loc.DEPNUMBER).empty() : !loc.DEPNUMBER.empty();
    return hasContent ? loc.DEPNUMBER : loc.LOCATIONCODE;
}

std::string MaDataLine(const MaLineFields& fields, const std::string& stamp, const OutputRow& row) {
    std::string line;
    if (row.hasColumns12) {
        line += fields.day + "," + fields.month + "," + fields.year + "," + Quoted(fields.identifier) + "," + Quoted(stamp) +
                "," + std::to_string(row.value[0]) + "," + std::to_string(row.value[1]);
    }
    if (row.hasColumns34) line += "," + std::to_string(row.value[2]) + "," + std::to_string(row.value[3]);
    return line;
}

}  // namespace tellaris
