#pragma once

#include <QSortFilterProxyModel>

namespace tellaris {

// The sorted view of the location list: a header click orders the rows by the column's texts as
// numbers, clocks and names are meant (ListTextLess); the texts themselves are shown as they are.
class LocationSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace tellaris
