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

constexpr RowState LegendStates[] = {RowState::Waiting,     RowState::Running, RowState::Ok,
                                     RowState::CalledAgain, RowState::Failed,  RowState::Stopped};

constexpr int Gap = 16;

}  // namespace

RowStateLegend::RowStateLegend(const std::string& language, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RowStateLegend"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (RowState state : LegendStates) {
        auto* symbol = new QLabel(this);
        symbol->setPixmap(StateSymbol(state, StateSymbolSize));
        auto* name = new QLabel(DisplayText(RowStateName(state, language)), this);
        name->setObjectName(QStringLiteral("LegendName"));
        QFont font = name->font();
        font.setBold(LookOf(state).bold);
        name->setFont(font);
        layout->addWidget(symbol);
        layout->addWidget(name);
        layout->addSpacing(8);
    }
    adjustSize();
}

namespace {

// The widest summary a run of up to a thousand locations can show, so that the strip keeps its lines
// while the counts change.
int WidestSummary(const QFontMetrics& metrics, const std::string& language) {
    RunSummary s;
    s.called = s.waiting = s.running = s.ok = s.failed = s.stopped = 888;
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
    connect(&runs, &QtRunView::started, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::ended, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::sessionStateChanged, this, &RunStatusStrip::refresh);
    connect(&runs, &QtRunView::phaseBegan, this, &RunStatusStrip::refresh);
    retranslate();
}

void RunStatusStrip::retranslate() {
    const RunStateTexts& texts = RunStateTextsFor(ctx_.settings.LANGUAGE);
    problemsOnly_->setText(DisplayText(texts.problemsOnly));
    checkProblems_->setText(DisplayText(texts.checkProblems));
    delete legend_;
    legend_ = new RowStateLegend(ctx_.settings.LANGUAGE, this);
    legend_->show();
    refresh();
    arrange();
}

void RunStatusStrip::refresh() {
    const RunSummary summary = board_ && !ctx_.run.Running ? SummaryOf(ctx_, board_->status()) : SummaryOf(ctx_);
    const QString text = DisplayText(SummaryText(summary, ctx_.settings.LANGUAGE));
    if (summary_->text() != text) summary_->setText(text);
}

int RunStatusStrip::controlsWidth() const {
    return problemsOnly_->sizeHint().width() + Gap + checkProblems_->sizeHint().width() + Gap;
}

int RunStatusStrip::heightForWidth(int width) const {
    const int line =
        std::max({summary_->sizeHint().height(), legend_->sizeHint().height(), checkProblems_->sizeHint().height()});
    const bool oneLine = controlsWidth() + WidestSummary(summary_->fontMetrics(), ctx_.settings.LANGUAGE) + Gap +
                             legend_->sizeHint().width() <=
                         width;
    return oneLine ? line + 4 : 2 * line + 6;
}

void RunStatusStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void RunStatusStrip::arrange() {
    const QSize legend = legend_->sizeHint();
    const int line = std::max({summary_->sizeHint().height(), legend.height(), checkProblems_->sizeHint().height()});
    problemsOnly_->setGeometry(0, 2, problemsOnly_->sizeHint().width(), line);
    checkProblems_->setGeometry(problemsOnly_->sizeHint().width() + Gap, 2, checkProblems_->sizeHint().width(), line);
    const int left = controlsWidth();
    if (height() < 2 * line) {
        summary_->setGeometry(left, 2, std::max(0, width() - left - legend.width() - Gap), line);
        legend_->setGeometry(width() - legend.width(), 2, legend.width(), line);
    } else {
        summary_->setGeometry(left, 2, std::max(0, width() - left), line);
        legend_->setGeometry(0, line + 4, legend.width(), line);
    }
}

}  // namespace tellaris
