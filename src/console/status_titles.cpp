/*
 * Words a location's title, its heading and the first line of the status by filling the patterns
 * of the chosen language; a heading is the title, followed by the verdict's words where there is
 * more to say.
 */
#include "console/status_titles.h"

#include "core/fill.h"
#include "core/text.h"
#include "status/status_texts.h"
#include "status/verdict.h"

namespace tellaris {

std::string LocationTitle(const LocationStatus& l, Language language) {
    return Fill(StatusTextsFor(language).location, {std::to_string(l.row), l.name, l.code});
}

std::string LocationHeading(const LocationStatus& l, Language language) {
    const Verdict verdict = VerdictOf(l, nullptr);
    // A folder that cannot be read is said where its history would stand.
    const bool plain = verdict == Verdict::Fresh || verdict == Verdict::FolderUnreadable;
    // The comma comes with the verdict's words, so a plain location ends at its title.
    return LocationTitle(l, language) + (plain ? "" : ", " + VerdictWords(l, verdict, language));
}

std::string StatusHeading(const NightStatus& status, Language language) {
    return Fill(StatusTextsFor(language).heading, {DateText(status.today), std::to_string(HistoryDays)});
}

}  // namespace tellaris
