#pragma once

#include "session/run_context.h"

namespace tellaris {

// How a balancing factor is formed: rounded to a whole number, or the exact quotient.
enum class BalancingFactor { Rounded, Exact };

// Counter bytes are big-endian 16-bit numbers.
constexpr int CounterByteBase = 256;

// The correction percentage of a Location that counts as 100.
constexpr int MaxChannelCorrection = 999;

// Reads N interval blocks from DownloadBuffer starting at firstCounter into CountTable rows 1..N, with
// correction, halving and balancing; row 0 receives the totals. Throws on a read outside DownloadBuffer
// or more intervals than the table holds.
void LoadCounts(const RunContext& ctx, int location, int firstCounter, int intervals, BalancingFactor factorKind);

// The factor that scales the balanced counter for a sensor setting of 2 or 3.
double BalancingFactorOf(int sensorSetting, double numeratorTotal, double denominatorTotal, BalancingFactor kind);

}  // namespace tellaris
