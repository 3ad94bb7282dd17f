#include "startup/window_title.h"

#include "core/language.h"

namespace tellaris {

std::string WindowTitle(const StartupContext& ctx) {
    const Language language = LanguageOf(ctx.settings.LANGUAGE);
    const bool tdo = ctx.settings.SwitchTDO;
    const std::string n = std::to_string(ctx.table.LocationCount);
    // The two German and the two Dutch titles differ on purpose, as the operators know them.
    if (language == Language::German)
        return tdo ? "Tellaris - Standorte: " + n + " - TDO" : "Tellaris - StandOrte: " + n;
    if (language == Language::Dutch) return tdo ? "Tellaris - Lokaties: " + n + " - TDO" : "Tellaris - Locaties: " + n;
    return tdo ? "Tellaris - Locations: " + n + " - TDO" : "Tellaris - Locations: " + n;
}

}  // namespace tellaris
