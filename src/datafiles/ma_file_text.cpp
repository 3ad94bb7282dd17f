/*
 * Puts together the leading fields of an MA data line and leaves the stamp and the counts to
 * AppendStampAndColumns.
 */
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

void AppendMaDataLine(std::string& text, const MaLineFields& fields, const std::string& stamp, const OutputRow& row) {
    // Without columns 1 and 2 the line gets neither date nor identifier, and begins with whatever
    // AppendStampAndColumns adds.
    if (row.hasColumns12) {
        for (const std::string* field : {&fields.day, &fields.month, &fields.year}) {
            text += *field;
            text += ',';
        }
        AppendQuoted(text, fields.identifier);
        text += ',';
    }
    AppendStampAndColumns(text, stamp, row);
}

}  // namespace tellaris
