#include "datafiles/load_counts.h"

#include <cmath>
#include <stdexcept>

namespace tellaris {

namespace {

constexpr int CountersPerInterval = 8;

// SENSORTYPE1 covers channels 1 and 2, SENSORTYPE2 channels 3 and 4.
int SensorSettingOfChannel(const Location& loc, int channel) {
    return channel <= 2 ? loc.SENSORTYPE1 : loc.SENSORTYPE2;
}

// Halves to even, as the rounding of every count does.
double RoundCount(double v) { return std::nearbyint(v); }

// The counter at positions a and a + 1, that is bytes a - 1 and a.
double Counter(ImageBytes data, std::int64_t a) {
    const auto size = static_cast<std::int64_t>(data.size());
    if (a < 1 || a + 1 > size) {
        throw std::out_of_range("counter at position " + std::to_string(a) + " lies outside the count data of " +
                                std::to_string(size) + " bytes");
    }
    return data[static_cast<std::size_t>(a - 1)] * static_cast<double>(CounterByteBase) +
           data[static_cast<std::size_t>(a)];
}

// A balanced pair of counters: sensor setting 2 scales the first by the second's total, 3 the other way round.
void Balance(CountTable& t, int intervals, int setting, int firstCounter, BalancingFactor kind) {
    if (setting != 2 && setting != 3) return;
    const int other = firstCounter + 2;
    const int scaled = setting == 2 ? firstCounter : other;
    const int numerator = setting == 2 ? other : firstCounter;
    const double f = BalancingFactorOf(setting, t[0][numerator], t[0][scaled], kind);
    for (int i = 1; i <= intervals; ++i) t[i][scaled] = RoundCount(t[i][scaled] * f);
}

}  // namespace

double BalancingFactorOf(int sensorSetting, double numeratorTotal, double denominatorTotal, BalancingFactor kind) {
    if (numeratorTotal == 0 || denominatorTotal == 0) return 1;
    const double quotient = numeratorTotal / denominatorTotal;
    if (kind == BalancingFactor::Rounded) {
        const double f = RoundCount(quotient);
        return f == 0 ? 1 : f;
    }
    if (sensorSetting == 2 && !(numeratorTotal > denominatorTotal)) return 1;
    return quotient;
}

// A CHANNELCORn above 999 was made 100 when the location book was read.
CountTable LoadCounts(ImageBytes data, const Location& loc, int firstCounter, int intervals,
                      BalancingFactor factorKind) {
    if (intervals < 0 || intervals > MaxIntervals) {
        throw std::length_error(std::to_string(intervals) + " intervals do not fit the count table of " +
                                std::to_string(MaxIntervals) + " rows");
    }
    CountTable t{};
    const auto size = static_cast<std::int64_t>(data.size());
    std::int64_t a = firstCounter;
    for (int i = 1; i <= intervals; ++i) {
        for (int k = 1; k <= CountersPerInterval; ++k) {
            const int channel = (k + 1) / 2;
            double v = RoundCount(Counter(data, a) * (loc.channelCor(channel) / 100.0));
            if (k % 2 == 0 && SensorSettingOfChannel(loc, channel) == 0 && loc.channelType(channel) == 2 && v > 0) {
                v = std::floor(v / 2);
            }
            t[i][k] = v;
            t[0][k] += v;
            // Counts that run past the end of the image go on at its first position.
            a = a + 1 < size ? a + 2 : 1;
        }
    }
    Balance(t, intervals, loc.SENSORTYPE1, 2, factorKind);
    Balance(t, intervals, loc.SENSORTYPE2, 6, factorKind);
    return t;
}

}  // namespace tellaris
