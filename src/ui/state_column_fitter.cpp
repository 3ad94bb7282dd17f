/*
 * Sizes one header section to the widest reason, measured in bold. A change of the model starts a
 * 300 ms timer, and its timeout runs the fit, so a burst of changes costs one pass over the rows.
 * The view is the parent and deletes the fitter.
 */
#include "ui/state_column_fitter.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "ui/display_text.h"
#include "ui/row_state_look.h"
#include "ui/row_state_model.h"

namespace tellaris {

StateColumnFitter::StateColumnFitter(QTreeView& view, const RowStateModel& states, int widestColumn)
    : QObject(&view),
      view_(view),
      states_(states),
      column_(states.stateColumn()),
      narrow_(StateSymbolSize + 2 * view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 12),
      widestColumn_(widestColumn) {
    view_.header()->resizeSection(column_, narrow_);
    soon_.setSingleShot(true);
    soon_.setInterval(300);
    connect(&soon_, &QTimer::timeout, this, &StateColumnFitter::fit);
    connect(&states_, &QAbstractItemModel::dataChanged, this, [this] {
        // A running timer is left alone: restarting it would put the fit off for as long as
        // changes keep coming.
        if (!soon_.isActive()) soon_.start();
    });
}

void StateColumnFitter::fit() {
    QFont bold = view_.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int row = 0; row < states_.rowCount(); ++row) {
        const std::string reason = states_.reasonOf(row);
        if (!reason.empty()) widest = std::max(widest, metrics.horizontalAdvance(DisplayText(reason)));
    }
    // With narrow_ at 40, a reason 100 wide gives 148, or widestColumn_ if that is less.
    const int width = widest == 0 ? narrow_ : std::min(narrow_ + 8 + widest, widestColumn_);
    if (view_.header()->sectionSize(column_) != width) view_.header()->resizeSection(column_, width);
}

}  // namespace tellaris
