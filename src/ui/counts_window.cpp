/*
 * Shows one location's day files as a line chart, a day at a time. The constructor lists the files
 * once and builds the widgets; after that the two buttons and the day strip all end in ShowDay,
 * which empties the chart, reads the file and goes on to ShowChart or ShowMessage. The file list
 * and the current index are the state they share. The functions at the end open such windows from
 * the location list, by its context menu or a double click.
 */
#include "ui/counts_window.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <set>

#include "session/program.h"
#include "datafiles/day_file_list.h"
#include "datafiles/delivery_history.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/read_day_file.h"
#include "status/delivery_texts.h"
#include "ui/counts_window_texts.h"
#include "ui/day_strip.h"
#include "ui/display_text.h"
#include "ui/frm_tellaris.h"

namespace tellaris {

namespace {

// Okabe-Ito colours, each with its own dash, so that the lines differ without colour too.
struct LineLook {
    QColor colour;
    Qt::PenStyle style;
};
const std::array<LineLook, 4> Looks = {{{QColor(0x00, 0x72, 0xB2), Qt::SolidLine},
                                        {QColor(0xD5, 0x5E, 0x00), Qt::DashLine},
                                        {QColor(0x00, 0x9E, 0x73), Qt::DashDotLine},
                                        {QColor(0xCC, 0x79, 0xA7), Qt::DotLine}}};

// About this many stamps stand along the time axis.
constexpr int AxisLabels = 12;

// The file's direction word in the window's language; a word it does not know as it stands.
QString DirectionText(const std::string& direction, const CountsWindowTexts& texts) {
    if (direction == "In") return QString::fromUtf8(texts.directionIn);
    if (direction == "Out") return QString::fromUtf8(texts.directionOut);
    if (direction == "Both") return QString::fromUtf8(texts.directionBoth);
    return DisplayText(direction);
}

QString ColumnLegend(const DayFileColumn& column, const CountsWindowTexts& texts) {
    QString text = column.name.empty() ? QString::fromUtf8(texts.column).arg(column.number) : DisplayText(column.name);
    // A column named Cars whose first direction is In gets the legend "Cars (In)" in English; a
    // column without a name goes by its number.
    if (!column.firstDirection.empty())
        text += QStringLiteral(" (%1)").arg(DirectionText(column.firstDirection, texts));
    return text;
}

// A head line's YY/MM/DD as the DD-MM-YYYY the rest of the program writes days in.
QString DayOfHeadLine(const std::string& date) {
    // The parts are taken by position, so the text must have two digits for each and one character
    // between: 24/03/15 gives "15-03-" and then the year RecordYear makes of 24.
    return DisplayText(date.substr(6, 2) + "-" + date.substr(3, 2) + "-" + RecordYear(std::stoi(date.substr(0, 2))));
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

CountsWindow::CountsWindow(const Program& ctx, int location, QWidget* parent)
    : QWidget(parent, Qt::Window),
      texts_(CountsTextsFor(LanguageOf(ctx.settings.LANGUAGE))),
      fileSystem_(*ctx.platform.files) {
    setObjectName(QStringLiteral("FrmCounts"));
    // The checked access throws for a row outside the table, before any child widget is made.
    const Location& loc = ctx.table.locations.at(static_cast<std::size_t>(location));
    setWindowTitle(Text(texts_.title).arg(DisplayText(loc.NAME), DisplayText(loc.LOCATIONCODE)));
    resize(900, 520);

    CmdEarlier = new QPushButton(Text(texts_.earlierDay), this);
    CmdEarlier->setObjectName(QStringLiteral("CmdEarlier"));
    CmdLater = new QPushButton(Text(texts_.laterDay), this);
    CmdLater->setObjectName(QStringLiteral("CmdLater"));
    CmdClose = new QPushButton(Text(texts_.close), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    lblDay = new QLabel(this);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    lblDay->setAlignment(Qt::AlignCenter);
    ChartCounts = new QChartView(new QChart, this);
    ChartCounts->setObjectName(QStringLiteral("ChartCounts"));
    ChartCounts->setRenderHint(QPainter::Antialiasing);
    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    lblTotals->setWordWrap(true);
    lblTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage->hide();
    folder_ = BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc);
    files_ = DayFilesInFolder(fileSystem_, folder_, loc.LOCATIONCODE);
    const LastCallsRead calls =
        ReadLastCalls(*ctx.platform.files, LastCallsPath(ctx.platform.program.programFolder, loc.LOCATIONCODE));
    // The strip gets a pointer into calls, which ends with this constructor, so it must take what
    // it needs from the record at once. Null tells it there is no record.
    StripDays = new DayStrip(fileSystem_, files_, ctx.platform.clock->now(), calls.record ? &*calls.record : nullptr,
                             LanguageOf(ctx.settings.LANGUAGE), texts_, this);

    auto* days = new QHBoxLayout;
    days->addWidget(CmdEarlier);
    days->addWidget(lblDay, 1);
    days->addWidget(CmdLater);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTotals, 1);
    bottom->addWidget(CmdClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(days);
    layout->addWidget(StripDays);
    // The chart, or in its place a message in the middle of the window.
    layout->addWidget(ChartCounts, 1);
    // Chart and message have the same stretch, and a hidden widget takes no room in a Qt layout,
    // so whichever is visible fills the middle.
    layout->addWidget(lblMessage, 1);
    layout->addLayout(bottom);

    connect(CmdEarlier, &QPushButton::clicked, this, &CountsWindow::CmdEarlierClick);
    connect(CmdLater, &QPushButton::clicked, this, &CountsWindow::CmdLaterClick);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

    connect(StripDays, &DayStrip::dayClicked, this, [this](const std::string& name) {
        // The strip reports a file name, not an index; a name that is not in the list changes
        // nothing.
        const auto at = std::find(files_.begin(), files_.end(), name);
        if (at != files_.end()) ShowDay(static_cast<int>(at - files_.begin()));
    });
    // ShowDay is not reached without files, so the buttons it would set are switched off here.
    if (files_.empty()) {
        CmdEarlier->setEnabled(false);
        CmdLater->setEnabled(false);
        // A folder that cannot be listed may well hold files: never "no files", nor a strip of days.
        StripDays->setVisible(files_.problem.empty());
        ShowMessage(files_.problem.empty()
                        ? Text(texts_.noDayFiles).arg(DisplayText(loc.LOCATIONCODE), DisplayText(folder_))
                        : DisplayText(FolderProblemText(files_.problem, LanguageOf(ctx.settings.LANGUAGE))));
        return;
    }
    // The newest day the row's tooltip names; the latest file when every day lies after today.
    const std::string newest = DeliveryHistoryOf(fileSystem_, files_, ctx.platform.clock->now()).newestFile;
    const auto at = std::find(files_.begin(), files_.end(), newest);
    // The list is not empty here, so size - 1 is a valid index. With 10 files and the newest at
    // index 7, "day 8" opens; if the name is not found, index 9 does.
    ShowDay(static_cast<int>(at == files_.end() ? files_.size() - 1 : at - files_.begin()));
}

QChart* CountsWindow::chart() const { return ChartCounts->chart(); }

void CountsWindow::keyPressEvent(QKeyEvent* event) {
    // The chart and the buttons leave Escape to the window, as a dialog takes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Neither button handler checks its bounds, as ShowDay ignores an index outside the list.
void CountsWindow::CmdEarlierClick() { ShowDay(index_ - 1); }

void CountsWindow::CmdLaterClick() { ShowDay(index_ + 1); }

void CountsWindow::ShowDay(int index) {
    if (index < 0 || index >= static_cast<int>(files_.size())) return;
    index_ = index;
    // With 3 files, index 0 leaves only Later enabled, index 1 both, and index 2 only Earlier.
    CmdEarlier->setEnabled(index_ > 0);
    CmdLater->setEnabled(index_ + 1 < static_cast<int>(files_.size()));
    const std::string& name = files_[static_cast<std::size_t>(index_)];
    lblDay->setText(QStringLiteral("%1   %2   %3")
                        .arg(DisplayText(DayOfFileName(name)), DisplayText(name),
                             Text(texts_.dayOf).arg(index_ + 1).arg(files_.size())));

    QChart* c = chart();
    // This deletes the series, but removeAxis hands the axis back to the caller, hence the delete
    // in the loop. Without both, each day would be drawn over the one before.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    // Title and totals are emptied before the read, so a file that cannot be read leaves no
    // figures of the previous day beside its message.
    c->setTitle(QString());
    lblTotals->clear();

    // Folder and name are joined as they stand, so folder_ has to end in its own separator.
    const DayFileRead read = ReadDayFile(fileSystem_, folder_ + name);
    if (!read.ok()) {
        ShowMessage(Text(texts_.cannotShow).arg(DisplayText(read.error.message())));
        return;
    }
    lblMessage->hide();
    ChartCounts->show();
    ShowChart(*read.file);
}

// Leaves the day label and the buttons alone, so the user can step on past a day that cannot be
// shown; ShowDay brings the chart back.
void CountsWindow::ShowMessage(const QString& text) {
    ChartCounts->hide();
    lblMessage->setText(text);
    lblMessage->show();
}

// Draws one line per column over a shared time axis. It needs a chart that ShowDay has emptied, at
// least one line in the file, and for each column a value in every line and a total.
void CountsWindow::ShowChart(const DayFile& file) {
    QChart* c = chart();
    c->setTitle(
        QStringLiteral("%1 %2 - %3").arg(DisplayText(file.name), DisplayText(file.place), DayOfHeadLine(file.date)));
    const int count = static_cast<int>(file.lines.size());

    // The stamps (or, without stamps, the interval numbers) of every few lines along the time axis.
    auto* time = new QCategoryAxis;
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Rounds up: 96 lines give 107 / 12 = 8, 24 lines give 2, and 12 or fewer give 1. The lower
    // bound of 1 keeps the remainder below from dividing by zero.
    const int step = std::max(1, (count + AxisLabels - 1) / AxisLabels);
    std::set<QString> used;
    for (int i = 1; i <= count; ++i) {
        if (i % step != 0 && i != 1) continue;
        const std::string& stamp = file.lines[static_cast<std::size_t>(i) - 1].stamp;
        QString label = stamp.empty() ? QString::number(i) : DisplayText(stamp);
        while (!used.insert(label).second) label += QLatin1Char(' ');  // an axis takes each label once
        // The label sits on the category's end value, here the line number, so a stamp stands
        // right under its own point.
        time->append(label, i);
    }
    // A single line would give a range from 1 to 1, without width; this makes it 1 to 2.
    time->setRange(1, std::max(count, 2));
    time->setTitleText(Text(file.lines.front().stamp.empty() ? texts_.interval : texts_.intervalEnd));

    auto* counts = new QValueAxis;
    counts->setLabelFormat(QStringLiteral("%.0f"));
    counts->setTitleText(Text(texts_.count));
    c->addAxis(time, Qt::AlignBottom);
    c->addAxis(counts, Qt::AlignLeft);

    // Starting from 0 and 1 keeps zero on the axis and leaves the range some height when all
    // counts are 0.
    double lowest = 0;
    double highest = 1;
    QStringList totals;
    for (std::size_t k = 0; k < file.columns.size(); ++k) {
        auto* series = new QLineSeries;
        series->setName(ColumnLegend(file.columns[k], texts_));
        // The looks repeat after four columns, so the fifth is drawn like the first.
        QPen pen(Looks[k % Looks.size()].colour, 2, Looks[k % Looks.size()].style);
        series->setPen(pen);
        for (int i = 1; i <= count; ++i) {
            const double value = static_cast<double>(file.lines[static_cast<std::size_t>(i) - 1].values[k]);
            series->append(i, value);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // A series can be attached only to axes of the chart it is already in, so it is added
        // first; the chart then owns it.
        c->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(counts);
        // The total is the one the day file carries, not a sum of the points drawn.
        totals << QStringLiteral("%1: %2").arg(series->name()).arg(file.totals[k]);
    }
    counts->setRange(lowest, highest);
    // Widens the range just set to round tick values, so it has to follow setRange.
    counts->applyNiceNumbers();
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignBottom);
    lblTotals->setText(file.columns.empty()
                           ? Text(texts_.noColumns)
                           : Text(texts_.totals) + QStringLiteral("   ") + totals.join(QStringLiteral("   ")));
}

// The window deletes itself when closed, so the returned pointer holds only until then; a parent
// that goes first takes the window with it.
CountsWindow* OpenCountsWindow(const Program& ctx, int location, QWidget* parent) {
    auto* window = new CountsWindow(ctx, location, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void AddCountsWindowOpeners(FrmTellaris& window, const Program& ctx) {
    QTreeView* view = window.LsvLokatie;
    // Keeps references to window and ctx, so ctx must live as long as the list can be clicked.
    const auto open = [&window, &ctx](const QModelIndex& index) {
        // Book rows count from 1, which leaves 0 free to mean that no location was hit.
        const int location = index.isValid() ? window.LocationAtViewRow(index.row()) : 0;
        if (location > 0) OpenCountsWindow(ctx, location, &window);
    };
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QTreeView::customContextMenuRequested, &window, [view, open, &ctx](const QPoint& at) {
        const QModelIndex index = view->indexAt(at);
        if (!index.isValid()) return;
        // The menu pops up and returns at once: a run in progress is never held up by it.
        auto* menu = new QMenu(view);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* counts = menu->addAction(Text(CountsTextsFor(LanguageOf(ctx.settings.LANGUAGE)).menuItem));
        counts->setObjectName(QStringLiteral("ActCounts"));
        // The list may change while the menu is open. A persistent index follows its row and turns
        // invalid when the row is removed, and open then does nothing.
        const QPersistentModelIndex row(index);
        QObject::connect(counts, &QAction::triggered, view, [open, row] { open(row); });
        // A tree view reports the click in its viewport's coordinates, so the viewport maps it;
        // the view itself would be off by its header.
        menu->popup(view->viewport()->mapToGlobal(at));
    });
    QObject::connect(view, &QTreeView::doubleClicked, &window, open);
}

}  // namespace tellaris
