#include "console/status_text.h"

#include <string>
#include <vector>

#include "console/journal_priority.h"
#include "console/status_titles.h"
#include "console/text_width.h"
#include "core/fill.h"
#include "core/text.h"
#include "status/status_texts.h"
#include "status/delivery_texts.h"

namespace tellaris {

namespace {

constexpr std::size_t ContinuationIndent = 4;
constexpr const char* ListIndent = "  ";

std::size_t LastLineWidth(const std::string& text) {
    const std::size_t newline = text.rfind('\n');
    return DisplayWidth(newline == std::string::npos ? text : text.substr(newline + 1));
}

// The line within the width: it breaks where two of its parts ("; ") meet, and inside a part, at its
// spaces, only where the part alone is wider than a line.
std::string Fitted(const std::string& line, const StatusLayout& layout) {
    if (layout.width == 0) return line;
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find("; ", start);
        parts.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    std::string out = Wrapped(parts[0], 0, ContinuationIndent, layout.width);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // The part, and the ";" after it unless it is the last.
        const std::size_t room = DisplayWidth(parts[i]) + (i + 1 < parts.size() ? 1 : 0);
        if (LastLineWidth(out) + 2 + room <= layout.width) {
            out += "; " + parts[i];
        } else {
            out += ";\n" + std::string(ContinuationIndent, ' ') +
                   Wrapped(parts[i], ContinuationIndent, ContinuationIndent, layout.width);
        }
    }
    return out;
}

// A closing line, a warning from its start on the journal, and the locations it names below it, one a line.
void WriteNamed(const std::string& line, const std::vector<std::string>& names, const StatusLayout& layout,
                std::ostream& out) {
    out << WarningLine(Fitted(line + StatusTextsFor(layout.language).beforeList, layout), layout.journal) << std::endl;
    for (const std::string& name : names) out << WarningLine(ListIndent + name, layout.journal) << std::endl;
}

}  // namespace

void WriteStatusText(const NightStatus& status, const StatusLayout& layout, std::ostream& out) {
    const bool journal = layout.journal;
    const Language language = layout.language;
    const StatusTexts& t = StatusTextsFor(language);
    auto fitted = [&](const std::string& line) { return Fitted(line, layout); };
    out << fitted(StatusHeading(status, language)) << std::endl;
    std::vector<std::string> late;
    std::vector<std::string> neverCalled;
    std::vector<std::string> unreadable;
    // The late locations come first, as the morning looks for them, and with them those whose backup
    // folder cannot be read: they may be late as well, and need a technician.
    for (const bool lateOnes : {true, false}) {
        if (!lateOnes && layout.lateOnly) break;
        for (const LocationStatus& l : status.locations) {
            const bool problem = l.late || l.folderUnreadable();
            if (problem != lateOnes) continue;
            if (l.late) late.push_back(LocationTitle(l, language));
            if (l.folderUnreadable()) unreadable.push_back(LocationTitle(l, language));
            if (!l.leftOut.empty()) {
                neverCalled.push_back(LocationTitle(l, language));
                out << WarningLine(fitted(LocationHeading(l, language)), journal) << std::endl;
                continue;
            }
            const std::string line = LocationHeading(l, language) + (l.autostart ? "" : t.withoutAutostart) + ": " +
                                     DeliveryText(l.history, l.folder, language, "; ", &l.calls);
            out << WarningLine(fitted(line), journal && problem) << std::endl;
        }
    }
    if (!neverCalled.empty())
        WriteNamed(Fill(t.neverCalledCount, {Counted(neverCalled.size(), t.locations)}), neverCalled, layout, out);
    if (!unreadable.empty())
        WriteNamed(Fill(t.folderUnreadableCount, {Counted(unreadable.size(), t.locations)}), unreadable, layout, out);
    if (status.pastTheBook > 0)
        out << WarningLine(
                   fitted(Fill(t.pastTheBook, {Counted(static_cast<std::size_t>(status.pastTheBook), t.locations),
                                               std::to_string(MaxLocations)})),
                   journal)
            << std::endl;
    const std::string autostart = Counted(status.autostartCount(), t.locations);
    if (late.empty()) {
        out << fitted(Fill(t.noneLate, {autostart})) << std::endl;
        return;
    }
    WriteNamed(
        Fill(t.lateCount[late.size() == 1 ? 0 : 1],
             {std::to_string(late.size()), autostart, status.todayOnly ? t.nothingToday : t.nothingSinceYesterday}),
        late, layout, out);
}

}  // namespace tellaris
