#pragma once

#include <string>

#include "core/language.h"

namespace tellaris {

// The texts of the counts window in one language, UTF-8, with Qt's %1, %2 for what is filled in. Only
// const char* members, so that a test can walk them all.
struct CountsWindowTexts {
    const char* title;  // %1 name, %2 location code
    const char* earlierDay;
    const char* laterDay;
    const char* dayOf;       // %1 the day's number, %2 of how many
    const char* noDayFiles;  // %1 location code, %2 folder
    const char* cannotShow;  // %1 the fault
    const char* noColumns;
    const char* totals;
    const char* interval;     // the time axis without stamps
    const char* intervalEnd;  // the time axis with stamps
    const char* count;
    const char* menuItem;  // in the main window's row menu
    const char* lastDays;  // %1 days ending today, the strip of days on file
    const char* dayIs;     // %1 the day, %2 what the strip says of it
    const char* close;
    const char* column;  // %1 the column's number, for a column without a name
    const char* directionIn;
    const char* directionOut;
    const char* directionBoth;
    // The key of the strip of days, and what a day's tooltip says of it.
    const char* onFile;
    const char* partDay;
    const char* missing;
    const char* stillInLogger;
    const char* lost;
    const char* beforeFirstFile;
};

const CountsWindowTexts& CountsTextsFor(Language language);

}  // namespace tellaris
