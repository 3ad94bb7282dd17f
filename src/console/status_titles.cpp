#include "console/status_titles.h"

#include "core/text.h"

namespace tellaris {

std::string LocationTitle(const LocationStatus& l) {
    return "location " + std::to_string(l.row) + " (" + l.name + " [" + l.code + "])";
}

std::string StatusHeading(const NightStatus& status) {
    return "Delivery history on " + DateText(status.today) + " (the last " + std::to_string(HistoryDays) +
           " days end yesterday)";
}

}  // namespace tellaris
