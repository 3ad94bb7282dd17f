/*
 * Passes texts to the messages service; only ReportError looks at the A switch, and without a
 * service the text is dropped.
 */
#include "core/error_rule.h"

#include "core/app_context.h"

namespace tellaris {

void ReportError(AppContext& ctx, const std::string& text) {
    if (ctx.settings.SwitchA) return;
    ShowMessage(ctx, text);
}

void ShowMessage(AppContext& ctx, const std::string& text) {
    if (ctx.platform.messages) ctx.platform.messages->show(text);
}

}  // namespace tellaris
