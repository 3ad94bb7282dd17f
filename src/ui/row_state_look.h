#pragma once

#include <QColor>
#include <QPixmap>

#include "session/row_state.h"

namespace tellaris {

// How a row of each state looks: an Okabe-Ito hue that colour-blind eyes tell apart, on the state's
// symbol at full strength and as a soft fill of the row, so that many rows of one state stay calm;
// black text (bold when failed), and a symbol of its own so that colour is never the only cue.
struct RowStateLook {
    QColor hue;         // invalid for RowState::None: the view's own colours
    QColor background;  // the hue mixed with white
    QColor text;
    bool bold = false;
};

RowStateLook LookOf(RowState state);

// The state cell of a late location before a run calls it: orange, as a row called again, which no row
// is before the run.
RowStateLook LateLook();

// A row whose session ended "OK" but that still has nothing from yesterday or later: blue, a look of its
// own beside OK's green and late's orange.
RowStateLook StillLateLook();

// The size in pixels the list and the legend show a state's symbol at.
constexpr int StateSymbolSize = 14;

// The state's symbol on its hue: a ring waiting, a triangle running, a tick OK, a turning arrow called
// again, a cross failed, a square stopped; nothing for RowState::None.
QPixmap StateSymbol(RowState state, int size);

}  // namespace tellaris
