#include "ui/frm_tellaris.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <iostream>

#include "session/program.h"
#include "session/run_loop.h"
#include "startup/startup.h"
#include "startup/window_title.h"
#include "ui/counts_window.h"
#include "ui/delivery_tooltip.h"
#include "ui/display_text.h"
#include "ui/eliding_header_view.h"
#include "ui/frm_log.h"
#include "ui/list_column_fit.h"
#include "ui/location_list_model.h"
#include "ui/location_sort_proxy.h"
#include "ui/main_window_layout.h"
#include "ui/row_state_view.h"
#include "ui/run_status_strip.h"
#include "ui/twips.h"
#include "ui/window_texts.h"

namespace tellaris {

namespace {

constexpr int ColumnWidths[ColumnCount] = {3500, 1500, 900, 800, 1000, 1500, 1000, 900, 800, 800, 800, 1000, 1000, 0};

// The header section of a list column.
int Section(Column column) { return ColumnNumber(column) - 1; }

QPushButton* MakeButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

FrmTellaris::FrmTellaris(Program& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("FrmTellaris"));
    // The column widths were made for the design font, MS Sans Serif 8.25; Arial (or a font with its
    // metrics) is the near one found on every system.
    QFont designFont(QStringLiteral("Arial"));
    designFont.setStyleHint(QFont::SansSerif);
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    const TwipScale tw(*this);
    setMinimumSize(tw.size(MinimumClientWidth, MinimumClientHeight));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    model_ = new LocationListModel(ctx_.list, this);
    proxy_ = new LocationSortProxy(this);
    proxy_->setSourceModel(model_);
    // Texts that change during a run do not move the rows; the order changes on a header click only.
    proxy_->setDynamicSortFilter(false);

    LsvLokatie = new QTreeView(Frame1);
    LsvLokatie->setObjectName(QStringLiteral("LsvLokatie"));
    LsvLokatie->setHeader(new ElidingHeaderView(Qt::Horizontal, LsvLokatie));
    LsvLokatie->setModel(proxy_);
    LsvLokatie->setRootIsDecorated(false);
    LsvLokatie->setItemsExpandable(false);
    LsvLokatie->setUniformRowHeights(true);
    LsvLokatie->setAllColumnsShowFocus(true);
    LsvLokatie->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A long name keeps the [CODE] at its end in sight.
    LsvLokatie->setTextElideMode(Qt::ElideMiddle);
    LsvLokatie->setSortingEnabled(false);
    QHeaderView* header = LsvLokatie->header();
    header->setSectionsMovable(true);  // as the tree view's own header lets them
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setMinimumSectionSize(0);
    for (int c = 1; c <= ColumnCount; ++c) header->resizeSection(c - 1, tw.px(ColumnWidths[c - 1]));
    header->setSectionHidden(Section(Column::Stap), true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { LsvLokatieColumnClick(section + 1); });

    CmdSelectAll = MakeButton("CmdSelectAll", this);
    CmdSelectNone = MakeButton("CmdSelectNone", this);
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTime = new QLineEdit(this);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    txtTime->setReadOnly(true);
    QPalette yellow = txtTime->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    txtTime->setPalette(yellow);
    CmdLog = MakeButton("CmdLog", this);
    CmdStart = MakeButton("CmdStart", this);
    QFont bold = designFont;
    bold.setBold(true);
    CmdStart->setFont(bold);
    CmdClose = MakeButton("CmdClose", this);

    const MainWindowTexts& texts = DesignTexts();
    setWindowTitle(DisplayText(texts.title));
    CmdSelectAll->setText(DisplayText(texts.selectAll));
    CmdSelectNone->setText(DisplayText(texts.selectNone));
    CmdLog->setText(DisplayText(texts.reviewLog));
    CmdClose->setText(DisplayText(texts.close));
    lblTime->setText(DisplayText(texts.totalTime));

    runView_ = std::make_unique<QtRunView>(*CmdStart, *CmdLog, *txtTime);
    runView_->setStartButton(texts.start, false);
    showRuns_.emplace(ctx_.platform.runView, *runView_);

    connect(CmdSelectAll, &QPushButton::clicked, this, &FrmTellaris::CmdSelectAllClick);
    connect(CmdSelectNone, &QPushButton::clicked, this, &FrmTellaris::CmdSelectNoneClick);
    connect(CmdStart, &QPushButton::clicked, this, &FrmTellaris::CmdStartClick);
    connect(CmdLog, &QPushButton::clicked, this, &FrmTellaris::CmdLogClick);
    connect(CmdClose, &QPushButton::clicked, this, &FrmTellaris::CmdCloseClick);

    AddCountsWindowOpeners(*this, ctx_);
    runStatus_ = ShowRowStates(*this, ctx_, *runView_, *proxy_);
    ShowDeliveryHistory(ctx_, *proxy_);

