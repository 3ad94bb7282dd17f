#include "ui/row_state_view.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTreeView>
#include <cmath>

#include "session/program.h"
#include "session/run_summary.h"
#include "ui/display_text.h"
#include "ui/frm_tellaris.h"
#include "ui/run_state_texts.h"
#include "ui/twips.h"

namespace tellaris {

namespace {

constexpr RowState LegendStates[] = {RowState::Waiting,     RowState::Running, RowState::Ok,
                                     RowState::CalledAgain, RowState::Failed,  RowState::Stopped};

constexpr int SymbolSize = 14;
constexpr int Gap = 16;

// The hue mixed with white: share is the hue's part.
QColor Soft(const QColor& hue, double share) {
    const auto mix = [share](int c) { return static_cast<int>(std::lround(255 - (255 - c) * share)); };
    return QColor(mix(hue.red()), mix(hue.green()), mix(hue.blue()));
}

}  // namespace

RowStateLook LookOf(RowState state) {
    const QColor black(0, 0, 0);
    // Waiting rows are the many ones at the start of a run: the lightest fill; failed the strongest.
    const auto look = [&black](QColor hue, double share, bool bold) {
        return RowStateLook{hue, Soft(hue, share), black, bold};
    };
    switch (state) {
        case RowState::None: return {};
        case RowState::Waiting: return look(QColor(0x56, 0xB4, 0xE9), 0.15, false);      // sky blue
        case RowState::Running: return look(QColor(0xF0, 0xE4, 0x42), 0.45, false);      // yellow
        case RowState::Ok: return look(QColor(0x00, 0x9E, 0x73), 0.25, false);           // bluish green
        case RowState::CalledAgain: return look(QColor(0xE6, 0x9F, 0x00), 0.35, false);  // orange
        case RowState::Failed: return look(QColor(0xD5, 0x5E, 0x00), 0.40, true);        // vermillion
        case RowState::Stopped: return look(QColor(0xCC, 0x79, 0xA7), 0.35, false);      // reddish purple
    }
    return {};
}

QPixmap StateSymbol(RowState state, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    const RowStateLook look = LookOf(state);
    if (!look.hue.isValid()) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QPen(look.text, 1));
    p.setBrush(look.hue);
    p.drawRoundedRect(box, size / 5.0, size / 5.0);
    const double s = size;
    QPen line(look.text, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (state) {
        case RowState::Waiting: p.drawEllipse(QPointF(s / 2, s / 2), s * 0.25, s * 0.25); break;
        case RowState::Running: {
            QPainterPath triangle;
            triangle.moveTo(s * 0.33, s * 0.25);
            triangle.lineTo(s * 0.75, s * 0.5);
            triangle.lineTo(s * 0.33, s * 0.75);
            triangle.closeSubpath();
            p.fillPath(triangle, look.text);
            break;
        }
        case RowState::Ok: {
            QPainterPath tick;
            tick.moveTo(s * 0.25, s * 0.52);
            tick.lineTo(s * 0.43, s * 0.7);
            tick.lineTo(s * 0.75, s * 0.3);
            p.drawPath(tick);
            break;
        }
        case RowState::CalledAgain: {
            const QRectF ring(s * 0.27, s * 0.27, s * 0.46, s * 0.46);
            p.drawArc(ring, 90 * 16, 270 * 16);
            QPainterPath head;
            head.moveTo(s * 0.5, s * 0.13);
            head.lineTo(s * 0.68, s * 0.27);
            head.lineTo(s * 0.5, s * 0.41);
            head.closeSubpath();
            p.fillPath(head, look.text);
            break;
        }
        case RowState::Failed:
            p.drawLine(QPointF(s * 0.3, s * 0.3), QPointF(s * 0.7, s * 0.7));
            p.drawLine(QPointF(s * 0.7, s * 0.3), QPointF(s * 0.3, s * 0.7));
            break;
        case RowState::Stopped: p.fillRect(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36), look.text); break;
        case RowState::None: break;
    }
    return pixmap;
}

