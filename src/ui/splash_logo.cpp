/*
 * Paints the picture afresh at each paint event, keeping nothing between them: background, bars,
 * arrows, then the word, so that later strokes lie over earlier ones. Lengths are fractions of the
 * height of the contents rectangle, so the drawing scales with the frame's height. The width
 * decides how much room is left for the word.
 */
#include "ui/splash_logo.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace tellaris {

SplashLogo::SplashLogo(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

void SplashLogo::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect();

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(236, 244, 252));
    sky.setColorAt(1, QColor(196, 218, 240));
    p.fillRect(area, sky);

    // Seven bars, one per weekday, rising to the right like a day's passages.
    const double h = area.height();
    // With h = 100 a bar is 16 wide and the gap 7.2, so x moves on by 23.2 for each bar.
    const double barWidth = h * 0.16;
    const double gap = barWidth * 0.45;
    const double baseY = area.top() + h * 0.85;
    const double heights[] = {0.25, 0.38, 0.33, 0.52, 0.47, 0.63, 0.72};
    double x = area.left() + h * 0.3;
    for (int i = 0; i < 7; ++i) {
        const QRectF bar(x, baseY - heights[i] * h, barWidth, heights[i] * h);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, QColor(0, 150, 70));
        fill.setColorAt(1, QColor(0, 96, 48));
        p.fillRect(bar, fill);
        x += barWidth + gap;
    }
    // The in and out arrows of a counting channel above the bars.
    QPen arrowPen(QColor(20, 60, 130), h * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(arrowPen);
    const double arrowLeft = area.left() + h * 0.3;
    // The loop leaves x one gap past the last bar; taking the gap off gives that bar's right edge.
    // With h = 100 and the area starting at 0 that is 30 + 7 * 23.2 - 7.2 = 185.2.
    const double arrowRight = x - gap;
    const double arrowY = area.top() + h * 0.13;
    p.drawLine(QPointF(arrowLeft, arrowY), QPointF(arrowRight, arrowY));
    p.drawLine(QPointF(arrowRight, arrowY), QPointF(arrowRight - h * 0.08, arrowY - h * 0.06));
    p.drawLine(QPointF(arrowRight, arrowY), QPointF(arrowRight - h * 0.08, arrowY + h * 0.06));
    p.drawLine(QPointF(arrowLeft, baseY + h * 0.07), QPointF(arrowRight, baseY + h * 0.07));
    p.drawLine(QPointF(arrowLeft, baseY + h * 0.07), QPointF(arrowLeft + h * 0.08, baseY + h * 0.01));
    p.drawLine(QPointF(arrowLeft, baseY + h * 0.07), QPointF(arrowLeft + h * 0.08, baseY + h * 0.13));

    // Starts two gaps after the last bar and ends one gap before the right edge.
    const QRectF words(x + gap, area.top(), area.right() - x - gap * 2, h);
    QFont mark(QStringLiteral("Arial"));
    mark.setStyleHint(QFont::SansSerif);
    mark.setBold(true);
    mark.setLetterSpacing(QFont::PercentageSpacing, 112);
    // The largest size at which the word fits beside the bars, whatever font stands in for Arial.
    const QString word = QStringLiteral("TELLARIS");
    // If no size fits, the loop ends with 7 set, the smallest it tries.
    for (int size = static_cast<int>(h * 0.5); size > 6; --size) {
        mark.setPixelSize(size);
        if (QFontMetricsF(mark).horizontalAdvance(word) <= words.width()) break;
    }
    p.setFont(mark);
    p.setPen(QColor(20, 60, 130));
    p.drawText(words, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TELLARIS"));
    // Ended before the base class paints, since a widget takes one active painter at a time.
    p.end();
    QFrame::paintEvent(event);  // the thin border on top
}

}  // namespace tellaris
