#pragma once

#include <array>
#include <string>

#include "core/language.h"
#include "core/location_list.h"

namespace tellaris {

// The captions of the main window, UTF-8. The English set is the design; the Dutch and German ones replace it.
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

// The Dutch set, the German one; nothing for English and French, which keep the design.
const MainWindowTexts* TranslatedTexts(Language language);

}  // namespace tellaris
