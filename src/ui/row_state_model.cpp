/*
 * Passes the list's cells through and appends two cells to each row, its state and its newest day
 * on file. What a row shows joins two sources: the run's session for it, which counts first, and
 * the delivery board, which answers where the session has no state. data() asks stateOf, stillLate
 * and boardStateOf, and takes colours, symbol and text from their verdict. Signals of the run and
 * of the list come in and go out again through restyleRows, so the board has to be scanned before
 * the rows are restyled.
 */
#include "ui/row_state_model.h"

#include "session/program.h"
#include "status/run_figures.h"
#include "status/delivery_texts.h"
#include "status/verdict.h"
#include "ui/display_text.h"
#include "ui/location_sort_proxy.h"
#include "ui/qt_run_view.h"
#include "core/reason.h"
#include "ui/row_state_look.h"
#include "ui/run_state_texts.h"

namespace tellaris {

RowStateModel::RowStateModel(const Program& ctx, const QtRunView& runs, QObject* parent)
    : QIdentityProxyModel(parent), ctx_(ctx) {
    // The end of a run writes no text of the rows it abandoned; their look changes all the same.
    connect(&runs, &QtRunView::started, this, [this] { restyleRows(0, rowCount() - 1); });
    // The board is read once the list is filled and again when a run ends, never per row added.
    connect(&runs, &QtRunView::ended, this, &RowStateModel::rescanDeliveries);
    connect(&runs, &QtRunView::locationsLoaded, this, &RowStateModel::rescanDeliveries);
}

// Counted from the list, so the added columns move along when the list gets more. With five list
// columns the state is column 5, the newest day column 6 and columnCount 7.
int RowStateModel::stateColumn() const { return sourceModel() ? sourceModel()->columnCount() : 0; }

void RowStateModel::setSourceModel(QAbstractItemModel* source) {
    // Has to come before the base class swaps the source, as sourceModel() names the new one
    // afterwards and the old list would go on restyling rows here.
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    if (!source) return;
    // The base class passes on just the cells that changed, and the list knows nothing of the
    // added columns, so the rows are announced again in full width.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { restyleRows(first.row(), last.row()); });
    rescanDeliveries();
}

void RowStateModel::rescanDeliveries() {
    // Scan first: a view may read data() as soon as restyleRows emits, and would then still get
    // the old verdicts.
    deliveries_.rescan(ctx_);
    restyleRows(0, rowCount() - 1);
}

// A row without a session state is judged by the board, and without an entry there it is no
// problem. Nothing on file does not count by itself: the row must also be late, left out or have
// an unreadable folder. Waiting and running rows do not count; one to be called again does.
bool RowStateModel::isProblem(int row) const {
    switch (stateOf(row)) {
        case RowState::Failed:
        case RowState::CalledAgain:
        case RowState::Stopped: return true;
        case RowState::None: {
            const LocationStatus* entry = deliveries_.at(row + 1);
            return entry && (entry->late || !entry->leftOut.empty() || entry->folderUnreadable());
        }
        case RowState::Ok: return stillLate(row);
        default: return false;
    }
}

bool RowStateModel::stillLate(int row) const {
    if (stateOf(row) != RowState::Ok) return false;
    const LocationStatus* entry = deliveries_.at(row + 1);
    return entry && EndedOkStillLate(ctx_, *entry);
}

int RowStateModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : dayColumn() + 1;
}

// The base class finds a cell by way of the list, which has none for the added columns, so their
// indexes are made here and the bounds checked by hand.
QModelIndex RowStateModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < stateColumn() || parent.isValid()) return QIdentityProxyModel::index(row, column, parent);
    return row >= 0 && row < rowCount() && column <= dayColumn() ? createIndex(row, column) : QModelIndex();
}

QModelIndex RowStateModel::sibling(int row, int column, const QModelIndex& idx) const {
    // A step to or from an added column goes through index() above, since such a cell has no
    // source index to start from.
    if (column >= stateColumn() || idx.column() >= stateColumn()) return index(row, column, idx.parent());
    return QIdentityProxyModel::sibling(row, column, idx);
}

QModelIndex RowStateModel::mapToSource(const QModelIndex& idx) const {
    // The state and day columns are this model's own: the list has nothing behind them.
    if (idx.isValid() && idx.column() >= stateColumn()) return {};
    return QIdentityProxyModel::mapToSource(idx);
}

