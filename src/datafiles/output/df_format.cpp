#include "datafiles/count_lines.h"
#include "datafiles/df_file_text.h"
#include "datafiles/output/output_format.h"

namespace tellaris {

namespace {

// The head of the location, its channels and their directions, then a line per interval: its stamp and
// output columns.
std::string DfText(const CountDay& day, const CountTable& counts, const Location& loc, const std::string& fileName,
                   ColumnTotals& totals) {
    const std::string lines = BuildDataLines(counts, loc, day.intervals, StampsOf(day), totals, AppendDfDataLine);
    return DfHeadText(loc, fileName, TypeDigits(loc)) + lines;
}

}  // namespace

const OutputFormat DfFormat{"DF", "DayFile", BalancingFactor::Exact,
                            [](const Location& loc) { return loc.CSVFILE == "1"; }, DfText};

}  // namespace tellaris