RowStateModel::RowStateModel(const Program& ctx, QObject* parent) : QIdentityProxyModel(parent), ctx_(ctx) {
    runGoing_ = ctx_.run.Running;
    // The end of a run writes no text of the rows it abandoned; their look changes all the same.
    runWatch_.setInterval(200);
    connect(&runWatch_, &QTimer::timeout, this, [this] {
        if (ctx_.run.Running == runGoing_) return;
        runGoing_ = ctx_.run.Running;
        restyleRows(0, rowCount() - 1);
    });
    runWatch_.start();
}

int RowStateModel::stateColumn() const { return sourceModel() ? sourceModel()->columnCount() : 0; }

void RowStateModel::setSourceModel(QAbstractItemModel* source) {
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    if (!source) return;
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { restyleRows(first.row(), last.row()); });
}

int RowStateModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : stateColumn() + 1;
}

QModelIndex RowStateModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != stateColumn() || parent.isValid()) return QIdentityProxyModel::index(row, column, parent);
    return row >= 0 && row < rowCount() ? createIndex(row, column) : QModelIndex();
}

QModelIndex RowStateModel::sibling(int row, int column, const QModelIndex& idx) const {
    if (column == stateColumn() || idx.column() == stateColumn()) return index(row, column, idx.parent());
    return QIdentityProxyModel::sibling(row, column, idx);
}

QModelIndex RowStateModel::mapToSource(const QModelIndex& idx) const {
    // The state column is this model's own: the list has nothing behind it.
    if (idx.isValid() && idx.column() == stateColumn()) return {};
    return QIdentityProxyModel::mapToSource(idx);
}

Qt::ItemFlags RowStateModel::flags(const QModelIndex& idx) const {
    if (idx.isValid() && idx.column() == stateColumn()) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QIdentityProxyModel::flags(idx);
}

QVariant RowStateModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section != stateColumn())
        return QIdentityProxyModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return DisplayText(RunStateTextsFor(language()).stateCaption);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void RowStateModel::restyleRows(int first, int last) {
    if (first < 0 || last < first || columnCount() == 0) return;
    emit dataChanged(
        index(first, 0), index(last, columnCount() - 1),
        {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole, Qt::DecorationRole, Qt::ToolTipRole});
}

std::string RowStateModel::language() const { return ctx_.settings.LANGUAGE; }

RowState RowStateModel::stateOf(int row) const {
    if (row < 0 || row >= ctx_.list.rowCount() || row >= ctx_.table.LocationCount) return RowState::None;
    return RowStateOf(ctx_.run.session(row + 1), ctx_.run.Running);
}

std::string RowStateModel::reasonOf(int row) const {
    if (row < 0 || row >= ctx_.list.rowCount() || row >= ctx_.table.LocationCount) return "";
    // A row called again says why while the run goes on, as every failed row does.
    return FailureText(ctx_.run.session(row + 1), ctx_.run.ErrorText);
}

QVariant RowStateModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid()) return {};
    const bool own = idx.column() == stateColumn();
    switch (role) {
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
        case Qt::DecorationRole:
        case Qt::ToolTipRole: break;
        case Qt::DisplayRole:
            if (own) return DisplayText(reasonOf(idx.row()));
            return QIdentityProxyModel::data(idx, role);
        case Qt::TextAlignmentRole:
            if (own) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
            return QIdentityProxyModel::data(idx, role);
        default: return own ? QVariant() : QIdentityProxyModel::data(idx, role);
    }
    const RowState state = stateOf(idx.row());
    const RowStateLook look = LookOf(state);
    if (!look.hue.isValid()) return own ? QVariant() : QIdentityProxyModel::data(idx, role);
    switch (role) {
        case Qt::BackgroundRole: return look.background;
        case Qt::ForegroundRole: return look.text;
        case Qt::FontRole: {
            // The name keeps its weight, so that a bold row does not push its code off the end.
            QFont font = baseFont_;
            font.setBold(look.bold && idx.column() != 0);
            return font;
        }
        case Qt::DecorationRole:
            if (!own) return {};
            return StateSymbol(state, SymbolSize);
        default: {
            const std::string reason = reasonOf(idx.row());
            const std::string name = RowStateName(state, language());
            return DisplayText(reason.empty() ? name : name + "\n" + reason);
        }
    }
}