    resize(tw.size(NormalClientWidth, NormalClientHeight));
    ApplyLayout();
}

FrmTellaris::~FrmTellaris() = default;

void FrmTellaris::Load() {
    const TwipScale tw(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect normal(QPoint(), tw.size(NormalClientWidth, NormalClientHeight));
        normal.moveCenter(screen->availableGeometry().center());
        setGeometry(normal);
    }
    SetScherm();
    // A book that is no location book leaves the list empty and the title as SetScherm set it.
    bool loaded = false;
    model_->fillAtOnce([&] { loaded = LoadLocations(ctx_); });
    if (loaded) setWindowTitle(DisplayText(WindowTitle(ctx_)));
    runView_->listFilled();
    // Every column but the state column after the list's, which takes the room left.
    FitColumnsToTheirTexts(*LsvLokatie, ColumnCount, Section(Column::DateTime));
    // Also with the A switch the response column stays until the run, which ends the program.
    if (!ctx_.settings.SwitchA && !ctx_.settings.SwitchS)
        LsvLokatie->header()->setSectionHidden(Section(Column::Response), true);
}

void FrmTellaris::SetScherm() {
    // The window's own texts know French as well; the strip's height may change with them.
    runStatus_->retranslate();
    ApplyLayout();
    const MainWindowTexts* texts = TranslatedTexts(LanguageOf(ctx_.settings.LANGUAGE));
    if (!texts) return;
    setWindowTitle(DisplayText(texts->title));
    CmdSelectAll->setText(DisplayText(texts->selectAll));
    CmdSelectNone->setText(DisplayText(texts->selectNone));
    CmdLog->setText(DisplayText(texts->reviewLog));
    CmdStart->setText(DisplayText(texts->start));
    CmdClose->setText(DisplayText(texts->close));
    lblTime->setText(DisplayText(texts->totalTime));
    // The translated captions are those of columns 1 ("Name") to 12 ("Total OK").
    for (int c = ColumnNumber(Column::Name); c <= ColumnNumber(Column::TotalOK); ++c)
        model_->setCaption(ColumnAt(c), DisplayText(texts->columns[c - 1]));
}

void FrmTellaris::CmdSelectAllClick() {
    for (int k = 1; k <= ctx_.list.rowCount(); ++k) ctx_.list.setChecked(k, true);
}

void FrmTellaris::CmdSelectNoneClick() {
    for (int k = 1; k <= ctx_.list.rowCount(); ++k) ctx_.list.setChecked(k, false);
}

void FrmTellaris::CmdStartClick() {
    // A Stop press arrives here too, from inside the run the first press started.
    if (ctx_.run.Running) {
        PressStartStop(ctx_);
        return;
    }
    // The folder is held only while a run works on it, so that a window left open keeps no timed run off.
    if (const auto inUse = HoldProgramFolder(ctx_.platform)) {
        std::cerr << *inUse << std::endl;
        if (!ctx_.settings.SwitchA) ctx_.platform.messages->show(*inUse);
        return;
    }
    PressStartStop(ctx_);  // returns when the run has ended, after its mails and its last log line
    ReleaseProgramFolder(ctx_.platform);
    if (closeWhenRunEnds_) close();
}

void FrmTellaris::CmdLogClick() {
    FrmLog log(ctx_, this);
    log.exec();
}

void FrmTellaris::CmdCloseClick() { close(); }

void FrmTellaris::LsvLokatieColumnClick(int column) {
    try {
        if (column < 1 || column > static_cast<int>(SortAscending.size())) return;
        Qt::SortOrder order;
        if (SortAscending[column - 1]) {
            SortAscending[column - 1] = false;
            order = Qt::DescendingOrder;
        } else {
            SortAscending[column - 1] = true;
            order = Qt::AscendingOrder;
        }
        proxy_->sort(column - 1, order);
        LsvLokatie->header()->setSortIndicatorShown(true);
        LsvLokatie->header()->setSortIndicator(column - 1, order);
    } catch (...) {
        // Sorting errors are cleared without a message.
    }
}

int FrmTellaris::LocationAtViewRow(int row) const {
    const QModelIndex source = proxy_->mapToSource(proxy_->index(row, 0));
    return source.isValid() ? source.row() + 1 : 0;
}

void FrmTellaris::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isMinimized()) ApplyLayout();
}

void FrmTellaris::closeEvent(QCloseEvent* event) {
    if (!ctx_.run.Running) {
        event->accept();
        return;
    }
    // The run is inside the Start handler further down this stack: let it end, with its log closed,
    // and close the window when it has returned.
    event->ignore();
    if (closeWhenRunEnds_) return;
    closeWhenRunEnds_ = true;
    StopRun(ctx_, RunStop::ForGood);
}

void FrmTellaris::ApplyLayout() {
    const TwipScale tw(*this);
    const MainWindowLayout l =
        LayoutForOuterSize(tw.twips(width()) + DesignFrameWidth, tw.twips(height()) + DesignFrameHeight);
    auto place = [&tw](QWidget* w, const QRect& r) {
        w->setGeometry(tw.rect(r.left(), r.top(), r.width(), r.height()));
    };
    place(Frame1, l.frame);
    place(LsvLokatie, l.list);
    if (runStatus_) {
        // The strip takes the foot of the list's place, so that it is always in sight.
        const QRect list = LsvLokatie->geometry();
        const int strip = std::min(runStatus_->heightForWidth(list.width()), list.height());
        LsvLokatie->setGeometry(list.adjusted(0, 0, 0, -strip));
        runStatus_->setGeometry(list.left(), list.bottom() + 1 - strip, list.width(), strip);
    }
    place(CmdSelectAll, l.selectAll);
    place(CmdSelectNone, l.selectNone);
    place(lblTime, l.timeLabel);
    place(txtTime, l.timeBox);
    place(CmdLog, l.reviewLog);
    place(CmdStart, l.start);
    place(CmdClose, l.close);
}

}  // namespace tellaris
