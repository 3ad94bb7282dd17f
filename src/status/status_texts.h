#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/language.h"
#include "session/run_summary.h"

namespace tellaris {

// The words of the status outputs and of the run's closing lines in one language, UTF-8, %1, %2, %3 for
// what is filled in. A pair is the form for one and the form for more; a count of locations is filled in
// as `locations` words it.
struct StatusTexts {
    std::array<const char*, 2> locations;  // "1 location", "%1 locations"
    std::array<const char*, 2> nights;     // "1 night", "%1 nights"
    // A location's verdict.
    const char* fresh;
    const char* late;
    const char* stillLate;      // %1 the nights since its newest day
    const char* stillLateNone;  // nothing on file at all
    const char* neverCalled;    // %1 why
    // --status.
    const char* heading;                   // %1 today, %2 the days looked at
    const char* location;                  // %1 its row, %2 its name, %3 its code
    const char* withoutAutostart;          // after the location, before its history
    const char* neverCalledCount;          // %1 the locations
    const char* pastTheBook;               // %1 the locations after the first %2
    const char* noneLate;                  // %1 the locations with AUTOSTART 1
    std::array<const char*, 2> lateCount;  // %1 late of %2 locations with AUTOSTART 1, %3 nothing since when
    const char* nothingSinceYesterday;
    const char* nothingToday;
    // The late call's line before its run: %1 the locations to call, %2 nothing since when; then %3 the late
    // of them, %4 their titles.
    const char* lateCallNone;
    std::array<const char*, 2> lateCall;
    // The status mail.
    const char* mailSubject;                  // %1 today, %2 the locations
    std::array<const char*, 2> mailedBefore;  // %1 late locations already mailed today
    const char* lateHeading;
    const char* neverCalledHeading;
    const char* upToDateHeading;
    const char* withoutAutostartHeading;
    // The mail was sent to %1, but its note %2 could not be saved (%3 why): the next call mails %4, the
    // location, to it again.
    const char* mailNoteNotSaved;
    // The run's closing lines, %1 the location's name.
    const char* failed;  // %2 why
    const char* notCalled;
    const char* stopped;
    const char* named;           // %1 the name, %2 what is said of it
    const char* totalTime;       // %1 the time
    const char* pastTheBookRun;  // %1 the locations after the first %2
    // The summary line: the head, then its counts joined by ", ".
    const char* summaryCalled;  // %1 the locations
    const char* summaryToCall;  // %1 the locations, when the run ended before it called some
    const char* summaryOk;
    const char* summaryOkStillLate;
    const char* summaryFailed;
    const char* summaryStopped;
    const char* summaryNotCalled;
    // A location whose backup folder cannot be read: --status counts them (%1 the locations), the status
    // mail lists them under the heading; its subject, %1 today and %2 the count, when none is late.
    const char* folderUnreadableCount;
    const char* folderUnreadableHeading;
    const char* mailSubjectFolders;
    const char* beforeList;  // what stands between a line and the names listed below it: ":", in French " :"
};

const StatusTexts& StatusTextsFor(Language language);

// The count in the form of a pair: "1 location", "3 locations".
std::string Counted(std::size_t n, const std::array<const char*, 2>& forms);

// The console's closing line once the run is over, such as "12 locations called: 10 OK, 2 failed"
// (", 1 OK but still late" after the OK ones where there are such, and ", 1 stopped" when the run left a
// session unfinished). When the run ended before it called some locations it counts them to call:
// "12 locations to call: 0 OK, 1 failed, 11 not called".
std::string SummaryLine(const RunSummary& summary, Language language = Language::English);

}  // namespace tellaris
