/*
 * Fills the location list only after ReadLocationBook succeeds; otherwise shows a message chosen
 * by LANGUAGE.
 */
#include "platform/error_rule.h"
#include "startup/startup.h"
#include "startup/startup_texts.h"

namespace tellaris {

bool GetLokaties(const StartupContext& ctx) {
    if (ReadLocationBook(ctx)) {
        FillLocationList(ctx);
        return true;
    }
    ShowMessage(ctx, BookMessage(ctx.settings.LANGUAGE));
    return false;
}

}  // namespace tellaris
