/*
 * Computes the places of the controls in twips, starting from the design places and moving or
 * stretching them to the outer size; nothing here touches a widget.
 */
#include "ui/main_window_layout.h"

#include <algorithm>

namespace tellaris {

MainWindowLayout DesignLayout() {
    MainWindowLayout l;
    l.frame = {0, 0, 11085, 6585};
    l.list = {90, 180, 10905, 6315};
    l.selectAll = {30, 6690, 1695, 405};
    l.selectNone = {1770, 6690, 1695, 405};
    l.timeLabel = {3510, 6780, 1125, 285};
    l.timeBox = {4650, 6750, 1305, 315};
    l.reviewLog = {6870, 6660, 1395, 435};
    l.start = {8310, 6660, 1395, 435};
    l.close = {9750, 6660, 1395, 435};
    return l;
}

MainWindowLayout LayoutForOuterSize(int W, int H) {
    MainWindowLayout l = DesignLayout();
    l.frame.setSize({std::max(0, W - 200), std::max(0, H - 950)});
    l.list.setSize({std::max(0, l.frame.width() - 200), std::max(0, l.frame.height() - 250)});
    l.selectAll.moveTop(H - 900);
    l.selectNone.moveTop(H - 900);
    l.timeLabel.moveTop(H - 800);
    l.timeBox.moveTop(H - 850);
    l.close.moveTopLeft({W - 1600, H - 900});
    // The right-hand buttons are chained from the close button: for W = 11350 their left edges are
    // 9750, 8280 and 6810.
    l.start.moveTopLeft({l.close.left() - 1470, H - 900});
    l.reviewLog.moveTopLeft({l.start.left() - 1470, H - 900});
    return l;
}

}  // namespace tellaris