RowStateLegend::RowStateLegend(const std::string& language, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RowStateLegend"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (RowState state : LegendStates) {
        auto* symbol = new QLabel(this);
        symbol->setPixmap(StateSymbol(state, SymbolSize));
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

RunStatusStrip::RunStatusStrip(const Program& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("RunStatusStrip"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("RunSummary"));
    legend_ = new RowStateLegend(ctx_.settings.LANGUAGE, this);
    // The run lets events run between its passes; the summary follows at that pace.
    refresher_.setInterval(250);
    connect(&refresher_, &QTimer::timeout, this, &RunStatusStrip::refresh);
    refresher_.start();
    refresh();
}

void RunStatusStrip::retranslate() {
    delete legend_;
    legend_ = new RowStateLegend(ctx_.settings.LANGUAGE, this);
    legend_->show();
    refresh();
    arrange();
}

void RunStatusStrip::refresh() {
    const QString text = DisplayText(SummaryText(SummaryOf(ctx_), ctx_.settings.LANGUAGE));
    if (summary_->text() != text) summary_->setText(text);
}

int RunStatusStrip::heightForWidth(int width) const {
    const int line = std::max(summary_->sizeHint().height(), legend_->sizeHint().height());
    const bool oneLine =
        WidestSummary(summary_->fontMetrics(), ctx_.settings.LANGUAGE) + Gap + legend_->sizeHint().width() <= width;
    return oneLine ? line + 4 : 2 * line + 6;
}

void RunStatusStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void RunStatusStrip::arrange() {
    const QSize legend = legend_->sizeHint();
    const int line = std::max(summary_->sizeHint().height(), legend.height());
    if (height() < 2 * line) {
        summary_->setGeometry(0, 2, std::max(0, width() - legend.width() - Gap), line);
        legend_->setGeometry(width() - legend.width(), 2, legend.width(), line);
    } else {
        summary_->setGeometry(0, 2, width(), line);
        legend_->setGeometry(0, line + 4, legend.width(), line);
    }
}

RunStatusStrip* ShowRowStates(FrmTellaris& window, const Program& ctx, QSortFilterProxyModel& sortedList) {
    auto* states = new RowStateModel(ctx, &window);
    states->setObjectName(QStringLiteral("RowStateModel"));
    states->setSourceModel(sortedList.sourceModel());
    states->setBaseFont(window.LsvLokatie->font());
    sortedList.setSourceModel(states);

    // The state column stands first, as narrow as its symbol until a row says why it failed; then as
    // wide as the longest reason, up to a limit (the tooltip has the whole text).
    QTreeView* view = window.LsvLokatie;
    QHeaderView* header = view->header();
    const int column = states->stateColumn();
    header->moveSection(header->visualIndex(column), 0);
    const int narrow = SymbolSize + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 12;
    header->resizeSection(column, narrow);
    auto* fitter = new QTimer(states);
    fitter->setSingleShot(true);
    fitter->setInterval(300);
    const int widestColumn = TwipScale(window).px(3900);
    QObject::connect(fitter, &QTimer::timeout, view, [view, states, column, narrow, widestColumn] {
        QFont bold = view->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int widest = 0;
        for (int row = 0; row < states->rowCount(); ++row) {
            const std::string reason = states->reasonOf(row);
            if (!reason.empty()) widest = std::max(widest, metrics.horizontalAdvance(DisplayText(reason)));
        }
        const int width = widest == 0 ? narrow : std::min(narrow + 8 + widest, widestColumn);
        if (view->header()->sectionSize(column) != width) view->header()->resizeSection(column, width);
    });
    QObject::connect(states, &QAbstractItemModel::dataChanged, fitter, [fitter] {
        if (!fitter->isActive()) fitter->start();
    });

    return new RunStatusStrip(ctx, window.Frame1);
}

}  // namespace tellaris
