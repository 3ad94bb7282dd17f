/*
 * Keeps the rows column by column in parallel vectors and tells listeners about changes. checked_
 * and each column of texts_ and cells_ have the same length, so clear and addRow treat them
 * together. A setter stores the value before it calls changed, so a handler reads the new state;
 * an equal value calls nobody. The list owns the Listeners object and a Subscription holds it
 * weakly, which lets either go first.
 */
#include "core/location_list.h"

#include <algorithm>
#include <stdexcept>

namespace tellaris {

namespace {

void CheckRow(int row, int rowCount) {
    if (row < 1 || row > rowCount) throw std::out_of_range("location list has no row " + std::to_string(row));
}

void CheckColumn(Column column, int first, int last) {
    const int c = ColumnNumber(column);
    if (c < first || c > last)
        throw std::out_of_range("location list column " + std::to_string(c) + " is not one of " +
                                std::to_string(first) + ".." + std::to_string(last));
}

// Runs the handlers in order. One that is cancelled while they run is skipped and erased afterwards;
// each runs from a copy, so that a handler may subscribe or cancel without pulling itself away.
template <typename Handlers, typename... Args>
void Notify(Handlers& handlers, int& notifying, Args... args) {
    ++notifying;
    const std::size_t count = handlers.size();
    // count is taken at the start, so a handler added meanwhile is first called at the next
    // notification.
    for (std::size_t i = 0; i < count && i < handlers.size(); ++i) {
        if (!handlers[i].second) continue;
        const auto handler = handlers[i].second;
        handler(args...);
    }
    // notifying counts nested calls, as a handler may change the list itself. Only the outermost
    // call erases, since an outer loop still relies on its index.
    if (--notifying == 0) {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [](const auto& h) { return !h.second; }),
                       handlers.end());
    }
}

// Empties the entry at once but erases it only when no handler runs: if the first of three erased
// itself at i = 0, the second would move to index 0 and the loop would skip it.
template <typename Handlers>
void Cancel(Handlers& handlers, int id, bool notifying) {
    for (auto& h : handlers) {
        if (h.first == id) h.second = nullptr;
    }
    if (!notifying) {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [](const auto& h) { return !h.second; }),
                       handlers.end());
    }
}

}  // namespace

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the subscription held so far; without the self check, moving onto itself would
        // cancel it.
        reset();
        owner_ = std::move(other.owner_);
        cancel_ = std::move(other.cancel_);
        other.owner_.reset();
        // A moved-from std::function may still be callable, and the destructor of other would then
        // cancel the subscription just moved.
        other.cancel_ = nullptr;
    }
    return *this;
}

void Subscription::reset() {
    // cancel_ uses a plain pointer to the Listeners, valid only while the list lives, so owner_ is
    // tested before the call.
    if (cancel_ && !owner_.expired()) cancel_();
    cancel_ = nullptr;
    owner_.reset();
}

LocationList::LocationList() : listeners_(std::make_shared<Listeners>()) {}

void LocationList::clear() {
    checked_.clear();
    for (auto& column : texts_) column.clear();
    for (auto& column : cells_) column.clear();
    reset();
}

int LocationList::addRow(const std::string& name) {
    checked_.push_back(false);
    for (auto& column : texts_) column.emplace_back();
    for (auto& column : cells_) column.emplace_back();
    texts_[0].back() = name;
    // Each added row is a reset of its own: adding 50 rows calls the reset handlers 50 times.
    reset();
    return rowCount();
}

bool LocationList::checked(int row) const {
    CheckRow(row, rowCount());
    return checked_[row - 1] != 0;
}

void LocationList::setChecked(int row, bool on) {
    CheckRow(row, rowCount());
    if ((checked_[row - 1] != 0) == on) return;
    checked_[row - 1] = on;
    changed(row, Column::CheckBox);
}

std::string LocationList::text(int row, Column column) const {
    CheckRow(row, rowCount());
    CheckColumn(column, 1, ColumnCount);
    const int c = ColumnNumber(column);
    if (c < FirstCellColumn) return texts_[c - 1][row - 1];
    // cells_ starts at column 4, so column 14 is cells_[10].
    return CellText(cells_[c - FirstCellColumn][row - 1]);
}

void LocationList::setText(int row, Column column, const std::string& text) {
    CheckRow(row, rowCount());
    // The name in column 1 is refused here; addRow alone sets it.
    CheckColumn(column, ColumnNumber(Column::IpNumber), FirstCellColumn - 1);
    auto& cell = texts_[ColumnNumber(column) - 1][row - 1];
    if (cell == text) return;
    cell = text;
    changed(row, column);
}

const Cell& LocationList::cell(int row, Column column) const {
    CheckRow(row, rowCount());
    CheckColumn(column, FirstCellColumn, ColumnCount);
    // The reference must not be kept across addRow or clear, which may move or remove the cell.
    return cells_[ColumnNumber(column) - FirstCellColumn][row - 1];
}

void LocationList::set(int row, Column column, const Cell& value) {
    CheckRow(row, rowCount());
    CheckColumn(column, FirstCellColumn, ColumnCount);
    Cell& cell = cells_[ColumnNumber(column) - FirstCellColumn][row - 1];
    if (cell == value) return;
    cell = value;
    changed(row, column);
}

void LocationList::clearColumns(int row, Column first, Column last) {
    // Goes through set, so only cells that were not empty notify; with first after last nothing
    // happens.
    for (int c = ColumnNumber(first); c <= ColumnNumber(last); ++c) set(row, ColumnAt(c), Cell{});
}

Subscription LocationList::onChange(ChangeHandler handler) {
    const int id = listeners_->nextId++;
    listeners_->change.emplace_back(id, std::move(handler));
    Listeners* listeners = listeners_.get();
    // The caller has to keep the result, as a discarded Subscription is destroyed at once and
    // cancels the handler. notifying is read at the time of the cancel, not here.
    return Subscription(listeners_, [listeners, id] { Cancel(listeners->change, id, listeners->notifying > 0); });
}

Subscription LocationList::onReset(ResetHandler handler) {
    const int id = listeners_->nextId++;
    listeners_->reset.emplace_back(id, std::move(handler));
    Listeners* listeners = listeners_.get();
    return Subscription(listeners_, [listeners, id] { Cancel(listeners->reset, id, listeners->notifying > 0); });
}

void LocationList::changed(int row, Column column) {
    if (listeners_->change.empty()) return;
    Notify(listeners_->change, listeners_->notifying, row, column);
}

void LocationList::reset() {
    if (listeners_->reset.empty()) return;
    Notify(listeners_->reset, listeners_->notifying);
}

}  // namespace tellaris
