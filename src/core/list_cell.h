#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

// The columns of the location list, numbered as their captions: 1 "Name" to 14 "Stap". CheckBox stands
// for the check box of a row, which sits in column 1.
enum class Column : int {
    CheckBox = 0,
    Name = 1,
    IpNumber = 2,
    Port = 3,
    Connect = 4,
    LocCode = 5,
    DateTime = 6,
    SetDateTime = 7,
    MemSize = 8,
    BufCnt = 9,
    DF = 10,
    MA = 11,
    TotalOK = 12,
    Response = 13,
    Stap = 14,
};

constexpr int ColumnCount = 14;
constexpr int ColumnNumber(Column c) { return static_cast<int>(c); }
constexpr Column ColumnAt(int number) { return static_cast<Column>(number); }

// What a run wrote into a cell of columns 4 ("Connect") to 14 ("Stap"): a kind and, for some kinds, a
// value. The text the list shows is made from it by CellText, the one place where these texts are formed.
struct Cell {
    enum class Kind : std::uint8_t {
        Empty,          // ""
        Number,         // the value in decimal
        Code,           // the value in decimal, at least three digits
        Clock,          // the logger clock: "DD-MM-20YY  hh:mm" (see ClockCell)
        Try,            // "Try"
        Ok,             // "OK"
        Dash,           // "-"
        Damaged,        // "?"
        NoReply,        // "??"
        NotApplicable,  // "nvt"
        SizeMismatch,   // "[S" + the value + "]"
        Failed,         // "FAILED"
        Fout,           // "FOUT"
    };

    Kind kind = Kind::Empty;
    std::int64_t value = 0;

    static Cell of(Kind kind) { return {kind, 0}; }
    static Cell number(std::int64_t value) { return {Kind::Number, value}; }
    static Cell code(std::int64_t value) { return {Kind::Code, value}; }
    static Cell sizeMismatch(std::int64_t count) { return {Kind::SizeMismatch, count}; }
    // The bytes of a clock reply as the logger sends them (each 0..255).
    static Cell clock(int day, int month, int year, int hour, int minute);

    bool empty() const { return kind == Kind::Empty; }
    bool operator==(const Cell&) const = default;
};

// The text of a cell as the list shows it.
std::string CellText(const Cell& cell);

}  // namespace tellaris
