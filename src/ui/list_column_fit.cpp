#include "ui/list_column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace tellaris {

void ElideAtEndDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideRight;
}

void FitColumnsToTheirTexts(QTreeView& view, int skipColumn, int clockColumn) {
    QHeaderView* header = view.header();
    QAbstractItemView& items = view;  // its size hint of a column is public here
    // The widest clock a cell shows, in a failed row's bold, with the room a cell keeps around its text.
    QFont bold = view.font();
    bold.setBold(true);
    const int clock = QFontMetrics(bold).horizontalAdvance(QStringLiteral("88-88-2088  88:88")) +
                      2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
    for (int c = 0; c < header->count(); ++c) {
        if (c == skipColumn || header->isSectionHidden(c)) continue;
        int needed = std::max(header->sectionSizeHint(c), items.sizeHintForColumn(c));
        if (c == clockColumn) needed = std::max(needed, clock);
        if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
    }
}

namespace {

// Follows the viewport's size and the other columns' widths.
class RoomFollower : public QObject {
public:
    RoomFollower(QTreeView& view, int column) : QObject(&view), view_(view), column_(column) {
        least_ = view.header()->sectionSize(column);
        view.viewport()->installEventFilter(this);
        connect(view.header(), &QHeaderView::sectionResized, this, [this](int logical) {
            if (logical != column_) fit();
        });
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        QHeaderView* header = view_.header();
        const int others = header->length() - header->sectionSize(column_);
        header->resizeSection(column_, std::max(least_, view_.viewport()->width() - others));
    }

    QTreeView& view_;
    int column_;
    int least_;
};

}  // namespace

void StretchIntoRoom(QTreeView& view, int column) { new RoomFollower(view, column); }

}  // namespace tellaris
