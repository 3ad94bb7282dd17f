#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tellaris {

// The location list the core owns: row k (1-based) stands for Location k whatever order a view shows.
// Columns are numbered 1..14 as their captions: 1 Name ... 12 Total OK, 13 Response, 14 Stap.
class LocationList {
public:
    static constexpr int ColumnCount = 14;

    // Called after a row's check box or one of its texts changed (row k, column c; c = 0 for the check box).
    using ChangeHandler = std::function<void(int row, int column)>;
    // Called after rows were removed or added as a whole.
    using ResetHandler = std::function<void()>;

    void clear();
    int addRow(const std::string& column1);  // returns the new row's number

    int rowCount() const { return static_cast<int>(checked_.size()); }
    bool checked(int row) const;
    void setChecked(int row, bool on);
    const std::string& text(int row, int column) const;
    void setText(int row, int column, const std::string& text);
    void clearColumns(int row, int firstColumn, int lastColumn);

    void onChange(ChangeHandler handler) { changeHandlers_.push_back(std::move(handler)); }
    void onReset(ResetHandler handler) { resetHandlers_.push_back(std::move(handler)); }

private:
    void changed(int row, int column);
    void reset();

    // Column by column: a pass of the run loop sets column 14 of every active row, and a column of a
    // thousand rows stays in the processor's cache.
    std::vector<char> checked_;
    std::array<std::vector<std::string>, ColumnCount> columns_;  // columns_[c - 1][row - 1]
    std::vector<ChangeHandler> changeHandlers_;
    std::vector<ResetHandler> resetHandlers_;
};

}  // namespace tellaris
