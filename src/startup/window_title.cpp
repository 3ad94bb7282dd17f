#include "startup/window_title.h"

namespace tellaris {

std::string WindowTitle(const StartupContext& ctx) {
    const std::string& language = ctx.settings.LANGUAGE;
    const bool tdo = ctx.settings.SwitchTDO;
    const std::string n = std::to_string(ctx.table.LocationCount);
    // The two German and the two Dutch titles differ on purpose, as the operators know them.
    if (language == "D") return tdo ? "Tellaris - Standorte: " + n + " - TDO" : "Tellaris - StandOrte: " + n;
    if (language == "NL") return tdo ? "Tellaris - Lokaties: " + n + " - TDO" : "Tellaris - Locaties: " + n;
    return tdo ? "Tellaris - Locations: " + n + " - TDO" : "Tellaris - Locations: " + n;
}

}  // namespace tellaris
