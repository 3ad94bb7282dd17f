#include "ui/row_state_look.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tellaris {

namespace {

// The hue mixed with white: share is the hue's part.
QColor Soft(const QColor& hue, double share) {
    const auto mix = [share](int c) { return static_cast<int>(std::lround(255 - (255 - c) * share)); };
    return QColor(mix(hue.red()), mix(hue.green()), mix(hue.blue()));
}

}  // namespace

RowStateLook LookOf(RowState state) {
    const QColor black(0, 0, 0);
    // Waiting rows are the many ones at the start of a run: the lightest fill; failed the strongest.
    const auto look = [&black](QColor hue, double share, bool bold) {
        return RowStateLook{hue, Soft(hue, share), black, bold};
    };
    switch (state) {
        case RowState::None: return {};
        case RowState::Waiting: return look(QColor(0x56, 0xB4, 0xE9), 0.15, false);      // sky blue
        case RowState::Running: return look(QColor(0xF0, 0xE4, 0x42), 0.45, false);      // yellow
        case RowState::Ok: return look(QColor(0x00, 0x9E, 0x73), 0.25, false);           // bluish green
        case RowState::CalledAgain: return look(QColor(0xE6, 0x9F, 0x00), 0.35, false);  // orange
        case RowState::Failed: return look(QColor(0xD5, 0x5E, 0x00), 0.40, true);        // vermillion
        case RowState::Stopped: return look(QColor(0xCC, 0x79, 0xA7), 0.35, false);      // reddish purple
    }
    return {};
}

RowStateLook LateLook() {
    const QColor orange(0xE6, 0x9F, 0x00);
    return {orange, Soft(orange, 0.35), QColor(0, 0, 0), false};
}

RowStateLook StillLateLook() {
    const QColor blue(0x00, 0x72, 0xB2);
    return {blue, Soft(blue, 0.30), QColor(0, 0, 0), false};
}

QPixmap StateSymbol(RowState state, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    const RowStateLook look = LookOf(state);
    if (!look.hue.isValid()) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QPen(look.text, 1));
    p.setBrush(look.hue);
    p.drawRoundedRect(box, size / 5.0, size / 5.0);
    const double s = size;
    QPen line(look.text, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (state) {
        case RowState::Waiting: p.drawEllipse(QPointF(s / 2, s / 2), s * 0.25, s * 0.25); break;
        case RowState::Running: {
            QPainterPath triangle;
            triangle.moveTo(s * 0.33, s * 0.25);
            triangle.lineTo(s * 0.75, s * 0.5);
            triangle.lineTo(s * 0.33, s * 0.75);
            triangle.closeSubpath();
            p.fillPath(triangle, look.text);
            break;
        }
        case RowState::Ok: {
            QPainterPath tick;
            tick.moveTo(s * 0.25, s * 0.52);
            tick.lineTo(s * 0.43, s * 0.7);
            tick.lineTo(s * 0.75, s * 0.3);
            p.drawPath(tick);
            break;
        }
        case RowState::CalledAgain: {
            const QRectF ring(s * 0.27, s * 0.27, s * 0.46, s * 0.46);
            p.drawArc(ring, 90 * 16, 270 * 16);
            QPainterPath head;
            head.moveTo(s * 0.5, s * 0.13);
            head.lineTo(s * 0.68, s * 0.27);
            head.lineTo(s * 0.5, s * 0.41);
            head.closeSubpath();
            p.fillPath(head, look.text);
            break;
        }
        case RowState::Failed:
            p.drawLine(QPointF(s * 0.3, s * 0.3), QPointF(s * 0.7, s * 0.7));
            p.drawLine(QPointF(s * 0.7, s * 0.3), QPointF(s * 0.3, s * 0.7));
            break;
        case RowState::Stopped: p.fillRect(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36), look.text); break;
        case RowState::None: break;
    }
    return pixmap;
}

}  // namespace tellaris
