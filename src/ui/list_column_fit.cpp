#include "ui/list_column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QSet>
#include <QTreeView>
#include <algorithm>

namespace tellaris {

void ElideAtEndDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideRight;
}

namespace {

// The cell of column whose text is widest in its row's font, or none where every cell is empty. Qt's own
// hint of a column measures only some of the rows; the texts of all are measured here (each text once
// in a font: many rows share their address or their newest day), and only the widest cell is sized by
// its delegate.
QModelIndex WidestCell(const QTreeView& view, int column) {
    const QAbstractItemModel& model = *view.model();
    QFont font = view.font();
    QFontMetrics metrics(font);
    QSet<QString> measured;
    QModelIndex widest;
    int widestAdvance = -1;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex cell = model.index(r, column);
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const QVariant own = cell.data(Qt::FontRole);
        if (const QFont rowFont = own.isValid() ? own.value<QFont>() : view.font(); rowFont != font) {
            font = rowFont;
            metrics = QFontMetrics(font);
            measured.clear();
        }
        if (measured.contains(text)) continue;
        measured.insert(text);
        const int advance = metrics.horizontalAdvance(text);
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = cell;
        }
    }
    return widest;
}

}  // namespace

void FitColumnsToTheirTexts(QTreeView& view, int skipColumn, int clockColumn) {
    QHeaderView* header = view.header();
    // The widest clock a cell shows, in a failed row's bold, with the room a cell keeps around its text.
    QFont bold = view.font();
    bold.setBold(true);
    const int clock = QFontMetrics(bold).horizontalAdvance(QStringLiteral("88-88-2088  88:88")) +
                      2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
    for (int c = 0; c < header->count(); ++c) {
        if (c == skipColumn || header->isSectionHidden(c)) continue;
        const QModelIndex widest = WidestCell(view, c);
        int needed = std::max(header->sectionSizeHint(c), widest.isValid() ? view.sizeHintForIndex(widest).width() : 0);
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
