#pragma once

#include <QRect>

class QWidget;

namespace tellaris {

// Window sizes are designed in twips: 15 twips are one pixel at 96 dpi.
int TwipsToPixels(int twips, double logicalDpi);
int PixelsToTwips(int pixels, double logicalDpi);

// Converts design twips for one widget, at the logical DPI of the screen it is shown on,
// so that a display scaled to 150% gets the design proportions too.
class TwipScale {
public:
    explicit TwipScale(const QWidget& widget);
    explicit TwipScale(double logicalDpi) : dpi_(logicalDpi) {}

    int px(int twips) const { return TwipsToPixels(twips, dpi_); }
    int twips(int pixels) const { return PixelsToTwips(pixels, dpi_); }
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const { return {px(width), px(height)}; }

private:
    double dpi_;
};

}  // namespace tellaris
