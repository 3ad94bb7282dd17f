#pragma once

#include <QColor>
#include <QPixmap>

#include "session/row_state.h"

namespace tellaris {

// Every state the board shows a row in: first those of a row no run is calling, by the status model's
// verdict on its deliveries, then those of a run's sessions (RowState).
enum class BoardState {
    Fresh,             // delivered up to yesterday (or not late: no night's run calls it)
    Late,              // late, and its last call did not end "OK"
    OkStillLate,       // its last call ended "OK" but it is still behind
    NothingOnFile,     // not a single day on file
    NeverCalled,       // a run leaves it out
    FolderUnreadable,  // its backup folder cannot be listed: what it holds is not known
    Waiting,
    Running,
    Ok,
    CalledAgain,
    Failed,
    Stopped,
};

// Every board state, in the order of the legend.
constexpr BoardState BoardStates[] = {BoardState::Fresh,         BoardState::Late,        BoardState::OkStillLate,
                                      BoardState::NothingOnFile, BoardState::NeverCalled, BoardState::FolderUnreadable,
                                      BoardState::Waiting,       BoardState::Running,     BoardState::Ok,
                                      BoardState::CalledAgain,   BoardState::Failed,      BoardState::Stopped};

// The board state of a session's state; RowState::None, which has none, gives Fresh.
BoardState BoardStateOf(RowState state);

// How a row of each state looks: an Okabe-Ito hue that colour-blind eyes tell apart, on the state's
// symbol at full strength and as a soft fill of the row, so that many rows of one state stay calm;
// black text (bold when failed), and a symbol of its own so that colour is never the only cue. Where
// two states share a hue, their fills differ in strength and their symbols in shape.
struct RowStateLook {
    QColor hue;         // invalid for RowState::None: the view's own colours
    QColor background;  // the hue mixed with white
    QColor text;
    bool bold = false;
};

RowStateLook LookOf(BoardState state);
RowStateLook LookOf(RowState state);

// The size in pixels the list and the legend show a state's symbol at.
constexpr int StateSymbolSize = 14;

// The state's symbol on its hue: a disc fresh, "!" late, a bar OK still late, a slashed ring nothing on
// file, two bars never called, a ring waiting, a triangle running, a tick OK, a turning arrow called
// again, a cross failed, a square stopped.
QPixmap StateSymbol(BoardState state, int size);
// Nothing for RowState::None.
QPixmap StateSymbol(RowState state, int size);

}  // namespace tellaris
