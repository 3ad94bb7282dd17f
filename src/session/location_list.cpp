#include "session/location_list.h"

#include <stdexcept>

namespace tellaris {

namespace {
void checkIndex(int row, int rowCount) {
    if (row < 1 || row > rowCount) throw std::out_of_range("location list has no row " + std::to_string(row));
}
}  // namespace

void LocationList::clear() {
    rows_.clear();
    reset();
}

int LocationList::addRow(const std::string& column1) {
    Row row;
    row.columns[0] = column1;
    rows_.push_back(std::move(row));
    reset();
    return rowCount();
}

bool LocationList::checked(int row) const {
    checkIndex(row, rowCount());
    return rows_[row - 1].checked;
}

void LocationList::setChecked(int row, bool on) {
    checkIndex(row, rowCount());
    if (rows_[row - 1].checked == on) return;
    rows_[row - 1].checked = on;
    changed(row, 0);
}

const std::string& LocationList::text(int row, int column) const {
    checkIndex(row, rowCount());
    if (column < 1 || column > ColumnCount) throw std::out_of_range("location list has no column " + std::to_string(column));
    return rows_[row - 1].columns[column - 1];
}

void LocationList::setText(int row, int column, const std::string& text) {
    checkIndex(row, rowCount());
    if (column < 1 || column > ColumnCount) throw std::out_of_range("location list has no column " + std::to_string(column));
    auto& cell = rows_[row - 1].columns[column - 1];
    if (cell == text) return;
    cell = text;
    changed(row, column);
}

void LocationList::clearColumns(int row, int firstColumn, int lastColumn) {
    for (int c = firstColumn; c <= lastColumn; ++c) setText(row, c, "");
}

void LocationList::changed(int row, int column) {
    for (auto& h : changeHandlers_) h(row, column);
}

void LocationList::reset() {
    for (auto& h : resetHandlers_) h();
}

}  // namespace tellaris
