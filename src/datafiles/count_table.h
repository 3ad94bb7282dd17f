#pragma once

#include <array>

namespace tellaris {

// Corrected counts of one day: rows 0..300 (row 0 the totals), columns 0..8 (column 0 unused).
using CountTable = std::array<std::array<double, 9>, 301>;

// Rows 1..MaxIntervals of the CountTable hold intervals; row 0 holds the totals.
constexpr int MaxIntervals = 300;

}  // namespace tellaris
