#pragma once

#include <QIdentityProxyModel>

class QSortFilterProxyModel;

namespace tellaris {

struct Program;

// Adds each row's delivery history (newest day on file, its age, the missing days and whether the logger
// still holds them, the last attempt and its reason) below whatever the row's tooltip already says. The
// history is read from the DF files and the record of the last calls each time a tooltip is asked for,
// so it is as new as they are.
class DeliveryTooltipModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit DeliveryTooltipModel(const Program& ctx, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    const Program& ctx_;
};

// Puts the delivery history into the tooltips of the list that sortedList sorts.
void ShowDeliveryHistory(const Program& ctx, QSortFilterProxyModel& sortedList);

}  // namespace tellaris
