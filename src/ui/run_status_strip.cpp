/*
 * Fills and lays out the controls, run summary, state legend and fleet counts. The strip rebuilds
 * its texts from the program context whenever the run view signals a change, and takes the fleet's
 * counts, and the status used between runs, from the delivery board once one is followed.
 * Positions come from size hints: oneLine decides whether the legend shares the first line, and
 * heightForWidth and arrange both follow that decision, so their offsets must change together. The
 * legend wraps its own entries and is replaced when the language changes.
 */
#include "ui/run_status_strip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>
#include <QLabel>

#include "session/program.h"
#include "session/run_summary.h"
#include "status/run_figures.h"
#include "ui/delivery_board.h"
#include "ui/display_text.h"
#include "ui/qt_run_view.h"
#include "ui/row_state_look.h"
#include "ui/run_state_texts.h"

namespace tellaris {

namespace {

constexpr int Gap = 16;
constexpr int EntryGap = 12;

}  // namespace

// The entries and their labels are children, so Qt deletes them with the legend; entries_ only
// keeps their order. The names are fixed here, so another language needs a new legend.
RowStateLegend::RowStateLegend(Language language, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RowStateLegend"));
    for (BoardState state : BoardStates) {
        auto* entry = new QWidget(this);
        entry->setObjectName(QStringLiteral("LegendEntry"));
        auto* layout = new QHBoxLayout(entry);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* symbol = new QLabel(entry);
        symbol->setObjectName(QStringLiteral("LegendSymbol"));
        symbol->setPixmap(StateSymbol(state, StateSymbolSize));
        auto* name = new QLabel(DisplayText(BoardStateName(state, language)), entry);
        name->setObjectName(QStringLiteral("LegendName"));
        QFont font = name->font();
        font.setBold(LookOf(state).bold);
        name->setFont(font);
        layout->addWidget(symbol);
        layout->addWidget(name);
        entries_.push_back(entry);
    }
    resize(oneLineWidth(), lineHeight());
}

// An entry adds its width and a gap, and the last gap comes off again: 50 and 60 give 62 + 72 - 12
// = 122. Without entries the sum would be -12, hence the floor of 0.
int RowStateLegend::oneLineWidth() const {
    int width = 0;
    for (const QWidget* entry : entries_) width += entry->sizeHint().width() + EntryGap;
    return std::max(0, width - EntryGap);
}

int RowStateLegend::lineHeight() const {
    int line = 0;
    for (const QWidget* entry : entries_) line = std::max(line, entry->sizeHint().height());
    return line;
}

int RowStateLegend::heightForWidth(int width) const { return arrange(width, false); }

void RowStateLegend::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

int RowStateLegend::arrange(int width, bool place) const {
    const int line = lineHeight();
    int x = 0;
    int y = 0;
    for (QWidget* entry : entries_) {
        const int w = entry->sizeHint().width();
        // x > 0 keeps an entry wider than the whole width from leaving an empty line above it.
        // With width 100 and entries of 50, 60 and 20, the second would end at 122 and wraps; the
        // third ends at 92 beside it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += line + 2;
        }
        if (place) entry->setGeometry(x, y, w, line);
        x += w + EntryGap;
    }
    return y + line;
}

void RowStateLegend::arrange(int width) { arrange(width, true); }

namespace {

// The widest summary a run of up to a thousand locations can show, so that the strip keeps its lines
// while the counts change.
int WidestSummary(const QFontMetrics& metrics, Language language) {
    RunSummary s;
    s.called = s.waiting = s.running = s.ok = s.calledAgain = s.failed = s.stopped = 888;
    s.round = s.rounds = 8;
    int widest = metrics.horizontalAdvance(DisplayText(SummaryText(s, language)));
    s.mailing = true;
    return std::max(widest, metrics.horizontalAdvance(DisplayText(SummaryText(s, language))));
}

}  // namespace

