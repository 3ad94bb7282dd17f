#include "datafiles/count_lines.h"

#include <stdexcept>

namespace tellaris {

std::string BuildDataLines(AppContext& ctx, const Location& loc, int intervals, TimeStamps stamps, ColumnTotals& totals,
                           const DataLineFormat& format) {
    std::string text;
    for (int i = 1; i <= intervals; ++i) {
        const OutputRow row = OutputColumns(ctx, loc, i);
        AddToTotals(totals, row);
        text += format(stamps.next(), row) + LineEnd;
    }
    if (text.empty()) throw std::length_error("there is no count line to end");
    text.resize(text.size() - LineEnd.size());
    return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace tellaris
