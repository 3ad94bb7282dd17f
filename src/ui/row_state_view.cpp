#include "ui/row_state_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "session/program.h"
#include "ui/frm_tellaris.h"
#include "ui/list_column_fit.h"
#include "ui/location_sort_proxy.h"
#include "ui/row_state_model.h"
#include "ui/run_status_strip.h"
#include "ui/twips.h"

namespace tellaris {

RunStatusStrip* ShowRowStates(FrmTellaris& window, Program& ctx, const QtRunView& runs, LocationSortProxy& sortedList) {
    auto* states = new RowStateModel(ctx, runs, &window);
    states->setObjectName(QStringLiteral("RowStateModel"));
    states->setSourceModel(sortedList.sourceModel());
    states->setBaseFont(window.LsvLokatie->font());
    sortedList.setSourceModel(states);

    // The state column stands first, the newest day on file beside it.
    QHeaderView* header = window.LsvLokatie->header();
    header->moveSection(header->visualIndex(states->stateColumn()), 0);
    header->moveSection(header->visualIndex(states->dayColumn()), 1);
    // As wide from the start as a reason needs, so that no column moves when the first one comes.
    header->resizeSection(states->stateColumn(), TwipScale(window).px(3900));
    // And wider where the window leaves room right of the last column, so that a reason reads whole.
    StretchIntoRoom(*window.LsvLokatie, states->stateColumn());
    // A reason or a figure that does not fit is cut at its end; a name keeps its [CODE] at the end.
    window.LsvLokatie->setItemDelegate(new ElideAtEndDelegate(window.LsvLokatie));
    window.LsvLokatie->setItemDelegateForColumn(0, new QStyledItemDelegate(window.LsvLokatie));

    auto* strip = new RunStatusStrip(ctx, runs, window.Frame1);
    strip->followDeliveries(states->deliveries());
    // Tab goes as the eye does: from the list to the filter and its button below it, then the buttons.
    QWidget::setTabOrder(window.LsvLokatie, strip->problemsOnly());
    QWidget::setTabOrder(strip->problemsOnly(), strip->checkProblems());
    QWidget::setTabOrder(strip->checkProblems(), window.CmdSelectAll);
    sortedList.setFilterRole(RowStateModel::ProblemRole);
    sortedList.setFilterKeyColumn(0);
    QObject::connect(strip->problemsOnly(), &QCheckBox::toggled, &sortedList, [&sortedList](bool only) {
        sortedList.setFilterFixedString(only ? QStringLiteral("1") : QString());
        sortedList.refilter();
    });
    // The rows' states change under the filter, which a proxy that does not follow the texts would miss.
    QObject::connect(states, &QAbstractItemModel::dataChanged, &sortedList, [&sortedList, strip] {
        if (strip->problemsOnly()->isChecked()) sortedList.refilter();
    });
    QObject::connect(strip->checkProblems(), &QPushButton::clicked, &sortedList, [&ctx, states] {
        for (int k = 1; k <= ctx.list.rowCount(); ++k) ctx.list.setChecked(k, states->isProblem(k - 1));
    });
    return strip;
}

}  // namespace tellaris
