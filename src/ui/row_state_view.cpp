#include "ui/row_state_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "session/program.h"
#include "ui/frm_tellaris.h"

namespace tellaris {

namespace {

constexpr RowState LegendStates[] = {RowState::Waiting, RowState::Running, RowState::Ok, RowState::CalledAgain,
                                     RowState::Failed};

// Keeps the legend in the stretch between the total time and Review Log as the window lays them out.
class LegendPlacer : public QObject {
public:
    LegendPlacer(RowStateLegend& legend, QWidget& leftOf, QWidget& rightOf)
        : QObject(&legend), legend_(legend), after_(leftOf), before_(rightOf) {
        after_.installEventFilter(this);
        before_.installEventFilter(this);
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        constexpr int Gap = 16;
        const QSize hint = legend_.sizeHint();
        const int left = after_.geometry().right() + Gap;
        const int room = before_.geometry().left() - Gap - left;
        legend_.setVisible(room >= hint.width());
        legend_.setGeometry(left, after_.geometry().center().y() - hint.height() / 2, hint.width(), hint.height());
    }

    RowStateLegend& legend_;
    QWidget& after_;
    QWidget& before_;
};

}  // namespace

RowStateLook LookOf(RowState state) {
    const QColor black(0, 0, 0);
    switch (state) {
        case RowState::None: return {QColor(), QColor(), false};
        case RowState::Waiting: return {QColor(0x56, 0xB4, 0xE9), black, false};      // sky blue
        case RowState::Running: return {QColor(0xF0, 0xE4, 0x42), black, false};      // yellow
        case RowState::Ok: return {QColor(0x00, 0x9E, 0x73), black, false};           // bluish green
        case RowState::CalledAgain: return {QColor(0xE6, 0x9F, 0x00), black, false};  // orange
        case RowState::Failed: return {QColor(0xD5, 0x5E, 0x00), black, true};        // vermillion
    }
    return {};
}

QPixmap StateSymbol(RowState state, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    const RowStateLook look = LookOf(state);
    if (!look.background.isValid()) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QPen(look.text, 1));
    p.setBrush(look.background);
    p.drawRoundedRect(box, size / 5.0, size / 5.0);
    const double s = size;
    QPen line(look.text, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (state) {
        case RowState::Waiting:
            p.drawEllipse(QPointF(s / 2, s / 2), s * 0.25, s * 0.25);
            break;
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
        case RowState::None:
            break;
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

void RowStateModel::setSourceModel(QAbstractItemModel* source) {
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    if (!source) return;
    connect(source, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
        restyleRows(first.row(), last.row());
    });
}

void RowStateModel::restyleRows(int first, int last) {
    if (first < 0 || last < first || columnCount() == 0) return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole, Qt::DecorationRole, Qt::ToolTipRole});
}

RowState RowStateModel::stateOf(int row) const {
    if (row < 0 || row >= ctx_.list.rowCount()) return RowState::None;
    return RowStateOf(ctx_.list, row + 1, ctx_.run.Running);
}

QVariant RowStateModel::data(const QModelIndex& index, int role) const {
    switch (role) {
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
        case Qt::DecorationRole:
        case Qt::ToolTipRole:
            break;
        default:
            return QIdentityProxyModel::data(index, role);
    }
    if (!index.isValid()) return {};
    const RowState state = stateOf(index.row());
    const RowStateLook look = LookOf(state);
    if (!look.background.isValid()) return QIdentityProxyModel::data(index, role);
    switch (role) {
        case Qt::BackgroundRole:
            return look.background;
        case Qt::ForegroundRole:
            return look.text;
        case Qt::FontRole: {
            QFont font = baseFont_;
            font.setBold(look.bold);
            return font;
        }
        case Qt::DecorationRole:
            if (index.column() != 0) return {};
            return StateSymbol(state, 14);
        default:
            return QString::fromStdString(RowStateName(state));
    }
}

RowStateLegend::RowStateLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RowStateLegend"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (RowState state : LegendStates) {
        auto* symbol = new QLabel(this);
        symbol->setPixmap(StateSymbol(state, 14));
        auto* name = new QLabel(QString::fromStdString(RowStateName(state)), this);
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

void ShowRowStates(FrmTellaris& window, const Program& ctx, QSortFilterProxyModel& sortedList) {
    auto* states = new RowStateModel(ctx, &window);
    states->setObjectName(QStringLiteral("RowStateModel"));
    states->setSourceModel(sortedList.sourceModel());
    states->setBaseFont(window.LsvLokatie->font());
    sortedList.setSourceModel(states);
    auto* legend = new RowStateLegend(&window);
    new LegendPlacer(*legend, *window.txtTime, *window.CmdLog);
}

}  // namespace tellaris
