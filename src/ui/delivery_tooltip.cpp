/*
 * Puts an identity proxy between the location list and its sorting proxy. A tooltip request comes
 * down through the sort, so the row seen here is the list's own; other roles pass through
 * unchanged.
 */
#include "ui/delivery_tooltip.h"

#include <QSortFilterProxyModel>

#include "session/program.h"
#include "datafiles/day_file_list.h"
#include "datafiles/delivery_history.h"
#include "status/delivery_texts.h"
#include "ui/display_text.h"

namespace tellaris {

DeliveryTooltipModel::DeliveryTooltipModel(const Program& ctx, QObject* parent)
    : QIdentityProxyModel(parent), ctx_(ctx) {}

QVariant DeliveryTooltipModel::data(const QModelIndex& index, int role) const {
    QVariant shown = QIdentityProxyModel::data(index, role);
    const int location = index.row() + 1;  // model row r is Location r + 1
    // The files are read below this point, so roles asked for while painting must leave here. With
    // LocationCount 3, row 2 is Location 3 and goes on, while row 3 keeps its plain tooltip.
    if (role != Qt::ToolTipRole || !index.isValid() || location > ctx_.table.LocationCount) return shown;
    const Location& loc = ctx_.table.locations.at(static_cast<std::size_t>(location));
    const std::string folder = BackupFolderToRead(ctx_.settings, ctx_.platform.program.programFolder, loc);
    const DeliveryHistory history =
        DeliveryHistoryOf(*ctx_.platform.files, DayFilesInFolder(*ctx_.platform.files, folder, loc.LOCATIONCODE),
                          ctx_.platform.clock->now());
    const LastCallsRead calls =
        ReadLastCalls(*ctx_.platform.files, LastCallsPath(ctx_.platform.program.programFolder, loc.LOCATIONCODE));
    const QString text = DisplayText(DeliveryText(history, folder, LanguageOf(ctx_.settings.LANGUAGE), "\n", &calls));
    const QString before = shown.toString();
    // A row without a tooltip of its own gets no blank first line.
    return before.isEmpty() ? text : before + QLatin1Char('\n') + text;
}

void ShowDeliveryHistory(const Program& ctx, QSortFilterProxyModel& sortedList) {
    auto* history = new DeliveryTooltipModel(ctx, &sortedList);
    history->setObjectName(QStringLiteral("DeliveryTooltipModel"));
    // Must precede the next call, after which sortedList.sourceModel() would be this proxy itself.
    history->setSourceModel(sortedList.sourceModel());
    sortedList.setSourceModel(history);
}

}  // namespace tellaris
