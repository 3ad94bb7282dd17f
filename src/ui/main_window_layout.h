#pragma once

#include <QRect>

namespace tellaris {

// Places of the main window's controls in twips; the list's place is inside Frame1.
struct MainWindowLayout {
    QRect frame, list, selectAll, selectNone, timeLabel, timeBox, reviewLog, start, close;
};

// The design places, for the window's normal size.
MainWindowLayout DesignLayout();

// The resize rules, for the window's outer width and height in twips. Sizes never go below 0.
MainWindowLayout LayoutForOuterSize(int outerWidth, int outerHeight);

// The rules were drawn for the outer size of a window frame of this many twips around the client area;
// Qt gives the client size and frames differ between window managers, so this frame is assumed.
constexpr int DesignFrameWidth = 190;
constexpr int DesignFrameHeight = 450;

// The normal client size, and the smallest one at which the buttons do not overlap the time box.
constexpr int NormalClientWidth = 11160;
constexpr int NormalClientHeight = 7140;
constexpr int MinimumClientWidth = 10310;
constexpr int MinimumClientHeight = 2400;

}  // namespace tellaris
