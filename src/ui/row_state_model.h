#pragma once

#include <QFont>
#include <QIdentityProxyModel>
#include <optional>
#include <string>

#include "core/language.h"
#include "session/row_state.h"
#include "ui/delivery_board.h"
#include "ui/row_state_look.h"

namespace tellaris {

struct Program;
class QtRunView;

// Gives the main window's rows the look of their state, leaving every text as the list holds it, and
// adds the window's own state column after the list's columns: the state's symbol and, for a failed
// row, why it failed; for a row no run has called, its deliveries (fresh, or late in the late colour).
// A row is restyled as a whole when any of its texts changes, and every row when a run starts or ends.
class RowStateModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    // "1" in every column of a row isProblem gives, "0" otherwise: what the filter of the view keeps. The
    // state column also gives LocationSortProxy::SortKeyRole, worst first.
    static constexpr int ProblemRole = Qt::UserRole + 1;

    // Follows the run's start and end as runs tells them.
    RowStateModel(const Program& ctx, const QtRunView& runs, QObject* parent = nullptr);

    // The state column, after the list's columns, and the column of the newest day on file after it.
    int stateColumn() const;
    int dayColumn() const { return stateColumn() + 1; }

    void setSourceModel(QAbstractItemModel* source) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The font the view shows texts in, which a bold row keeps apart from its weight.
    void setBaseFont(const QFont& font) { baseFont_ = font; }
    RowState stateOf(int row) const;  // model row r is Location r + 1
    Reason reasonOf(int row) const;
    // Late or never called (before a run calls it), failed, called again, stopped, or "OK" still late: a
    // row the morning looks at.
    bool isProblem(int row) const;
    // The backup folders as they are now, for rows no run has called and those that ended "OK".
    void rescanDeliveries();
    const DeliveryBoard& deliveries() const { return deliveries_; }
    // The state the row is shown in: its session's while a run calls it or after, else its deliveries';
    // none before the board is read.
    std::optional<BoardState> boardStateOf(int row) const;
    // Ended "OK" but still has nothing from yesterday or later (with TDO, from today).
    bool stillLate(int row) const;

private:
    void restyleRows(int first, int last);
    // How bad the row stands, for a sort of the state column that puts the worst first: nothing on file
    // or never called, then late by its nights (failed before "OK" still late), then failed, called
    // again, stopped, running, waiting, and OK and fresh last.
    long long severity(int row) const;
    // Nights since the newest day on file; nothing on file counts as the oldest of all.
    long long nightsOld(int row) const;
    Language language() const;
    // "OK, still late 3 nights"; why, for a row whose backup folder cannot be read.
    std::string stillLateText(int row) const;

    const Program& ctx_;
    DeliveryBoard deliveries_;
    QFont baseFont_;
};

}  // namespace tellaris
