/*
 * Passes the proxy's comparison of two cells to ListTextLess, using their texts under the sort
 * role.
 */
#include "ui/location_sort_proxy.h"

#include "ui/list_text_order.h"

namespace tellaris {

bool LocationSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return ListTextLess(left.data(sortRole()).toString(), right.data(sortRole()).toString());
}

}  // namespace tellaris
