/*
 * Lays day records out in an image of a logger's memory and reads ranges back from it.
 * BuildMemoryImage picks the records that fit, chooses the start address, copies them in one after
 * another and writes the registers last, since a wrapped record also covers address 0. Reading
 * goes through at(), so a range may run past the memory and still gives one byte per address.
 */
#include "memory_image.h"

#include <algorithm>

namespace tellaris::sim {

unsigned char MemoryImage::at(long address) const {
    if (address < 0 || address >= static_cast<long>(bytes.size())) return 0;
    if (address >= FirstRecordAddress && address >= memSize) return 0;
    return static_cast<unsigned char>(bytes[static_cast<std::size_t>(address)]);
}

std::string MemoryImage::read(long start, long end) const {
    std::string out;
    if (end < start) return out;
    out.reserve(static_cast<std::size_t>(end - start + 1));
    for (long a = start; a <= end; ++a) out.push_back(static_cast<char>(at(a)));
    return out;
}

namespace {

void PutBigEndian(std::string& bytes, int address, int value) {
    bytes[address] = static_cast<char>((value >> 8) & 0xFF);
    bytes[address + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

MemoryImage BuildMemoryImage(const std::vector<std::string>& records, int memSize, int locationCode, bool wrap) {
    MemoryImage image;
    image.memSize = memSize;
    // At least 7 bytes, even for a memory of size 0, so that the register writes at the end stay
    // within the string.
    image.bytes.assign(static_cast<std::size_t>(std::max(memSize, FirstRecordAddress)), '\0');

    // Keep the newest records that fit behind the registers.
    const long room = static_cast<long>(memSize) - FirstRecordAddress;
    // Counts back from the newest record and stops at the first that does not fit, so the kept
    // days have no gap. With memSize below 7, room is negative and nothing is kept.
    std::size_t firstKept = records.size();
    long total = 0;
    while (firstKept > 0 && total + static_cast<long>(records[firstKept - 1].size()) <= room) {
        total += static_cast<long>(records[firstKept - 1].size());
        --firstKept;
    }
    const std::vector<std::string> kept(records.begin() + static_cast<long>(firstKept), records.end());
    image.recordsKept = static_cast<int>(kept.size());

    if (!kept.empty()) {
        long start = FirstRecordAddress;
        if (wrap) {
            // The wrapping record crosses the end at an interval block boundary, so no counter is split.
            const std::size_t w = kept.size() >= 2 ? kept.size() - 2 : 0;
            long before = 0;
            for (std::size_t i = 0; i < w; ++i) before += static_cast<long>(kept[i].size());
            // A record is taken as a 10-byte header and 16-byte blocks. One of 90 bytes has 5
            // blocks, so cut is 10 + 16 * 2 = 42: 42 bytes end the memory and 48 go on from
            // address 0.
            const long blocks = (static_cast<long>(kept[w].size()) - 10) / 16;
            const long cut = 10 + 16 * (blocks / 2);
            start = memSize - before - cut;
            image.wraps = cut < static_cast<long>(kept[w].size());
        }
        long address = start;
        for (const std::string& record : kept) {
            // Overwritten on each pass, so it ends as the start of the last record, today's.
            image.todayAddress = static_cast<int>(address);
            // At most two pieces: up to the end of memory, and the rest from address 0.
            const long first = std::min<long>(static_cast<long>(record.size()), memSize - address);
            image.bytes.replace(static_cast<std::size_t>(address), static_cast<std::size_t>(first), record, 0,
                                static_cast<std::size_t>(first));
            const long rest = static_cast<long>(record.size()) - first;
            image.bytes.replace(0, static_cast<std::size_t>(rest), record, static_cast<std::size_t>(first),
                                static_cast<std::size_t>(rest));
            address = rest > 0 ? rest : address + first;
            if (address == memSize) address = 0;
        }
    }

    PutBigEndian(image.bytes, 0, image.todayAddress);
    image.bytes[2] = 0;
    PutBigEndian(image.bytes, 3, locationCode);
    PutBigEndian(image.bytes, 5, memSize);
    return image;
}

}  // namespace tellaris::sim
