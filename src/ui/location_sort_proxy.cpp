#include "ui/location_sort_proxy.h"

#include "ui/list_text_order.h"

namespace tellaris {

void LocationSortProxy::refilter() {
    invalidateFilter();
    // The filter puts the rows it lets in again where it finds room; a sort puts each where it belongs.
    sort(sortColumn(), sortOrder());
}

bool LocationSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (const QVariant key = left.data(SortKeyRole); key.isValid())
        return key.toLongLong() < right.data(SortKeyRole).toLongLong();
    return ListTextLess(left.data(sortRole()).toString(), right.data(sortRole()).toString());
}

}  // namespace tellaris
