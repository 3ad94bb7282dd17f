#pragma once

class QSortFilterProxyModel;

namespace tellaris {

struct Program;
class FrmTellaris;
class RunStatusStrip;

// Puts the row states into the main window: the look of each row and the state column, between the
// list model and the sort proxy that the list view shows, the state column shown first; returns the
// strip of summary and legend for the window to place below the list.
RunStatusStrip* ShowRowStates(FrmTellaris& window, const Program& ctx, QSortFilterProxyModel& sortedList);

}  // namespace tellaris
