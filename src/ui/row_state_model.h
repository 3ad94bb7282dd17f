#pragma once

#include <QFont>
#include <QIdentityProxyModel>
#include <QTimer>
#include <string>

#include "session/row_state.h"

namespace tellaris {

struct Program;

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

}  // namespace tellaris
