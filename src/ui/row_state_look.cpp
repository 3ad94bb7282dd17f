/*
 * Gives each state of a row its colours and draws its square symbol. A RowState is first mapped to
 * a BoardState, so that one colour table and one set of drawings serve both kinds. StateSymbol
 * takes its hue from LookOf, which keeps the symbol and the row's fill in the same colour family.
 * RowState::None is the exception: its overloads answer it before the mapping, with a default look
 * and an empty pixmap. The symbols are QPixmaps and so need a running QGuiApplication.
 */
#include "ui/row_state_look.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tellaris {

namespace {

// The hue mixed with white: share is the hue's part.
QColor Soft(const QColor& hue, double share) {
    // Works on each channel alone: share 1 keeps the hue, share 0 gives white. Bluish green (0,
    // 158, 115) at 0.25 becomes (191, 231, 220).
    const auto mix = [share](int c) { return static_cast<int>(std::lround(255 - (255 - c) * share)); };
    return QColor(mix(hue.red()), mix(hue.green()), mix(hue.blue()));
}

}  // namespace

// None becomes Fresh here, so a caller that wants nothing shown for None must test for it first,
// as LookOf and StateSymbol do.
BoardState BoardStateOf(RowState state) {
    switch (state) {
        case RowState::None: return BoardState::Fresh;
        case RowState::Waiting: return BoardState::Waiting;
        case RowState::Running: return BoardState::Running;
        case RowState::Ok: return BoardState::Ok;
        case RowState::CalledAgain: return BoardState::CalledAgain;
        case RowState::Failed: return BoardState::Failed;
        case RowState::Stopped: return BoardState::Stopped;
    }
    // The switch has no default, so that compilers can warn of a state left out; this line serves
    // a value outside the enum.
    return BoardState::Fresh;
}

// Some states share a hue and differ in its share: Fresh and Ok, Late and Failed, OkStillLate and
// NothingOnFile, FolderUnreadable and Stopped. When a share changes, compare it with its
// partner's, or the two fills become hard to tell apart.
RowStateLook LookOf(BoardState state) {
    const QColor black(0, 0, 0);
    const QColor skyBlue(0x56, 0xB4, 0xE9), yellow(0xF0, 0xE4, 0x42), bluishGreen(0x00, 0x9E, 0x73);
    const QColor orange(0xE6, 0x9F, 0x00), vermillion(0xD5, 0x5E, 0x00), reddishPurple(0xCC, 0x79, 0xA7);
    const QColor blue(0x00, 0x72, 0xB2);
    // Waiting rows are the many ones at the start of a run: the lightest fill of a run; fresh ones the
    // many of a morning, lighter still; failed the strongest.
    const auto look = [&black](QColor hue, double share, bool bold) {
        return RowStateLook{hue, Soft(hue, share), black, bold};
    };
    switch (state) {
        case BoardState::Fresh: return look(bluishGreen, 0.08, false);
        case BoardState::Late: return look(vermillion, 0.20, false);
        case BoardState::OkStillLate: return look(blue, 0.30, false);
        case BoardState::NothingOnFile: return look(blue, 0.12, false);
        // Black mixed with white gives a neutral grey, (214, 214, 214) at this share.
        case BoardState::NeverCalled: return look(black, 0.16, false);
        case BoardState::FolderUnreadable: return look(reddishPurple, 0.18, false);
        case BoardState::Waiting: return look(skyBlue, 0.15, false);
        case BoardState::Running: return look(yellow, 0.45, false);
        case BoardState::Ok: return look(bluishGreen, 0.25, false);
        case BoardState::CalledAgain: return look(orange, 0.35, false);
        case BoardState::Failed: return look(vermillion, 0.40, true);
        case BoardState::Stopped: return look(reddishPurple, 0.35, false);
    }
    return {};
}

// None gets the default look, not the pale green that BoardStateOf would lead to through Fresh.
RowStateLook LookOf(RowState state) { return state == RowState::None ? RowStateLook{} : LookOf(BoardStateOf(state)); }

