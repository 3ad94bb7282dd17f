#include "console/status_text.h"

#include "console/journal_priority.h"
#include "console/status_titles.h"
#include "console/text_width.h"
#include "core/text.h"
#include "datafiles/delivery_history.h"

namespace tellaris {

namespace {

constexpr std::size_t ContinuationIndent = 4;
constexpr const char* ListIndent = "  ";

// A closing line and the locations it names below it, one a line.
void WriteNamed(const std::string& line, const std::vector<std::string>& names, bool journal, std::ostream& out) {
    out << line << ":" << std::endl;
    for (const std::string& name : names) out << WarningLine(ListIndent + name, journal) << std::endl;
}

}  // namespace

void WriteStatusText(const NightStatus& status, const StatusLayout& layout, std::ostream& out) {
    const bool journal = layout.journal;
    auto fitted = [&](const std::string& line) {
        return layout.width > 0 ? Wrapped(line, 0, ContinuationIndent, layout.width) : line;
    };
    out << StatusHeading(status) << std::endl;
    std::vector<std::string> late;
    std::vector<std::string> neverCalled;
    // The late locations come first, as the morning looks for them.
    for (const bool lateOnes : {true, false}) {
        if (!lateOnes && layout.lateOnly) break;
        for (const LocationStatus& l : status.locations) {
            if (l.late != lateOnes) continue;
            if (l.late) late.push_back(LocationTitle(l));
            if (!l.leftOut.empty()) {
                neverCalled.push_back(LocationTitle(l));
                out << WarningLine(fitted(LocationHeading(l)), journal) << std::endl;
                continue;
            }
            const std::string line = LocationHeading(l) + (l.autostart ? "" : " without AUTOSTART 1") + ": " +
                                     DeliveryHistoryText(l.history, l.folder, "; ", &l.calls);
            out << WarningLine(fitted(line), journal && l.late) << std::endl;
        }
    }
    if (!neverCalled.empty())
        WriteNamed(WarningLine(Plural(neverCalled.size(), "location"), journal) + " never called", neverCalled, journal,
                   out);
    if (status.pastTheBook > 0)
        out << WarningLine(Plural(static_cast<std::size_t>(status.pastTheBook), "location"), journal)
            << " after the first " << MaxLocations << " never called" << std::endl;
    const std::size_t autostart = status.autostartCount();
    if (late.empty()) {
        out << "None of " << Plural(autostart, "location") << " with AUTOSTART 1 is late" << std::endl;
        return;
    }
    WriteNamed(WarningLine(std::to_string(late.size()), journal) + " of " + Plural(autostart, "location") +
                   " with AUTOSTART 1 " + (late.size() == 1 ? "is" : "are") + " late, with nothing from " +
                   (status.todayOnly ? "today" : "yesterday or later"),
               late, journal, out);
}

}  // namespace tellaris
