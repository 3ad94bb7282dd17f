#include <exception>

#include "platform/error_rule.h"
#include "startup/ensure_directory.h"
#include "startup/settings_ranges.h"
#include "startup/startup.h"
#include "startup/startup_texts.h"

namespace tellaris {

namespace {

// Makes sure the folder of a path setting exists and gives the setting its trailing '/'. A relative
// setting becomes absolute on the program folder, so that every later user finds the same folder.
bool EnsureSettingFolder(const StartupContext& ctx, std::string& setting) {
    std::string copy = setting;
    if (EnsureDirectory(*ctx.platform.files, copy, ctx.platform.program.programFolder)) {
        ShowMessage(ctx, DirectoryMessage(ctx.settings.LANGUAGE, setting));
        return false;
    }
    if (setting.front() != '/') setting = ctx.platform.program.programFolder + setting;
    if (setting.back() != '/') setting += '/';
    return true;
}

}  // namespace

StartUpResult StartUp(const StartupContext& ctx, const std::vector<std::string>& arguments, const StartUpHooks& hooks) {
    Settings& s = ctx.settings;
    try {
        if (hooks.showSplash) hooks.showSplash();
        s.SwitchA = s.SwitchS = s.SwitchTDO = s.SwitchE = false;
        ParseCommandLine(s, arguments);
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("StartUp: ") + e.what());
        return StartUpResult::Stopped;
    }

    if (!ReadSettings(ctx)) {
        ShowMessage(ctx, SettingsMarkerMessage(s.LANGUAGE));
        return StartUpResult::Stopped;
    }
    TakeConnectionsInRange(s);
    // A reading stopped by a faulty line leaves a time-out of 0 that its end would have replaced.
    if (s.RXTIMEOUT == 0) s.RXTIMEOUT = 2;

    if (!EnsureSettingFolder(ctx, s.DATAPATH)) return StartUpResult::Stopped;
    if (!EnsureSettingFolder(ctx, s.BACKUPDATAPATH)) return StartUpResult::Stopped;

    // The splash stays on screen; no events run, and a stop is looked for every tenth of a second.
    const int waitMs = hooks.startWait ? 2000 : 0;
    constexpr int LookMs = 100;
    for (int waited = 0; waited < waitMs && !(hooks.stopAsked && hooks.stopAsked()); waited += LookMs)
        ctx.platform.clock->sleepMs(LookMs);
    if (hooks.closeSplash) hooks.closeSplash();
    return StartUpResult::Ready;
}

}  // namespace tellaris
