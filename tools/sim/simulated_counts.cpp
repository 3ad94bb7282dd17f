/*
 * Derives repeatable traffic counts by hashing instead of drawing from a running random generator,
 * so a value can be computed alone and in any order. Seed, logger, date and interval length are
 * hashed once into a base for the day, along with which channels stay silent. Each counter then
 * mixes that base with its own position. The single-interval and whole-day functions share this
 * path and so agree for the same index.
 */
#include "simulated_counts.h"

namespace tellaris::sim {

namespace {

// Without the added constant, an input of zero would come out as zero.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Chaining makes the order of the parts matter: swapping logger and channel gives another result.
std::uint64_t Hash(std::initializer_list<std::uint64_t> parts) {
    std::uint64_t h = 0;
    for (std::uint64_t part : parts) h = Mix(h ^ part);
    return h;
}

}  // namespace

bool ChannelCountsNothing(std::uint64_t seed, int logger, const SimDate& date, int channel) {
    const auto day = static_cast<std::uint64_t>(DayNumber(date));
    // The 1 keeps this hash apart from the counts' hash, which has 2 there. The interval length is
    // left out, so changing it leaves the same channels silent.
    return Hash({seed, 1, static_cast<std::uint64_t>(logger), day, static_cast<std::uint64_t>(channel)}) % 6 == 0;
}

namespace {

// One mix per counter from a base that depends on the day alone.
IntervalCounts IntervalFromBase(std::uint64_t dayBase, const bool (&silent)[4], int intervalMinutes, int index) {
    IntervalCounts counts{};
    for (int k = 0; k < 8; ++k) {
        // Two counters per channel: k = 6 and 7 belong to channel 4. Skipped ones stay zero.
        if (silent[k / 2]) continue;
        // With k below 8, index * 8 + k is unique within the day: index 2, k 3 gives 19.
        const std::uint64_t h = Mix(dayBase ^ (static_cast<std::uint64_t>(index) * 8 + static_cast<std::uint64_t>(k)));
        // The low digits choose the case and the bits from 8 up the size: 256 to 3255, zero, or,
        // at 15 minutes, 0 to 60.
        const std::uint64_t pick = h % 100;
        if (pick < 10)
            counts[k] = static_cast<std::uint16_t>(256 + (h >> 8) % 3000);
        else if (pick < 25)
            counts[k] = 0;
        else
            counts[k] = static_cast<std::uint16_t>((h >> 8) % (intervalMinutes * 4 + 1));
    }
    return counts;
}

struct DayBase {
    std::uint64_t base;
    bool silent[4];
};

DayBase BaseOfDay(std::uint64_t seed, int logger, const SimDate& date, int intervalMinutes) {
    DayBase d{};
    // Another interval length gives unrelated counts, not the same traffic regrouped.
    d.base = Hash({seed, 2, static_cast<std::uint64_t>(logger), static_cast<std::uint64_t>(DayNumber(date)),
                   static_cast<std::uint64_t>(intervalMinutes)});
    for (int channel = 1; channel <= 4; ++channel)
        d.silent[channel - 1] = ChannelCountsNothing(seed, logger, date, channel);
    return d;
}

}  // namespace

IntervalCounts SimulatedInterval(std::uint64_t seed, int logger, const SimDate& date, int intervalMinutes, int index) {
    const DayBase d = BaseOfDay(seed, logger, date, intervalMinutes);
    return IntervalFromBase(d.base, d.silent, intervalMinutes, index);
}

DayRecord SimulatedDay(std::uint64_t seed, int logger, const SimDate& date, int intervalMinutes, int endMinute) {
    DayRecord record;
    record.date = date;
    record.startMinute = 0;
    record.endMinute = endMinute;
    record.intervalMinutes = intervalMinutes;
    const DayBase d = BaseOfDay(seed, logger, date, intervalMinutes);
    const int blocks = IntervalBlocks(0, endMinute, intervalMinutes);
    for (int i = 0; i < blocks; ++i) record.intervals.push_back(IntervalFromBase(d.base, d.silent, intervalMinutes, i));
    return record;
}

}  // namespace tellaris::sim
