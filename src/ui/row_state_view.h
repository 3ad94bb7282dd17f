#pragma once

#include <QColor>
#include <QFont>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QSortFilterProxyModel;

#include "session/row_state.h"

namespace tellaris {

struct Program;
class FrmTellaris;

// How a row of each state looks: an Okabe-Ito hue that colour-blind eyes tell apart, on the state's
// symbol at full strength and as a soft fill of the row, so that many rows of one state stay calm;
// black text (bold when failed), and a symbol of its own so that colour is never the only cue.
struct RowStateLook {
    QColor hue;         // invalid for RowState::None: the view's own colours
    QColor background;  // the hue mixed with white
    QColor text;
    bool bold = false;
};

RowStateLook LookOf(RowState state);

// The state's symbol on its hue: a ring waiting, a triangle running, a tick OK, a turning arrow called
// again, a cross failed, a square stopped; nothing for RowState::None.
QPixmap StateSymbol(RowState state, int size);

// Gives the main window's rows the look of their state, leaving every text as the list holds it, and
// adds the window's own state column after the list's columns: the state's symbol and, for a failed
// row, why it failed. A row is restyled as a whole when any of its texts changes, and every row when
// a run starts or ends.
class RowStateModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    RowStateModel(const Program& ctx, QObject* parent = nullptr);

    // The state column, after the list's columns.
    int stateColumn() const;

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
    std::string reasonOf(int row) const;

private:
    void restyleRows(int first, int last);
    std::string language() const;

    const Program& ctx_;
    QFont baseFont_;
    QTimer runWatch_;
    bool runGoing_ = false;
};

// The legend of the states: each state's symbol on its colour, and its name in the window's language.
class RowStateLegend : public QWidget {
    Q_OBJECT
public:
    explicit RowStateLegend(const std::string& language, QWidget* parent = nullptr);
};

// The line below the list: the run's summary at the left, the legend at the right, or the two on
// lines of their own where the list is too narrow for both.
class RunStatusStrip : public QWidget {
    Q_OBJECT
public:
    RunStatusStrip(const Program& ctx, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The summary as it stands; the strip also refreshes it a few times a second.
    void refresh();
    // The legend and the summary in the window's language as the settings now give it.
    void retranslate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    const Program& ctx_;
    QLabel* summary_ = nullptr;
    RowStateLegend* legend_ = nullptr;
    QTimer refresher_;
};

// Puts the row states into the main window: the look of each row and the state column, between the
// list model and the sort proxy that the list view shows, the state column shown first; returns the
// strip of summary and legend for the window to place below the list.
RunStatusStrip* ShowRowStates(FrmTellaris& window, const Program& ctx, QSortFilterProxyModel& sortedList);

}  // namespace tellaris
