#pragma once

#include <array>
#include <string>

#include "core/location_list.h"

namespace tellaris {

// The captions of the main window, UTF-8. The English set is the design; "NL" and "D" replace it.
struct MainWindowTexts {
    std::string title;
    std::string selectAll;
    std::string selectNone;
    std::string reviewLog;
    std::string start;
    std::string close;
    std::string totalTime;
    std::array<std::string, ColumnCount> columns;  // columns[0] is column 1
};

const MainWindowTexts& DesignTexts();

// The Dutch set for "NL", the German one for "D"; nothing for any other code ("DL" and "FR" included).
const MainWindowTexts* TranslatedTexts(const std::string& language);

}  // namespace tellaris