Qt::ItemFlags RowStateModel::flags(const QModelIndex& idx) const {
    // These cells have no list item to take flags from. They can be selected along with their row,
    // but neither checked nor edited.
    if (idx.isValid() && idx.column() >= stateColumn()) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QIdentityProxyModel::flags(idx);
}

QVariant RowStateModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < stateColumn())
        return QIdentityProxyModel::headerData(section, orientation, role);
    const RunStateTexts& texts = RunStateTextsFor(language());
    if (role == Qt::DisplayRole)
        return DisplayText(section == stateColumn() ? texts.stateCaption : texts.newestDayCaption);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void RowStateModel::restyleRows(int first, int last) {
    // With an empty list the callers pass 0 and -1, and there is no cell to announce.
    if (first < 0 || last < first || columnCount() == 0) return;
    // ProblemRole is not named here: the window refilters on this signal itself while its filter
    // is on.
    emit dataChanged(
        index(first, 0), index(last, columnCount() - 1),
        {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole, Qt::DecorationRole, Qt::ToolTipRole});
}

std::string RowStateModel::stillLateText(int row) const {
    // An unreadable folder goes first, since the age of its newest day says nothing then.
    const LocationStatus* entry = deliveries_.at(row + 1);
    if (entry && entry->folderUnreadable()) return FolderProblemText(entry->history.folderProblem, language());
    return entry ? StillLateText(entry->history.newest.has_value(), entry->history.ageNights, language()) : "";
}

std::optional<BoardState> RowStateModel::boardStateOf(int row) const {
    const RowState state = stateOf(row);
    if (state != RowState::None) return stillLate(row) ? BoardState::OkStillLate : BoardStateOf(state);
    const LocationStatus* entry = deliveries_.at(row + 1);
    if (!entry) return std::nullopt;
    return DeliveryStateOf(*entry);
}

// Nothing on file gives a number beyond any real age, while a row the board has no entry for gives
// 0 and so sorts with the newest.
long long RowStateModel::nightsOld(int row) const {
    const LocationStatus* entry = deliveries_.at(row + 1);
    if (!entry) return 0;
    return entry->history.newest ? entry->history.ageNights : 1'000'000;
}

// The nights weigh more than the kind of lateness. Late by 3 nights gives 10'035 and "OK" still
// late by 3 gives 10'030, but "OK" still late by 4 gives 10'040 and stands above both. The 5 only
// parts rows of equal age, and the steps of ten leave room for it.
long long RowStateModel::severity(int row) const {
    const std::optional<BoardState> shown = boardStateOf(row);
    const LocationStatus* entry = deliveries_.at(row + 1);
    const long long nights = entry && entry->history.newest ? entry->history.ageNights : 0;
    switch (shown.value_or(BoardState::Fresh)) {
        case BoardState::NothingOnFile:
        case BoardState::NeverCalled:
        case BoardState::FolderUnreadable: return 1'000'000;
        case BoardState::Late: return 10'000 + 10 * nights + 5;
        case BoardState::OkStillLate: return 10'000 + 10 * nights;
        case BoardState::Failed: return 5000;
        case BoardState::CalledAgain: return 4000;
        case BoardState::Stopped: return 3000;
        case BoardState::Running: return 2000;
        case BoardState::Waiting: return 1000;
        case BoardState::Ok: return 0;
        case BoardState::Fresh: return nights;
    }
    return 0;
}

Language RowStateModel::language() const { return LanguageOf(ctx_.settings.LANGUAGE); }

RowState RowStateModel::stateOf(int row) const {
    // The list and the table are counted separately, so both bounds are needed: with 5 rows and 3
    // locations, rows 3 and 4 have no session to ask for.
    if (row < 0 || row >= ctx_.list.rowCount() || row >= ctx_.table.LocationCount) return RowState::None;
    return RowStateOf(ctx_.run.session(row + 1), ctx_.run.Running);
}

Reason RowStateModel::reasonOf(int row) const {
    if (row < 0 || row >= ctx_.list.rowCount() || row >= ctx_.table.LocationCount) return {};
    // A row called again says why while the run goes on, as every failed row does.
    return LastFailure(ctx_.run.session(row + 1), ctx_.run.ErrorText);
}

