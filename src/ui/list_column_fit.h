#pragma once

#include <QStyledItemDelegate>

class QTreeView;

namespace tellaris {

// Cells whose text does not fit end in "…" at their end, so that a reason or a figure reads from its
// start.
class ElideAtEndDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public, so that what a cell paints can be read.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Widens each shown column of view but skipColumn that is narrower than its caption or its texts, and
// clockColumn to a logger clock whether one is shown yet or not, so that no caption or cell loses its
// figure; never narrows one, so the widths made for the design stay where they suffice.
void FitColumnsToTheirTexts(QTreeView& view, int skipColumn, int clockColumn);

// Keeps column as wide as the room the other columns leave in view's viewport, and never narrower than
// it is now, whenever the viewport or another column changes its width.
void StretchIntoRoom(QTreeView& view, int column);

}  // namespace tellaris