// For None the pixmap is fully transparent but still has the size asked for.
QPixmap StateSymbol(RowState state, int size) {
    if (state != RowState::None) return StateSymbol(BoardStateOf(state), size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap StateSymbol(BoardState state, int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, which would show outside the rounded corners.
    pixmap.fill(Qt::transparent);
    const RowStateLook look = LookOf(state);
    // The mark stands out from its hue: black, or white on a dark one.
    const QColor ink = look.hue.lightness() < 60 ? QColor(Qt::white) : look.text;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Set in by half the width of the outline, so that the whole stroke lies inside the pixmap: at
    // size 16 the box runs from 0.5 to 15.5 and its stroke from 0 to 16.
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QPen(look.text, 1));
    p.setBrush(look.hue);
    p.drawRoundedRect(box, size / 5.0, size / 5.0);
    const double s = size;
    // An eighth of the size, but at least 1.5 so that small symbols stay legible: 2 at size 16,
    // and 1.5 for sizes below 12.
    QPen line(ink, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    // Without this the closed shapes below would be filled with the hue; a case that wants a solid
    // shape sets its own brush or fills it directly.
    p.setBrush(Qt::NoBrush);
    switch (state) {
        case BoardState::Fresh:
            // Without a pen the dot keeps its radius, 3.2 at size 16; the line would add 1 to it.
            // Being solid, it differs from the open ring of Waiting.
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(s / 2, s / 2), s * 0.2, s * 0.2);
            break;
        case BoardState::Late:
            p.drawLine(QPointF(s * 0.5, s * 0.22), QPointF(s * 0.5, s * 0.56));
            // The round cap makes this point a dot as wide as the line.
            p.drawPoint(QPointF(s * 0.5, s * 0.76));
            break;
        case BoardState::OkStillLate: p.drawLine(QPointF(s * 0.27, s * 0.5), QPointF(s * 0.73, s * 0.5)); break;
        case BoardState::NothingOnFile:
            p.drawEllipse(QPointF(s / 2, s / 2), s * 0.24, s * 0.24);
            p.drawLine(QPointF(s * 0.3, s * 0.7), QPointF(s * 0.7, s * 0.3));
            break;
        case BoardState::NeverCalled:
            p.drawLine(QPointF(s * 0.38, s * 0.28), QPointF(s * 0.38, s * 0.72));
            p.drawLine(QPointF(s * 0.62, s * 0.28), QPointF(s * 0.62, s * 0.72));
            break;
        case BoardState::FolderUnreadable:
            // A folder with its tab.
            p.drawRect(QRectF(s * 0.24, s * 0.36, s * 0.52, s * 0.36));
            p.drawLine(QPointF(s * 0.24, s * 0.36), QPointF(s * 0.3, s * 0.26));
            p.drawLine(QPointF(s * 0.3, s * 0.26), QPointF(s * 0.46, s * 0.26));
            break;
        case BoardState::Waiting: p.drawEllipse(QPointF(s / 2, s / 2), s * 0.25, s * 0.25); break;
        case BoardState::Running: {
            QPainterPath triangle;
            triangle.moveTo(s * 0.33, s * 0.25);
            triangle.lineTo(s * 0.75, s * 0.5);
            triangle.lineTo(s * 0.33, s * 0.75);
            triangle.closeSubpath();
            p.fillPath(triangle, ink);
            break;
        }
        case BoardState::Ok: {
            // Drawn as one path, so that the round join applies at the corner of the tick.
            QPainterPath tick;
            tick.moveTo(s * 0.25, s * 0.52);
            tick.lineTo(s * 0.43, s * 0.7);
            tick.lineTo(s * 0.75, s * 0.3);
            p.drawPath(tick);
            break;
        }
        case BoardState::CalledAgain: {
            const QRectF ring(s * 0.27, s * 0.27, s * 0.46, s * 0.46);
            // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This
            // one starts at the top and runs 270 degrees, which leaves the upper right quarter
            // open for the arrow head, whose base is centred on the arc's start and whose tip
            // points right.
            p.drawArc(ring, 90 * 16, 270 * 16);
            QPainterPath head;
            head.moveTo(s * 0.5, s * 0.13);
            head.lineTo(s * 0.68, s * 0.27);
            head.lineTo(s * 0.5, s * 0.41);
            head.closeSubpath();
            p.fillPath(head, ink);
            break;
        }
        case BoardState::Failed:
            p.drawLine(QPointF(s * 0.3, s * 0.3), QPointF(s * 0.7, s * 0.7));
            p.drawLine(QPointF(s * 0.7, s * 0.3), QPointF(s * 0.3, s * 0.7));
            break;
        case BoardState::Stopped: p.fillRect(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36), ink); break;
    }
    return pixmap;
}

}  // namespace tellaris
