#include "console/location_table_text.h"

#include <algorithm>
#include <array>

namespace tellaris {

namespace {

// Indexed by column number minus 1, so the order here must follow the numbering of Column.
const std::array<const char*, ColumnCount> Captions = {"Name",      "IP number", "Port",     "Connect", "Loc.Code",
                                                       "Date/Time", "Set D/T",   "MemSize",  "BufCnt",  "DF",
                                                       "MA",        "Total OK",  "Response", "Stap"};

// Display width of UTF-8 text: continuation bytes take no column.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
    // Text as wide as the column or wider comes back uncut; without that test the unsigned width -
    // w would wrap round to a huge count.
    const std::size_t w = Width(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

}  // namespace

std::vector<int> AllRows(const LocationList& list) {
    std::vector<int> rows;
    for (int row = 1; row <= list.rowCount(); ++row) rows.push_back(row);
    return rows;
}

std::vector<std::string> LocationTableLines(const LocationList& list, const std::vector<int>& rows, bool showResponse) {
    std::vector<Column> columns;
    for (int c = ColumnNumber(Column::Name); c <= ColumnNumber(Column::Response); ++c) {
        if (ColumnAt(c) == Column::Response && !showResponse) continue;
        columns.push_back(ColumnAt(c));
    }
    std::vector<std::size_t> widths;
    for (Column c : columns) {
        std::size_t w = Width(Captions[ColumnNumber(c) - 1]);
        for (int row : rows) w = std::max(w, Width(list.text(row, c)));
        widths.push_back(w);
    }
    // Each mark passed in is four characters, so the caption stays in line with the rows. The last
    // column is not padded, and spaces left at the end by empty cells are cut off.
    auto line = [&](const std::string& mark, auto cell) {
        std::string text = mark;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            text += i + 1 < columns.size() ? Padded(cell(columns[i]), widths[i]) + "  " : cell(columns[i]);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    };
    std::vector<std::string> lines;
    lines.push_back(line("    ", [](Column c) { return std::string(Captions[ColumnNumber(c) - 1]); }));
    for (int row : rows)
        lines.push_back(line(list.checked(row) ? "[x] " : "[ ] ", [&](Column c) { return list.text(row, c); }));
    return lines;
}

}  // namespace tellaris