QVariant RowStateModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid()) return {};
    // Answered before the columns are told apart, because the window filters on column 0 while the
    // verdict is the row's. The filter looks for "1", which "0" does not contain.
    if (role == ProblemRole) return isProblem(idx.row()) ? QStringLiteral("1") : QStringLiteral("0");
    if (role == LocationSortProxy::SortKeyRole) {
        // Negated, so that the worst row has the smallest key: 10'035 becomes -10'035 and comes
        // before the -5000 of a failed row.
        if (idx.column() == stateColumn()) return -severity(idx.row());
        if (idx.column() == dayColumn()) return -nightsOld(idx.row());
        return {};
    }
    // Only text and alignment are settled here. The style roles go on below, so that the row's
    // colour reaches this cell too.
    if (idx.column() == dayColumn()) {
        const LocationStatus* entry = deliveries_.at(idx.row() + 1);
        if (role == Qt::DisplayRole) return entry ? DisplayText(NewestDayText(entry->history, language())) : QVariant();
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    const bool own = idx.column() == stateColumn();
    // The five style roles leave the switch for the code below; every other role is answered
    // inside it.
    switch (role) {
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
        case Qt::DecorationRole:
        case Qt::ToolTipRole: break;
        case Qt::DisplayRole:
            if (!own) return QIdentityProxyModel::data(idx, role);
            if (stateOf(idx.row()) == RowState::None) {
                const LocationStatus* entry = deliveries_.at(idx.row() + 1);
                if (!entry) return {};
                // The order matters: being left out or unreadable explains the row better than its
                // age, so the age is worded only when neither holds.
                if (!entry->leftOut.empty()) return DisplayText(VerdictWords(*entry, Verdict::NeverCalled, language()));
                if (entry->folderUnreadable())
                    return DisplayText(FolderProblemText(entry->history.folderProblem, language()));
                if (boardStateOf(idx.row()) == BoardState::OkStillLate) return DisplayText(stillLateText(idx.row()));
                std::string text = DeliveryStateText(entry->late, entry->history.newest.has_value(),
                                                     entry->history.ageNights, language());
                // Why its last call failed, from the record of the calls.
                if (entry->record() && !entry->record()->attemptOk)
                    text += " \xC2\xB7 " + ReasonLine(entry->record()->reason, language());
                return DisplayText(text);
            }
            if (stillLate(idx.row())) return DisplayText(stillLateText(idx.row()));
            return DisplayText(ReasonLine(reasonOf(idx.row()), language()));
        case Qt::TextAlignmentRole:
            if (own) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
            return QIdentityProxyModel::data(idx, role);
        default: return own ? QVariant() : QIdentityProxyModel::data(idx, role);
    }
    const RowState state = stateOf(idx.row());
    const bool behind = stillLate(idx.row());
    // Empty only for a row with neither a session state nor a board entry.
    const std::optional<BoardState> shown = boardStateOf(idx.row());
    // A row no run is calling keeps its own look; its state cell shows its deliveries.
    if (!shown || (state == RowState::None && !own)) return own ? QVariant() : QIdentityProxyModel::data(idx, role);
    const RowStateLook look = LookOf(*shown);
    // No font or tooltip of its own here, so the cell stays in the view's normal weight.
    if (state == RowState::None) {
        if (role == Qt::BackgroundRole) return look.background;
        if (role == Qt::ForegroundRole) return look.text;
        if (role == Qt::DecorationRole) return StateSymbol(*shown, StateSymbolSize);
        return {};
    }
    switch (role) {
        case Qt::BackgroundRole: return look.background;
        case Qt::ForegroundRole: return look.text;
        case Qt::FontRole: {
            // The name keeps its weight, so that a bold row does not push its code off the end.
            QFont font = baseFont_;
            font.setBold(look.bold && idx.column() != 0);
            return font;
        }
        case Qt::DecorationRole:
            if (!own) return {};
            return StateSymbol(*shown, StateSymbolSize);
        // Only the tooltip gets here, as the first switch let no other role through. It is the
        // same in each column of the row.
        default: {
            if (behind) return DisplayText(stillLateText(idx.row()));
            const std::string reason = ReasonText(reasonOf(idx.row()), language());
            const std::string name = RowStateName(state, language());
            return DisplayText(reason.empty() ? name : name + "\n" + reason);
        }
    }
}

}  // namespace tellaris
