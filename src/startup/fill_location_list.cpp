#include <exception>
#include <optional>

#include "platform/error_rule.h"
#include "core/left_out_cause.h"
#include "core/text.h"
#include "startup/ensure_directory.h"
#include "startup/location_code.h"
#include "startup/port_number.h"
#include "startup/startup.h"

namespace tellaris {

namespace {

// A fault of one location is reported and that location passed over, instead of ending the whole list.
void ReportLocationFault(const StartupContext& ctx, int k, const std::string& text) {
    ReportWarning(ctx, LocationFaultMessage(k, ctx.table.location(k), text));
}

// Whether a selection field holds the number wanted. An empty field holds no number and no fault.
bool HoldsNumber(const StartupContext& ctx, int k, const char* key, const std::string& value, double wanted) {
    if (value.empty()) return false;
    const std::optional<double> number = ParseNumber(value);
    if (!number) {
        ReportLocationFault(ctx, k, NotANumberMessage(key, value));
        return false;
    }
    return *number == wanted;
}

}  // namespace

std::string LocationFaultMessage(int k, const Location& location, const std::string& text) {
    return "Orvelle.ini location " + std::to_string(k) + " (" + location.NAME + " [" + location.LOCATIONCODE +
           "]): " + text;
}

void FillLocationList(const StartupContext& ctx) {
    try {
        ctx.list.clear();
        ctx.table.notCalledFor.assign(ctx.table.notCalledFor.size(), LeftOutCause{});
        for (int k = 1; k <= ctx.table.LocationCount; ++k) {
            const Location& location = ctx.table.location(k);
            LeftOutCause& notCalled = ctx.table.notCalledFor.at(static_cast<std::size_t>(k));
            // A run leaves it out for the first fault found.
            const auto leaveOut = [&](const LeftOutCause& why) {
                if (notCalled.empty()) notCalled = why;
            };
            const auto reportAndLeaveOut = [&](const LeftOutCause& why) {
                ReportLocationFault(ctx, k, LeftOutText(why));
                leaveOut(why);
            };
            const int row = ctx.list.addRow(location.NAME + " " + location.PLACE + " [" + location.LOCATIONCODE + "]");
            if (HoldsNumber(ctx, k, "CONNECTIONTYPE", location.CONNECTIONTYPE, 3)) {
                ctx.list.setText(row, Column::IpNumber, location.IPNUMBER);
                ctx.list.setText(row, Column::Port, location.PORTNUMBER);
            }
            const bool preChecked = ctx.settings.SwitchA ? HoldsNumber(ctx, k, "AUTOSTART", location.AUTOSTART, 1)
                                                         : HoldsNumber(ctx, k, "AUTOSELECT", location.AUTOSELECT, 1);
            if (ctx.settings.SwitchA && !location.AUTOSTART.empty() && !ParseNumber(location.AUTOSTART))
                leaveOut(LeftOutCause{LeftOutKind::AutostartNoNumber, location.AUTOSTART, 0, {}});
            // A code that cannot name a folder is never called, and no folder is made for it.
            const bool codeUsable = LocationCodeUsable(location.LOCATIONCODE);
            if (!codeUsable) reportAndLeaveOut(UnusableLocationCodeReason(location.LOCATIONCODE));
            const int sharesCode = codeUsable ? EarlierLocationWithCode(ctx.table, k) : 0;
            if (sharesCode) reportAndLeaveOut(SharedLocationCodeReason(ctx.table, sharesCode));
            // A port that is no port would end the whole run when the location is called.
            const bool portUsable = PortNumberUsable(location.PORTNUMBER);
            if (!portUsable) {
                ReportLocationFault(ctx, k, LeftOutText(UnusablePortNumberReason(location.PORTNUMBER)));
                if (!location.IPNUMBER.empty()) leaveOut(UnusablePortNumberReason(location.PORTNUMBER));
            }
            ctx.list.setChecked(row, preChecked && codeUsable && !sharesCode && portUsable);
            if (codeUsable && !sharesCode && !location.LOCATIONCODE.empty()) {
                std::string backup = ctx.settings.BACKUPDATAPATH + location.LOCATIONCODE;
                if (EnsureDirectory(*ctx.platform.files, backup, ctx.platform.program.programFolder)) {
                    // Unchecked without a message, as the window has it; the outputs still say why.
                    ctx.list.setChecked(row, false);
                    leaveOut(LeftOutCause{LeftOutKind::BackupFolder, backup, 0, {}});
                }
            }
        }
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("FillLocationList: ") + e.what());
    }
}

}  // namespace tellaris
