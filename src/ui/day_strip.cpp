/*
 * Shows a run of days ending today as small cells and turns mouse positions back into days. The
 * constructor does the sorting once: it puts each file name into the slot of its day and looks up
 * a fate for the slots left empty. Painting, clicks and tooltips then only read those slots, where
 * an empty string stands for a missing day. Drawing and hit testing both go through cellRect, so a
 * change of layout there moves both together.
 */
#include "ui/day_strip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "datafiles/delivery_history.h"
#include "ui/counts_window_texts.h"
#include "ui/delivery_texts.h"
#include "ui/display_text.h"

namespace tellaris {

namespace {

constexpr int Cell = 10;
constexpr int Step = 12;
const QColor OnFile(0x00, 0x72, 0xB2);  // Okabe-Ito blue

}  // namespace

// The texts are kept by reference and must outlive the widget; the record is used only in here, to
// find the fates.
DayStrip::DayStrip(const std::vector<std::string>& dayFiles, const LocalDateTime& today, const LastCalls* record,
                   const std::string& language, const CountsWindowTexts& texts, QWidget* parent)
    : QWidget(parent),
      texts_(texts),
      files_(StripDays),
      fates_(StripDays, MissingDayFate::Unknown),
      language_(language) {
    setObjectName(QStringLiteral("DayStrip"));
    using namespace std::chrono;
    const sys_days now{year_month_day{year{today.year}, month{static_cast<unsigned>(today.month)},
                                      day{static_cast<unsigned>(today.day)}}};
    // With 60 days first_ is 59 days before today, so today lands in cell 59.
    first_ = now - days{StripDays - 1};
    for (const std::string& name : dayFiles) {
        const auto date = DayOfDayFile(name);
        if (!date) continue;
        // A day before the strip gives a negative index and one after today gives 60 or more; both
        // are dropped. Of two names with the same day the later in the list stays.
        const auto i = (sys_days{*date} - first_).count();
        if (i >= 0 && i < StripDays) files_[static_cast<std::size_t>(i)] = name;
    }
    for (int i = 0; i < StripDays; ++i)
        if (files_[static_cast<std::size_t>(i)].empty())
            fates_[static_cast<std::size_t>(i)] = FateOfMissingDay(record, year_month_day{first_ + days{i}});
    captionWidth_ = fontMetrics().horizontalAdvance(QString::fromUtf8(texts_.lastDays).arg(StripDays)) + 8;
    setMouseTracking(true);
}

QSize DayStrip::sizeHint() const {
    return {captionWidth_ + StripDays * Step, std::max(Cell + 4, fontMetrics().height())};
}

QRect DayStrip::cellRect(int i) const { return {captionWidth_ + i * Step, (height() - Cell) / 2, Cell, Cell}; }

// Cells are 10 pixels wide, 12 apart. Grown by one pixel on either side they touch without
// overlapping, so there is no dead gap between two days. The result is -1 off the cells.
int DayStrip::cellAt(const QPoint& at) const {
    for (int i = 0; i < StripDays; ++i)
        if (cellRect(i).adjusted(-1, -2, 1, 2).contains(at)) return i;
    return -1;
}

std::string DayStrip::dayText(int i) const {
    return DayText(std::chrono::year_month_day{first_ + std::chrono::days{i}});
}

void DayStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawText(QRect(0, 0, captionWidth_, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromUtf8(texts_.lastDays).arg(StripDays));
    for (int i = 0; i < StripDays; ++i) {
        const bool present = !files_[static_cast<std::size_t>(i)].empty();
        p.setPen(QPen(present ? OnFile : palette().color(QPalette::Mid), 1));
        p.setBrush(present ? QBrush(OnFile) : Qt::NoBrush);
        // A one-pixel outline is drawn one pixel beyond the rectangle's size, so 9 by 9 fills the
        // 10 by 10 cell.
        const QRect cell = cellRect(i).adjusted(0, 0, -1, -1);
        p.drawRect(cell);
        if (present) continue;
        switch (fates_[static_cast<std::size_t>(i)]) {
            case MissingDayFate::StillInLogger:
                p.setBrush(OnFile);
                p.setPen(Qt::NoPen);
                // With the cell's left at 0, center() gives 4 while the outline runs from 0 to 9;
                // the added half puts the dot at 4.5.
                p.drawEllipse(cell.center() + QPointF(0.5, 0.5), 2.0, 2.0);
                break;
            case MissingDayFate::Lost: p.drawLine(cell.bottomLeft(), cell.topRight()); break;
            case MissingDayFate::Unknown: break;
        }
    }
}

void DayStrip::mousePressEvent(QMouseEvent* event) {
    const int i = cellAt(event->position().toPoint());
    if (i >= 0 && !files_[static_cast<std::size_t>(i)].empty()) emit dayClicked(files_[static_cast<std::size_t>(i)]);
}

bool DayStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = cellAt(help->pos());
        if (i < 0) {
            QToolTip::hideText();
        } else {
            const QString text =
                files_[static_cast<std::size_t>(i)].empty()
                    ? DisplayText(MissingDayText(dayText(i), fates_[static_cast<std::size_t>(i)], language_))
                    : QString::fromUtf8(texts_.onFile).arg(DisplayText(dayText(i)));
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    // The base class hands the other events to their handlers, painting and mouse presses among
    // them.
    return QWidget::event(event);
}

}  // namespace tellaris
