#include "core/calendar_day.h"
#include "core/text.h"
#include "datafiles/count_lines.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/output/output_format.h"

namespace tellaris {

namespace {

// A line per interval, each beginning with the day's date and the location's identifier; no head.
std::string MaText(const CountDay& day, const CountTable& counts, const Location& loc, const std::string&,
                   ColumnTotals& totals) {
    // Today's file counts a DEPNUMBER of blanks as none; a memory record's file writes the blanks.
    const bool today = day.source == CountDay::Source::Today;
    const MaLineFields fields{TwoDigits(DayOf(day.day)), TwoDigits(MonthOf(day.day)), std::to_string(YearOf(day.day)),
                              MaIdentifier(loc, today)};
    return BuildDataLines(counts, loc, day.intervals, StampsOf(day), totals,
                          [&](std::string& text, const std::string& stamp, const OutputRow& row) {
                              AppendMaDataLine(text, fields, stamp, row);
                          });
}

}  // namespace

const OutputFormat MaFormat{"MA", "MaFile", BalancingFactor::Rounded, [](const Location&) { return true; }, MaText};

}  // namespace tellaris
