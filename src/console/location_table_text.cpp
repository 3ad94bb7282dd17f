#include "console/location_table_text.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "console/text_width.h"

namespace tellaris {

namespace {

// Indexed by column number minus 1, so the order here must follow the numbering of Column.
const std::array<const char*, ColumnCount> Captions = {"Name",      "IP number", "Port",     "Connect", "Loc.Code",
                                                       "Date/Time", "Set D/T",   "MemSize",  "BufCnt",  "DF",
                                                       "MA",        "Total OK",  "Response", "Stap"};

// The columns a narrow table leaves out, the least needed first: the address is in the book, the
// logger's figures in the log; the steps of the session and its outcome stay longest.
constexpr std::array<Column, 11> LeftOutFirst = {
    Column::IpNumber, Column::Port,     Column::SetDateTime, Column::MemSize, Column::BufCnt, Column::DateTime,
    Column::LocCode,  Column::Response, Column::Connect,     Column::DF,      Column::MA};

constexpr std::size_t Mark = 4;       // "[x] "
constexpr std::size_t Gap = 2;        // between two columns
constexpr std::size_t NameRoom = 12;  // the least of a name a cut table keeps

std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t w = DisplayWidth(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

std::size_t TableWidth(const std::vector<std::size_t>& widths) {
    return Mark + std::accumulate(widths.begin(), widths.end(), std::size_t{0}) + Gap * (widths.size() - 1);
}

}  // namespace

std::vector<int> AllRows(const LocationList& list) {
    std::vector<int> rows;
    for (int row = 1; row <= list.rowCount(); ++row) rows.push_back(row);
    return rows;
}

std::vector<std::string> LocationTableLines(const LocationList& list, const std::vector<int>& rows, bool showResponse,
                                            std::size_t width) {
    std::vector<Column> columns;
    for (int c = ColumnNumber(Column::Name); c <= ColumnNumber(Column::Response); ++c) {
        if (ColumnAt(c) == Column::Response && !showResponse) continue;
        columns.push_back(ColumnAt(c));
    }
    auto widthsOf = [&] {
        std::vector<std::size_t> widths;
        for (Column c : columns) {
            std::size_t w = DisplayWidth(Captions[ColumnNumber(c) - 1]);
            for (int row : rows) w = std::max(w, DisplayWidth(list.text(row, c)));
            widths.push_back(w);
        }
        return widths;
    };
    std::vector<std::size_t> widths = widthsOf();
    for (Column leftOut : LeftOutFirst) {
        if (width == 0 || TableWidth(widths) <= width) break;
        const auto at = std::find(columns.begin(), columns.end(), leftOut);
        if (at == columns.end()) continue;
        widths.erase(widths.begin() + (at - columns.begin()));
        columns.erase(at);
    }
    // Still too wide: the names give up room, then the last column is cut at its end.
    if (width > 0 && TableWidth(widths) > width) {
        const std::size_t over = TableWidth(widths) - width;
        widths[0] -= std::min(over, widths[0] > NameRoom ? widths[0] - NameRoom : 0);
    }
    auto line = [&](const std::string& mark, auto cell) {
        std::string text = mark;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string fitted = CutToWidth(cell(columns[i]), widths[i]);
            text += i + 1 < columns.size() ? Padded(fitted, widths[i]) + std::string(Gap, ' ') : fitted;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return width > 0 ? CutToWidth(text, width) : text;
    };
    std::vector<std::string> lines;
    lines.push_back(line("    ", [](Column c) { return std::string(Captions[ColumnNumber(c) - 1]); }));
    for (int row : rows)
        lines.push_back(line(list.checked(row) ? "[x] " : "[ ] ", [&](Column c) { return list.text(row, c); }));
    return lines;
}

}  // namespace tellaris
