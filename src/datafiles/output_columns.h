#pragma once

#include <array>
#include <cstdint>

#include "core/column_totals.h"
#include "datafiles/count_table.h"
#include "startup/location.h"

namespace tellaris {

// The up to four values of one output line: SENSORTYPE1 gives columns 1 and 2, SENSORTYPE2 columns 3 and 4.
struct OutputRow {
    bool hasColumns12 = false;
    bool hasColumns34 = false;
    std::array<std::int64_t, 4> value{};  // value[c - 1] is output column c
};

// A sensor setting of 0..3 gives its pair of output columns; 4 or more gives none.
bool SensorGivesColumns(int sensorSetting);

// The output columns of CountTable row i.
OutputRow OutputColumns(const CountTable& counts, const Location& loc, int row);

// Adds every value the row writes to the totals; throws when a total leaves the signed 32-bit range.
void AddToTotals(ColumnTotals& totals, const OutputRow& row);

}  // namespace tellaris
