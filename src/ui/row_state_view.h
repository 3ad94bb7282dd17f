#pragma once

#include <QColor>
#include <QFont>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QSortFilterProxyModel;

#include "session/row_state.h"

namespace tellaris {

struct Program;
class FrmTellaris;

// How a row of each state looks: an Okabe-Ito background that colour-blind eyes tell apart, black text
// (bold when failed), and a symbol of its own so that colour is never the only cue.
struct RowStateLook {
    QColor background;  // invalid for RowState::None: the view's own colours
    QColor text;
    bool bold = false;
};

RowStateLook LookOf(RowState state);

// The state's symbol on its background: a ring waiting, a triangle running, a tick OK, a turning arrow
// called again, a cross failed; nothing for RowState::None.
QPixmap StateSymbol(RowState state, int size);

// Gives the main window's rows the look of their state, leaving every text as the list holds it.
// A row is restyled as a whole when any of its texts changes, and every row when a run starts or ends.
class RowStateModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    RowStateModel(const Program& ctx, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The font the view shows texts in, which a bold row keeps apart from its weight.
    void setBaseFont(const QFont& font) { baseFont_ = font; }
    RowState stateOf(int row) const;  // model row r is Location r + 1

private:
    void restyleRows(int first, int last);

    const Program& ctx_;
    QFont baseFont_;
    QTimer runWatch_;
    bool runGoing_ = false;
};

// The legend of the states: each state's symbol on its colour, and its name.
class RowStateLegend : public QWidget {
    Q_OBJECT
public:
    explicit RowStateLegend(QWidget* parent = nullptr);
};

// Puts the row states into the main window: the look of each row, between the list model and the sort
// proxy that the list view shows, and the legend in the free stretch of the bottom row between the
// total time and Review Log (hidden where it does not fit).
void ShowRowStates(FrmTellaris& window, const Program& ctx, QSortFilterProxyModel& sortedList);

}  // namespace tellaris
