#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/list_cell.h"

namespace tellaris {

// A listener's hold on the list: the listener is called until the subscription is destroyed or reset.
// It may outlive the list.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> owner, std::function<void()> cancel)
        : owner_(std::move(owner)), cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset();

private:
    std::weak_ptr<void> owner_;
    std::function<void()> cancel_;
};

// The location list the core owns: row k (1-based) stands for Location k whatever order a view shows.
// Columns 1 to 3 hold the configured texts; columns 4 to 14 hold the cells the run writes, and their
// texts are made from those cells (CellText).
class LocationList {
public:
    // Called after a row's check box (Column::CheckBox) or one of its cells changed.
    using ChangeHandler = std::function<void(int row, Column column)>;
    // Called after rows were removed or added as a whole.
    using ResetHandler = std::function<void()>;

    LocationList();

    void clear();
    int addRow(const std::string& name);  // returns the new row's number

    int rowCount() const { return static_cast<int>(checked_.size()); }
    bool checked(int row) const;
    void setChecked(int row, bool on);

    // The text of any column as the list shows it.
    std::string text(int row, Column column) const;
    // Columns 2 ("IP number") and 3 ("Port").
    void setText(int row, Column column, const std::string& text);
    // The cell of a column from 4 ("Connect") to 14 ("Stap").
    const Cell& cell(int row, Column column) const;
    void set(int row, Column column, const Cell& cell);
    // Empties the cells of the columns first to last (4..14).
    void clearColumns(int row, Column first, Column last);

    [[nodiscard]] Subscription onChange(ChangeHandler handler);
    [[nodiscard]] Subscription onReset(ResetHandler handler);

private:
    static constexpr int FirstCellColumn = ColumnNumber(Column::Connect);

    struct Listeners {
        int nextId = 0;
        int notifying = 0;  // handlers running now
        std::vector<std::pair<int, ChangeHandler>> change;
        std::vector<std::pair<int, ResetHandler>> reset;
    };

    void changed(int row, Column column);
    void reset();

    // Column by column: a pass of the run loop sets column 14 of every active row, and a column of a
    // thousand rows stays in the processor's cache.
    std::vector<char> checked_;
    std::array<std::vector<std::string>, FirstCellColumn - 1> texts_;         // texts_[c - 1][row - 1]
    std::array<std::vector<Cell>, ColumnCount - FirstCellColumn + 1> cells_;  // cells_[c - 4][row - 1]
    std::shared_ptr<Listeners> listeners_;
};

}  // namespace tellaris
