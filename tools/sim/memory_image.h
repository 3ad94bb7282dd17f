#pragma once

#include <string>
#include <vector>

namespace tellaris::sim {

// Addresses 0-1 pointer for today, 3-4 location code, 5-6 memory size (big-endian); records from 7 on.
constexpr int FirstRecordAddress = 7;
constexpr int MaxMemorySize = 65535;

struct MemoryImage {
    std::string bytes;  // addresses 0 .. max(memSize, 7) - 1
    int memSize = 0;
    int todayAddress = 0;  // where today's header starts; 0 when no record fits
    int recordsKept = 0;
    bool wraps = false;

    // The byte at an address; addresses beyond the memory read as 0.
    unsigned char at(long address) const;
    // The bytes of addresses start..end.
    std::string read(long start, long end) const;
};

// Lays encoded day records (oldest first, today's last) into a memory of memSize bytes, oldest
// dropped first until the rest fits. With wrap, the record before today's (today's when it is
// alone) runs past the end of memory and goes on at address 0, as a logger writes circularly;
// the pointer, code and size are then written over addresses 0-6.
MemoryImage BuildMemoryImage(const std::vector<std::string>& records, int memSize, int locationCode, bool wrap);

}  // namespace tellaris::sim
