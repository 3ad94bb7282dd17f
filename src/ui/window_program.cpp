#include "ui/window_program.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/stop_signals.h"
#include "startup/startup.h"
#include "status/exit_code.h"
#include "status/left_out.h"
#include "status/prepare_run.h"
#include "ui/frm_splash.h"
#include "ui/frm_tellaris.h"
#include "ui/window_platform.h"

namespace tellaris {

int RunWindowProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Ours, for a first look such as the demo's: with the A switch the window stays open after the run,
    // until the user closes it. It is no switch of the specified rule and takes no token place there.
    const bool stayOpen = std::erase(arguments, std::string("--stay-open")) > 0;

    WindowPlatform platform;
    auto ctx = std::make_unique<Program>();
    platform.wire(*ctx);

    std::unique_ptr<frmSplash> splash;
    StartUpHooks hooks;
    hooks.showSplash = [&] {
        splash = std::make_unique<frmSplash>(ctx->platform.program.programFileName);
        splash->show();
        QCoreApplication::processEvents();  // so that it paints before the start-up goes on
    };
    hooks.closeSplash = [&] {
        if (splash) splash->closeSplash();
    };
    hooks.stopAsked = [] { return StopSignalled() != 0; };
    if (StartUp(*ctx, arguments, hooks) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    // A stop in the start-up wait: an auto-start run still opens and closes as a stopped run, for its log.
    if (StopSignalled() && !ctx->settings.SwitchA) return ExitCode::NotAllOk;
    // An auto-start run is a run from the start; without it the window takes the folder at Start.
    const PreparedRun prepared = PrepareRun(*ctx, ctx->settings.SwitchA);
    if (!prepared.mayRun()) {
        // Standard error too: an auto-start run shows no message box and would otherwise end without a word.
        std::cerr << *prepared.whyNot() << std::endl;
        if (!ctx->settings.SwitchA && prepared.noRoom) platform.messages.show(*prepared.noRoom);
        return ExitCode::StartUpStopped;
    }
    if (prepared.fewerConnections) {
        std::cerr << *prepared.fewerConnections << std::endl;
        if (!ctx->settings.SwitchA) platform.messages.show(*prepared.fewerConnections);
    }

    FrmTellaris window(*ctx);
    platform.messages.setParent(&window);
    // A stop signal closes the window once no run goes on: a run stops at its next wait for events first,
    // with every outcome and line in its log.
    std::function<void()> closeWhenIdle = [&] {
        if (ctx->run.Running) {
            QTimer::singleShot(100, &window, closeWhenIdle);
            return;
        }
        window.close();
    };
    platform.real.events.signalArrived = closeWhenIdle;
    window.Load();
    window.showMaximized();
    if (ctx->settings.SwitchA) {
        // The A switch keeps the book's and the list's messages silent; every location never called is named.
        if (const std::string past = PastTheBookMessage(*ctx); !past.empty()) std::cerr << past << std::endl;
        for (int k : RowsLeftOut(*ctx)) std::cerr << LeftOutMessage(*ctx, k) << std::endl;
        QCoreApplication::processEvents();  // the window paints before the wait, which lets no events run
        if (!StopSignalled()) ctx->platform.clock->sleepMs(1000);
        window.CmdStartClick();
        if (StopSignalled()) return ExitCode::NotAllOk;  // as tellaris-cli's stopped run
        if (!stayOpen) return 0;
    }
    const int code = app.exec();
    return StopSignalled() ? ExitCode::NotAllOk : code;
}

}  // namespace tellaris
