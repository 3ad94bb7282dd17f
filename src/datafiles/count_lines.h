#pragma once

#include <functional>
#include <string>

#include "datafiles/output_columns.h"
#include "datafiles/time_stamps.h"

namespace tellaris {

// Line end of every file the writers make.
inline const std::string LineEnd = "\r\n";

// Appends one data line, without its line end, from its time stamp and output columns.
using DataLineFormat = std::function<void(std::string& text, const std::string& stamp, const OutputRow& row)>;

// The data lines of CountTable rows 1..intervals joined by CR LF, without a line end after the last one;
// every written value is added to the totals. Throws when there is no line to end.
std::string BuildDataLines(const CountTable& counts, const Location& loc, int intervals, TimeStamps stamps,
                           ColumnTotals& totals, const DataLineFormat& format);

// A field in double quotes, its content unchanged.
std::string Quoted(const std::string& text);

// The same appended to text.
void AppendQuoted(std::string& text, const std::string& field);

// The quoted stamp and output columns 1 and 2 when the row has them, then output columns 3 and 4 when
// it has them, appended to text: the end of a DF and of an MA data line.
void AppendStampAndColumns(std::string& text, const std::string& stamp, const OutputRow& row);

}  // namespace tellaris
