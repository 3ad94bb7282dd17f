#include "ui/row_state_view.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "ui/frm_tellaris.h"
#include "ui/row_state_model.h"
#include "ui/run_status_strip.h"
#include "ui/state_column_fitter.h"
#include "ui/twips.h"

namespace tellaris {

RunStatusStrip* ShowRowStates(FrmTellaris& window, const Program& ctx, QSortFilterProxyModel& sortedList) {
    auto* states = new RowStateModel(ctx, &window);
    states->setObjectName(QStringLiteral("RowStateModel"));
    states->setSourceModel(sortedList.sourceModel());
    states->setBaseFont(window.LsvLokatie->font());
    sortedList.setSourceModel(states);

    // The state column stands first.
    QHeaderView* header = window.LsvLokatie->header();
    header->moveSection(header->visualIndex(states->stateColumn()), 0);
    new StateColumnFitter(*window.LsvLokatie, *states, TwipScale(window).px(3900));

    return new RunStatusStrip(ctx, window.Frame1);
}

}  // namespace tellaris
