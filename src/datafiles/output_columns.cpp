/*
 * Picks the counters of one CountTable row that the two sensor settings select, and sums such rows
 * per output column. The two flags in OutputRow tell AddToTotals which values count, so a pair
 * that is switched off leaves its totals alone.
 */
#include "datafiles/output_columns.h"

#include <limits>
#include <stdexcept>

namespace tellaris {

namespace {

// Setting 1 shows the first counter of each channel, settings 0, 2 and 3 the second.
std::int64_t ChannelValue(const CountTable& counts, int row, int channel, int sensorSetting) {
    // Channel n owns counters 2n - 1 and 2n: channel 3 reads counter 5 with setting 1 and counter
    // 6 with the others.
    const int counter = 2 * channel - (sensorSetting == 1 ? 1 : 0);
    return static_cast<std::int64_t>(counts[static_cast<std::size_t>(row)][static_cast<std::size_t>(counter)]);
}

}  // namespace

bool SensorGivesColumns(int sensorSetting) { return sensorSetting <= 3; }

OutputRow OutputColumns(const CountTable& counts, const Location& loc, int row) {
    OutputRow out;
    out.hasColumns12 = SensorGivesColumns(loc.SENSORTYPE1);
    out.hasColumns34 = SensorGivesColumns(loc.SENSORTYPE2);
    if (out.hasColumns12) {
        out.value[0] = ChannelValue(counts, row, 1, loc.SENSORTYPE1);
        out.value[1] = ChannelValue(counts, row, 2, loc.SENSORTYPE1);
    }
    if (out.hasColumns34) {
        out.value[2] = ChannelValue(counts, row, 3, loc.SENSORTYPE2);
        out.value[3] = ChannelValue(counts, row, 4, loc.SENSORTYPE2);
    }
    return out;
}

void AddToTotals(ColumnTotals& totals, const OutputRow& row) {
    for (int c = 0; c < 4; ++c) {
        if (c < 2 ? !row.hasColumns12 : !row.hasColumns34) continue;
        // The sum is made in 64 bits so that it can be checked before it is narrowed. On a throw,
        // the columns before c already hold their new totals.
        const std::int64_t sum = static_cast<std::int64_t>(totals[c]) + row.value[c];
        if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
            throw std::overflow_error("the total of output column " + std::to_string(c + 1) + " overflows");
        }
        totals[c] = static_cast<std::int32_t>(sum);
    }
}

}  // namespace tellaris
