/*
 * Draws the strip of the last days and answers the mouse on it. The constructor does the slow work
 * once: it sorts the file names into cells by date, settles the fate of each empty cell and looks
 * into the files for part days. Painting, tooltips and clicks then only read those vectors, all
 * indexed by the same cell number, and kindOf turns them into the one kind that is drawn and
 * worded. Cells and key samples get their places from cellRect and keyCellRect, so what is painted
 * and what is hit cannot drift apart.
 */
#include "ui/day_strip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "core/calendar_day.h"
#include "core/text.h"
#include "datafiles/delivery_history.h"
#include "ui/counts_window_texts.h"
#include "status/delivery_texts.h"
#include "ui/display_text.h"

namespace tellaris {

namespace {

// The side of a cell in pixels. Step is the distance from one left edge to the next, so 12 - 10
// leaves a gap of 2, in which the month lines run.
constexpr int Cell = 10;
constexpr int Step = 12;
constexpr int KeyGap = 14;              // between one entry of the key and the next
const QColor OnFile(0x00, 0x72, 0xB2);  // Okabe-Ito blue

}  // namespace

// Keeps a reference to texts, which must outlive the strip. dayFiles and record are used only in
// here, so files that arrive later show only in a new strip.
DayStrip::DayStrip(FileSystem& fileSystem, const DayFileNames& dayFiles, const LocalDateTime& today,
                   const LastCalls* record, Language language, const CountsWindowTexts& texts, QWidget* parent)
    : QWidget(parent),
      texts_(texts),
      files_(StripDays),
      fates_(StripDays, MissingDayFate::Unknown),
      parts_(StripDays),
      language_(language) {
    setObjectName(QStringLiteral("DayStrip"));
    using namespace std::chrono;
    // Today takes the last cell: with 60 days the first cell is today - 59.
    first_ = sys_days{CalendarDayOf(today)} - days{StripDays - 1};
    std::optional<sys_days> firstFile;
    // Names without a date are passed over. The earliest date counts even when it lies before the
    // strip, but only days from first_ up to today get a cell. If two names give the same day, the
    // later one in the list stays.
    for (const std::string& name : dayFiles) {
        const auto date = DayOfDayFile(name);
        if (!date) continue;
        firstFile = std::min(firstFile.value_or(sys_days{*date}), sys_days{*date});
        const auto i = (sys_days{*date} - first_).count();
        if (i >= 0 && i < StripDays) files_[static_cast<std::size_t>(i)] = name;
    }
    // The number of leading cells before the first file. A first file 10 days after first_ gives
    // 10, so cells 0 to 9 become dashes; one older than the strip gives 0. Without any dated file
    // it is StripDays and the whole strip is dashes.
    beforeFirst_ =
        firstFile ? static_cast<int>(std::clamp<long>((*firstFile - first_).count(), 0, StripDays)) : StripDays;
    // Each cell gets either a fate or a look into its file, never both. A fate is also stored for
    // the days before the first file, but kindOf tests for those first.
    for (int i = 0; i < StripDays; ++i) {
        const std::string& name = files_[static_cast<std::size_t>(i)];
        if (name.empty())
            fates_[static_cast<std::size_t>(i)] = FateOfMissingDay(record, dayOf(i));
        else if (i < StripDays - 1)  // today's file holds the day so far, as the history counts it
            parts_[static_cast<std::size_t>(i)] = PartDayOfFile(fileSystem, dayFiles.folder + name);
    }
    // The caption's width plus 8 pixels of air is the left edge of both the cells and the key.
    captionWidth_ = fontMetrics().horizontalAdvance(QString::fromUtf8(texts_.lastDays).arg(StripDays)) + 8;
    int x = captionWidth_;
    // Lays the key out from left to right: sample, 4 pixels, word, gap. paintEvent starts a word
    // at the same distance from its sample, so the two have to change together.
    for (std::size_t k = 0; k < StripDayKinds.size(); ++k) {
        keyX_[k] = x;
        x += Cell + 4 + fontMetrics().horizontalAdvance(keyText(StripDayKinds[k])) + KeyGap;
    }
    // The last entry has no neighbour, so its gap is taken off again.
    keyWidth_ = x - KeyGap;
    setMouseTracking(true);
}

// At least the cell with 2 pixels above and below, or the text's height if that is more.
int DayStrip::rowHeight() const { return std::max(Cell + 4, fontMetrics().height()); }

// The height is the row of cells, the line of month and Monday labels, 4 pixels and the row of the
// key: with a text height of 16 that is 2 * 16 + 16 + 4 = 52.
QSize DayStrip::sizeHint() const {
    return {std::max(captionWidth_ + StripDays * Step, keyWidth_), 2 * rowHeight() + fontMetrics().height() + 4};
}

QRect DayStrip::cellRect(int i) const { return {captionWidth_ + i * Step, (rowHeight() - Cell) / 2, Cell, Cell}; }

// kind must be listed in StripDayKinds, as its position there is the index into keyX_; a kind that
// is not listed would index past the end.
QRect DayStrip::keyCellRect(StripDay kind) const {
    const auto k =
        static_cast<std::size_t>(std::find(StripDayKinds.begin(), StripDayKinds.end(), kind) - StripDayKinds.begin());
    return {keyX_[k], rowHeight() + fontMetrics().height() + 4 + (rowHeight() - Cell) / 2, Cell, Cell};
}

QString DayStrip::keyText(StripDay kind) const {
    switch (kind) {
        case StripDay::OnFile: return QString::fromUtf8(texts_.onFile);
        case StripDay::PartDay: return QString::fromUtf8(texts_.partDay);
        case StripDay::Missing: return QString::fromUtf8(texts_.missing);
        case StripDay::StillInLogger: return QString::fromUtf8(texts_.stillInLogger);
        case StripDay::Lost: return QString::fromUtf8(texts_.lost);
        case StripDay::BeforeFirstFile: return QString::fromUtf8(texts_.beforeFirstFile);
    }
    return {};
}

// A file on disk decides before anything else, then the days before the first file, and only then
// the fate. An Unknown fate is shown as plainly missing. i must be a cell number, as nothing
// checks it here.
StripDay DayStrip::kindOf(int i) const {
    const auto at = static_cast<std::size_t>(i);
    if (!files_[at].empty()) return parts_[at] ? StripDay::PartDay : StripDay::OnFile;
    if (i < beforeFirst_) return StripDay::BeforeFirstFile;
    switch (fates_[at]) {
        case MissingDayFate::StillInLogger: return StripDay::StillInLogger;
        case MissingDayFate::Lost: return StripDay::Lost;
        case MissingDayFate::Unknown: break;
    }
    return StripDay::Missing;
}

// Returns the cell under a point, or -1. A cell's area is widened by 1 pixel left and right, so 10
// + 2 equals Step: neighbours touch without overlapping, and the pointer finds no hole between two
// days. Above and below it gains 2 pixels.
int DayStrip::cellAt(const QPoint& at) const {
    for (int i = 0; i < StripDays; ++i)
        if (cellRect(i).adjusted(-1, -2, 1, 2).contains(at)) return i;
    return -1;
}

std::chrono::year_month_day DayStrip::dayOf(int i) const {
    return std::chrono::year_month_day{first_ + std::chrono::days{i}};
}

QString DayStrip::dayTip(int i) const {
    const QString day = DisplayText(DayText(dayOf(i)));
    const QString is = QString::fromUtf8(texts_.dayIs);
    const StripDay kind = kindOf(i);
    switch (kind) {
        case StripDay::OnFile:
        case StripDay::BeforeFirstFile: return is.arg(day, keyText(kind));
        case StripDay::PartDay: {
            // parts_ holds a value here, because kindOf answers PartDay only for a cell that has
            // one.
            const DaySpan& span = *parts_[static_cast<std::size_t>(i)];
            return is.arg(day,
                          keyText(kind) + QStringLiteral(" %1-%2").arg(DisplayText(span.from), DisplayText(span.to)));
        }
        case StripDay::Missing:
        case StripDay::StillInLogger:
        case StripDay::Lost: break;
    }
    // The three missing kinds share this way out, as MissingDayText takes the fate itself and does
    // the wording.
    return DisplayText(MissingDayText(DayText(dayOf(i)), fates_[static_cast<std::size_t>(i)], language_));
}

// The painter keeps its pen and brush from one cell to the next, so a case sets whichever of them
// it draws with.
void DayStrip::paintCell(QPainter& p, const QRect& area, StripDay kind) const {
    // drawRect with a pen of 1 pixel covers one pixel more than the rectangle's width and height,
    // so 9 by 9 fills the 10 by 10 area exactly.
    const QRect cell = area.adjusted(0, 0, -1, -1);
    const QColor frame = palette().color(QPalette::Mid);
    switch (kind) {
        case StripDay::OnFile:
            p.setPen(QPen(OnFile, 1));
            p.setBrush(OnFile);
            p.drawRect(cell);
            break;
        case StripDay::PartDay:
            p.setPen(QPen(OnFile, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            // Fills the lower half, 5 of the 10 pixels. Cell - Cell / 2 would still reach the
            // bottom if Cell were odd.
            p.fillRect(QRect(area.left(), area.top() + Cell / 2, Cell, Cell - Cell / 2), OnFile);
            break;
        case StripDay::Missing:
        case StripDay::StillInLogger:
        case StripDay::Lost:
            p.setPen(QPen(frame, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            if (kind == StripDay::StillInLogger) {
                p.setBrush(OnFile);
                p.setPen(Qt::NoPen);
                // QRect::center() is in whole pixels, 4 from the left in a rectangle 9 wide; the
                // half pixel moves the dot to 4.5, the middle of the frame.
                p.drawEllipse(cell.center() + QPointF(0.5, 0.5), 2.0, 2.0);
            } else if (kind == StripDay::Lost) {
                p.drawLine(cell.bottomLeft(), cell.topRight());
            }
            break;
        case StripDay::BeforeFirstFile:
            p.setPen(QPen(frame, 1));
            p.drawLine(QPoint(cell.left() + 2, cell.center().y()), QPoint(cell.right() - 2, cell.center().y()));
            break;
    }
}

void DayStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int row = rowHeight();
    const int markTop = row;
    const int textHeight = fontMetrics().height();
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, 0, captionWidth_, row), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromUtf8(texts_.lastDays).arg(StripDays));

    // The firsts of the months with their "MM-YYYY", then the Mondays with their day where there is room.
    std::vector<QRect> taken;
    const QPen markPen(palette().color(QPalette::WindowText), 1);
    // Months go first, so that their labels claim their room and a Monday whose label would touch
    // one is left out, tick included. Monday labels need no check among themselves, being 7 * 12 =
    // 84 pixels apart.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < StripDays; ++i) {
            const std::chrono::year_month_day day = dayOf(i);
            const bool monthStart = day.day() == std::chrono::day{1};
            const bool monday = std::chrono::weekday{first_ + std::chrono::days{i}} == std::chrono::Monday;
            // One pixel left of the cell, inside the gap, so the line does not run through a day.
            const int x = cellRect(i).left() - 1;
            p.setPen(markPen);
            if (pass == 0 && monthStart) {
                p.drawLine(x, 0, x, markTop + textHeight);
                const QString label =
                    QString::fromStdString(TwoDigits(MonthOf(day)) + "-" + std::to_string(YearOf(day)));
                const QRect at(x + 2, markTop, fontMetrics().horizontalAdvance(label) + 2, textHeight);
                p.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, label);
                taken.push_back(at.adjusted(-2, 0, 2, 0));
            } else if (pass == 1 && monday && !monthStart) {
                const QString label = QString::fromStdString(TwoDigits(DayOf(day)));
                const QRect at(x - 1, markTop, fontMetrics().horizontalAdvance(label) + 4, textHeight);
                if (std::any_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(at); })) continue;
                p.drawLine(x, markTop, x, markTop + 3);
                p.drawText(at.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
            }
        }
    }
    for (int i = 0; i < StripDays; ++i) paintCell(p, cellRect(i), kindOf(i));

    for (StripDay kind : StripDayKinds) {
        const QRect sample = keyCellRect(kind);
        paintCell(p, sample, kind);
        // paintCell has left its own pen behind, so the text colour is set again for each word.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(sample.right() + 5, sample.center().y() - row / 2, width(), row),
                   Qt::AlignLeft | Qt::AlignVCenter, keyText(kind));
    }
}

// The test for -1 must come before the index. A day without a file has no name to send, so a click
// on it does nothing.
void DayStrip::mousePressEvent(QMouseEvent* event) {
    const int i = cellAt(event->position().toPoint());
    if (i >= 0 && !files_[static_cast<std::size_t>(i)].empty()) emit dayClicked(files_[static_cast<std::size_t>(i)]);
}

bool DayStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = cellAt(help->pos());
        // Between or beside the cells the old tip is taken away, or it would go on naming a day
        // the pointer has left.
        if (i < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), dayTip(i), this);
        return true;
    }
    // The base class must get the other events, since it is what calls paintEvent and
    // mousePressEvent.
    return QWidget::event(event);
}

}  // namespace tellaris
