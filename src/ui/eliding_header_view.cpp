/*
 * Shortens header captions to the room their section has and offers the full caption as a tooltip.
 * The shortening sits in initStyleOptionForIndex, which shownText calls as well; toolTipFor
 * compares that result with the model's caption, so the tooltip follows the present width without
 * any stored state.
 */
#include "ui/eliding_header_view.h"

#include <QHelpEvent>
#include <algorithm>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace tellaris {

ElidingHeaderView::ElidingHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

QString ElidingHeaderView::captionOf(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

QString ElidingHeaderView::shownText(int logicalIndex) const {
    QStyleOptionHeader option;
    // The general options come first, as the step for the section measures with their font.
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    return option.text;
}

QString ElidingHeaderView::toolTipFor(int logicalIndex) const {
    const QString caption = captionOf(logicalIndex);
    return shownText(logicalIndex) == caption ? QString() : caption;
}

void ElidingHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The room the style leaves for the text: the section less its margins and the sort arrow.
    QStyleOptionHeader measure = *option;
    // Only the width of the label's room is used, so the rectangle can start at 0, 0 wherever the
    // section really is.
    measure.rect = orientation() == Qt::Horizontal ? QRect(0, 0, sectionSize(logicalIndex), height())
                                                   : QRect(0, 0, width(), sectionSize(logicalIndex));
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &measure, this).width();
    // In a very narrow section the margins can exceed the width; the room then counts as 0 instead
    // of negative.
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, std::max(room, 0));
}

bool ElidingHeaderView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        // A tooltip of the model's own goes first.
        if (section >= 0 && model() && model()->headerData(section, orientation(), Qt::ToolTipRole).isValid()) {
            return QHeaderView::viewportEvent(event);
        }
        const QString caption = section < 0 ? QString() : toolTipFor(section);
        if (!caption.isEmpty()) {
            QToolTip::showText(help->globalPos(), caption, this);
        } else {
            // Takes away a tooltip still open from a neighbouring section.
            QToolTip::hideText();
        }
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

}  // namespace tellaris
