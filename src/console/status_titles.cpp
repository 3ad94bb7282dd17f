#include "console/status_titles.h"

#include "core/text.h"
#include "status/verdict.h"

namespace tellaris {

std::string LocationTitle(const LocationStatus& l) {
    return "location " + std::to_string(l.row) + " (" + l.name + " [" + l.code + "])";
}

std::string LocationHeading(const LocationStatus& l) {
    const Verdict verdict = VerdictOf(l, nullptr);
    return LocationTitle(l) + (verdict == Verdict::Fresh ? "" : ", " + VerdictWords(l, verdict));
}

std::string StatusHeading(const NightStatus& status) {
    return "Delivery history on " + DateText(status.today) + " (the last " + std::to_string(HistoryDays) +
           " days end yesterday)";
}

}  // namespace tellaris
