#pragma once

#include <QSortFilterProxyModel>

namespace tellaris {

// The sorted view of the location list: a header click orders the rows by the column's texts as
// numbers, clocks and names are meant (ListTextLess), or by the key of a column that gives one
// (SortKeyRole); the texts themselves are shown as they are.
class LocationSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // A whole number a column's cells sort by, smallest first, instead of their texts.
    static constexpr int SortKeyRole = Qt::UserRole + 2;

    // Shows the rows filterAcceptsRow takes now, in the order of the sorted column (the book's when none
    // is), whatever the rows' texts have become since the last sort.
    void refilter();

    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace tellaris
