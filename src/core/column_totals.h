#pragma once

#include <array>
#include <cstdint>

namespace tellaris {

// Totals of the four output columns of one day's file; the zero-count check of the report reads them.
using ColumnTotals = std::array<std::int32_t, 4>;

}  // namespace tellaris