RunStatusStrip::RunStatusStrip(const Program& ctx, const QtRunView& runs, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("RunStatusStrip"));
    problemsOnly_ = new QCheckBox(this);
    problemsOnly_->setObjectName(QStringLiteral("ProblemsOnly"));
    checkProblems_ = new QPushButton(this);
    checkProblems_->setObjectName(QStringLiteral("CmdCheckProblems"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("RunSummary"));
    fleet_ = new QLabel(this);
    fleet_->setObjectName(QStringLiteral("FleetSummary"));
    connect(&runs, &QtRunView::started, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::ended, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::sessionStateChanged, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::phaseBegan, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::locationsLoaded, this, &RunStatusStrip::refresh);
    // Has to come last: it sets texts on the widgets above and creates the legend, which the
    // layout methods dereference.
    retranslate();
}

void RunStatusStrip::retranslate() {
    const RunStateTexts& texts = RunStateTextsFor(LanguageOf(ctx_.settings.LANGUAGE));
    problemsOnly_->setText(DisplayText(texts.problemsOnly));
    checkProblems_->setText(DisplayText(texts.checkProblems));
    // On the first call legend_ is null and delete does nothing. The new legend needs show()
    // because a child added to a visible parent stays hidden.
    delete legend_;
    legend_ = new RowStateLegend(LanguageOf(ctx_.settings.LANGUAGE), this);
    legend_->show();
    refresh();
    arrange();
}

void RunStatusStrip::refresh() {
    const RunSummary summary = board_ && !ctx_.run.Running ? SummaryOf(ctx_, board_->status()) : SummaryOf(ctx_);
    const QString text = DisplayText(SummaryText(summary, LanguageOf(ctx_.settings.LANGUAGE)));
    if (summary_->text() != text) summary_->setText(text);
    const QString fleet =
        board_ ? DisplayText(FleetText(board_->fleet(), LanguageOf(ctx_.settings.LANGUAGE))) : QString();
    if (fleet_->text() != fleet) fleet_->setText(fleet);
}

int RunStatusStrip::controlsWidth() const {
    return problemsOnly_->sizeHint().width() + Gap + checkProblems_->sizeHint().width() + Gap;
}

int RunStatusStrip::lineHeight() const {
    return std::max({summary_->sizeHint().height(), legend_->lineHeight(), checkProblems_->sizeHint().height()});
}

// Measures the widest summary, not the present one, so that the legend does not jump between lines
// as the counts change.
bool RunStatusStrip::oneLine(int width) const {
    return controlsWidth() + WidestSummary(summary_->fontMetrics(), LanguageOf(ctx_.settings.LANGUAGE)) + Gap +
               legend_->oneLineWidth() <=
           width;
}

// Must agree with arrange. With a line of 20 the controls take 2 to 22 and the fleet 24 to 44, so
// 46 is enough; otherwise the legend starts at 46, and if it is 20 high the result is 46 + 2 + 20
// = 68.
int RunStatusStrip::heightForWidth(int width) const {
    const int lines = 2 * lineHeight() + 6;  // the controls and the run's summary, then the fleet
    return oneLine(width) ? lines : lines + 2 + legend_->heightForWidth(width);
}

void RunStatusStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void RunStatusStrip::arrange() {
    const int line = lineHeight();
    problemsOnly_->setGeometry(0, 2, problemsOnly_->sizeHint().width(), line);
    checkProblems_->setGeometry(problemsOnly_->sizeHint().width() + Gap, 2, checkProblems_->sizeHint().width(), line);
    const int left = controlsWidth();
    fleet_->setGeometry(0, line + 4, width(), line);
    if (oneLine(width())) {
        const int legend = legend_->oneLineWidth();
        summary_->setGeometry(left, 2, std::max(0, width() - left - legend - Gap), line);
        legend_->setGeometry(width() - legend, 2, legend, line);
    } else {
        summary_->setGeometry(left, 2, std::max(0, width() - left), line);
        legend_->setGeometry(0, 2 * line + 6, width(), legend_->heightForWidth(width()));
    }
}

}  // namespace tellaris
