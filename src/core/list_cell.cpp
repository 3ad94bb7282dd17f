/*
 * Makes the texts of the list's cells from their kind and value. A clock travels as one number:
 * Cell::clock packs five bytes and CellText takes them out again through ByteAt, so the shifts on
 * both sides must agree.
 */
#include "core/list_cell.h"

#include "core/text.h"

namespace tellaris {

namespace {

int ByteAt(std::int64_t packed, int shift) { return static_cast<int>((packed >> shift) & 0xFF); }

}  // namespace

Cell Cell::clock(int day, int month, int year, int hour, int minute) {
    // Widened to 64 bits before the shift, since shifting a 32-bit int by 32 is undefined.
    const auto b = [](int v) { return static_cast<std::int64_t>(v & 0xFF); };
    return {Kind::Clock, b(day) << 32 | b(month) << 24 | b(year) << 16 | b(hour) << 8 | b(minute)};
}

std::string CellText(const Cell& cell) {
    switch (cell.kind) {
        case Cell::Kind::Empty: return "";
        case Cell::Kind::Number: return std::to_string(cell.value);
        case Cell::Kind::Code: {
            std::string code = std::to_string(cell.value);
            // Zeros fill up to three digits: 7 becomes 007, while 1234 stays as it is.
            if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
            return code;
        }
        case Cell::Kind::Clock:
            // Day 5, month 3, year 24 at 14:07 gives "05-03-2024  14:07"; the century is fixed at
            // 20.
            return TwoDigits(ByteAt(cell.value, 32)) + "-" + TwoDigits(ByteAt(cell.value, 24)) + "-20" +
                   TwoDigits(ByteAt(cell.value, 16)) + "  " + TwoDigits(ByteAt(cell.value, 8)) + ":" +
                   TwoDigits(ByteAt(cell.value, 0));
        case Cell::Kind::Try: return "Try";
        case Cell::Kind::Ok: return "OK";
        case Cell::Kind::Dash: return "-";
        case Cell::Kind::Damaged: return "?";
        case Cell::Kind::NoReply: return "??";
        case Cell::Kind::NotApplicable: return "nvt";
        case Cell::Kind::SizeMismatch: return "[S" + std::to_string(cell.value) + "]";
        case Cell::Kind::Failed: return "FAILED";
        case Cell::Kind::Fout: return "FOUT";
    }
    return "";
}

}  // namespace tellaris
