/*
 * Converts through 1440 twips to the inch and rounds to the nearest whole: at 144 dpi, 100 twips
 * are 10 pixels.
 */
#include "ui/twips.h"

#include <QWidget>
#include <cmath>

namespace tellaris {

namespace {
constexpr double TwipsPerInch = 1440.0;
}

int TwipsToPixels(int twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / TwipsPerInch));
}

int PixelsToTwips(int pixels, double logicalDpi) {
    return static_cast<int>(std::lround(pixels * TwipsPerInch / logicalDpi));
}

// A widget that reports no DPI counts as 96, which also avoids a division by zero.
TwipScale::TwipScale(const QWidget& widget) : dpi_(widget.logicalDpiX() > 0 ? widget.logicalDpiX() : 96) {}

QRect TwipScale::rect(int left, int top, int width, int height) const {
    return {px(left), px(top), px(width), px(height)};
}

}  // namespace tellaris
