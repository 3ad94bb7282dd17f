#pragma once

namespace tellaris {

struct Program;
class FrmTellaris;
class LocationSortProxy;
class QtRunView;
class RunStatusStrip;

// Puts the row states into the main window: the look of each row and the state column, between the
// list model and the sort proxy that the list view shows, the state column shown first at a width it
// keeps; returns the strip of filter, summary and legend for the window to place below the list. The
// strip's filter shows only the problem rows, as they are at each change of a row, in the order of the book
// or the sorted column; its button checks those rows and only those.
RunStatusStrip* ShowRowStates(FrmTellaris& window, Program& ctx, const QtRunView& runs, LocationSortProxy& sortedList);

}  // namespace tellaris
