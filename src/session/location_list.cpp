/*
 * Keeps the location rows column by column and tells the registered handlers what changed. Callers
 * count rows and columns from 1, the vectors from 0; the check marks and all columns grow and
 * shrink together, so the length of checked_ is the row count.
 */
#include "session/location_list.h"

#include <stdexcept>

namespace tellaris {

namespace {
void checkIndex(int row, int rowCount) {
    if (row < 1 || row > rowCount) throw std::out_of_range("location list has no row " + std::to_string(row));
}
}  // namespace

void LocationList::clear() {
    checked_.clear();
    for (auto& column : columns_) column.clear();
    reset();
}

int LocationList::addRow(const std::string& column1) {
    checked_.push_back(false);
    for (auto& column : columns_) column.emplace_back();
    // Every column has its empty cell by now, so the reset handlers find a complete row.
    columns_[0].back() = column1;
    reset();
    return rowCount();
}

bool LocationList::checked(int row) const {
    checkIndex(row, rowCount());
    return checked_[row - 1] != 0;
}

void LocationList::setChecked(int row, bool on) {
    checkIndex(row, rowCount());
    if ((checked_[row - 1] != 0) == on) return;
    checked_[row - 1] = on;
    changed(row, 0);
}

const std::string& LocationList::text(int row, int column) const {
    checkIndex(row, rowCount());
    if (column < 1 || column > ColumnCount) throw std::out_of_range("location list has no column " + std::to_string(column));
    return columns_[column - 1][row - 1];
}

void LocationList::setText(int row, int column, const std::string& text) {
    checkIndex(row, rowCount());
    if (column < 1 || column > ColumnCount) throw std::out_of_range("location list has no column " + std::to_string(column));
    auto& cell = columns_[column - 1][row - 1];
    // An unchanged text calls no handler, so a handler that writes the same value back does not
    // start an endless round.
    if (cell == text) return;
    cell = text;
    changed(row, column);
}

void LocationList::clearColumns(int row, int firstColumn, int lastColumn) {
    // Cells already empty are not reported.
    for (int c = firstColumn; c <= lastColumn; ++c) setText(row, c, "");
}

void LocationList::changed(int row, int column) {
    for (auto& h : changeHandlers_) h(row, column);
}

void LocationList::reset() {
    for (auto& h : resetHandlers_) h();
}

}  // namespace tellaris
