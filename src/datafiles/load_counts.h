#pragma once

#include "datafiles/count_table.h"
#include "datafiles/image_bytes.h"
#include "startup/location.h"

namespace tellaris {

// How a balancing factor is formed: rounded to a whole number, or the exact quotient.
enum class BalancingFactor { Rounded, Exact };

// Counter bytes are big-endian 16-bit numbers.
constexpr int CounterByteBase = 256;

// Reads N interval blocks from position firstCounter of the bytes into CountTable rows 1..N, with
// correction, halving and balancing; row 0 receives the totals. Throws on a read outside the bytes or
// more intervals than the table holds.
CountTable LoadCounts(ImageBytes data, const Location& loc, int firstCounter, int intervals,
                      BalancingFactor factorKind);

// The factor that scales the balanced counter for a sensor setting of 2 or 3.
double BalancingFactorOf(int sensorSetting, double numeratorTotal, double denominatorTotal, BalancingFactor kind);

}  // namespace tellaris
