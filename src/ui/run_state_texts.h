#pragma once

#include <array>
#include <string>

#include "core/language.h"
#include "session/row_state.h"
#include "session/run_summary.h"
#include "ui/delivery_board.h"
#include "ui/row_state_look.h"

namespace tellaris {

// The main window's own texts about the run in one language, UTF-8, with Qt's %1, %2 for what is filled
// in.
struct RunStateTexts {
    std::array<const char*, 7> states;  // by RowState, None first (empty)
    const char* stateCaption;           // the header of the state column
    // The summary's counts, each a pair of the form for one and the form for more (Counted).
    std::array<const char*, 2> called;  // the locations marked by the run
    std::array<const char*, 2> waiting;
    std::array<const char*, 2> running;
    std::array<const char*, 2> ok;
    std::array<const char*, 2> failed;
    std::array<const char*, 2> stopped;
    const char* round;                  // %1 of %2 rounds
    const char* mailing;                // after the last session, while the data files are mailed
    std::array<const char*, 2> toCall;  // instead of `called` when the run ended before calling some
    std::array<const char*, 2> notReached;
    // A row's deliveries while no run has called it: late (AUTOSTART 1, nothing since yesterday) or not.
    const char* fresh;
    const char* late;           // %1 nights since the newest day on file
    const char* lateNone;       // nothing on file at all
    const char* old;            // %1 nights, a row a night's run does not call
    const char* none;           // nothing on file, a row a night's run does not call
    const char* problemsOnly;   // the filter
    const char* checkProblems;  // the button that checks the late and failed rows
    // A row whose session ended "OK" with nothing from yesterday or later still on file, and their count.
    const char* stillLate;                   // %1 nights since the newest day on file
    const char* stillLateNone;               // nothing on file at all
    std::array<const char*, 2> okStillLate;  // in the summary
    const char* neverCalled;                 // the legend's name of a row no run calls
    const char* folderUnreadableName;        // the legend's name of a row whose backup folder cannot be read
    // The legend's names of a late row and of one that ended "OK" still late.
    const char* lateName;
    const char* stillLateName;
    std::array<const char*, 2> calledAgain;  // in the summary while the run goes on
    // The line of the fleet, each count a pair of the form for one and the form for more (Counted): the
    // locations, then their counts; after the late ones, in brackets, those that failed last night and
    // those that answered without new data.
    std::array<const char*, 2> fleet;
    std::array<const char*, 2> fleetFresh;
    std::array<const char*, 2> fleetLate;
    std::array<const char*, 2> fleetFailedLastNight;
    std::array<const char*, 2> fleetWithoutNewData;
    std::array<const char*, 2> fleetNothing;
    std::array<const char*, 2> fleetNeverCalled;
    const char* newestDayCaption;                      // the header of the column of the newest day on file
    std::array<const char*, 2> fleetFolderUnreadable;  // in the fleet line where there are any
};

const RunStateTexts& RunStateTextsFor(Language language);

// The state cell of a row no run has called yet, from its delivery history; late says whether it is late.
std::string DeliveryStateText(bool late, bool anyDay, int ageNights, Language language);

// "OK, still late 3 nights" (or "OK, still late, nothing on file"): a row that ended "OK" still behind.
std::string StillLateText(bool anyDay, int ageNights, Language language);

// The state's name in the legend and in a row's tooltip.
std::string RowStateName(RowState state, Language language);

// The state's name in the legend.
std::string BoardStateName(BoardState state, Language language);

// The summary beside the list: "12 to call: 3 running, 5 waiting, 2 OK, 1 to call again, 1 failed ·
// round 1 of 2" during a run ("12 called:" once none waits), the mailing after its last session, and the outcome once
// it is over; empty before any run.
std::string SummaryText(const RunSummary& summary, Language language);

// "1000 locations: 930 fresh, 60 late (50 failed last night, 10 answered without new data), 10 nothing
// on file" (", 2 never called" where a run leaves some out, ", 1 with an unreadable backup folder" where
// one cannot be listed); empty for an empty book.
std::string FleetText(const FleetCounts& fleet, Language language);

}  // namespace tellaris
