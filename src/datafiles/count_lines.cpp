/*
 * Turns the rows of a count table into the text of a data file. BuildDataLines takes each row's
 * output columns, adds them to the totals and has the caller's format append the line, for which
 * AppendStampAndColumns supplies the common end.
 */
#include "datafiles/count_lines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace tellaris {

std::string BuildDataLines(const CountTable& counts, const Location& loc, int intervals, TimeStamps stamps,
                           ColumnTotals& totals, const DataLineFormat& format) {
    // A fleet run writes a hundred files per logger: the lines are appended in place, not joined
    // from pieces.
    std::string text;
    // A negative count cast to size_t would ask for a huge reserve. The 64 bytes per line are only
    // an estimate; longer lines still fit.
    text.reserve(static_cast<std::size_t>(std::max(intervals, 0)) * 64);
    for (int i = 1; i <= intervals; ++i) {
        const OutputRow row = OutputColumns(counts, loc, i);
        AddToTotals(totals, row);
        format(text, stamps.next(), row);
        text += LineEnd;
    }
    // Every round appends at least a line end, so the text is empty only when intervals is below
    // 1.
    if (text.empty()) throw std::length_error("there is no count line to end");
    text.resize(text.size() - LineEnd.size());
    return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void AppendQuoted(std::string& text, const std::string& field) {
    text += '"';
    text += field;
    text += '"';
}

namespace {

void AppendValue(std::string& text, std::int64_t value) {
    // A 64-bit value needs at most 20 characters with its sign, so to_chars cannot run out of room
    // and its error code is not read.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text += ',';
    text.append(digits, end);
}

}  // namespace

void AppendStampAndColumns(std::string& text, const std::string& stamp, const OutputRow& row) {
    if (row.hasColumns12) {
        AppendQuoted(text, stamp);
        AppendValue(text, row.value[0]);
        AppendValue(text, row.value[1]);
    }
    if (row.hasColumns34) {
        AppendValue(text, row.value[2]);
        AppendValue(text, row.value[3]);
    }
}

}  // namespace tellaris
