#include "ui/window_program.h"

#include <QApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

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
    if (StartUp(*ctx, arguments, hooks) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    // An auto-start run is a run from the start; without it the window takes the folder at Start.
    const PreparedRun prepared = PrepareRun(*ctx, ctx->settings.SwitchA);
    if (prepared.folderInUse) {
        // Standard error too: an auto-start run shows no message box and would otherwise end without a word.
        std::cerr << *prepared.folderInUse << std::endl;
        return ExitCode::StartUpStopped;
    }
    if (prepared.fewerConnections) {
        std::cerr << *prepared.fewerConnections << std::endl;
        if (!ctx->settings.SwitchA) platform.messages.show(*prepared.fewerConnections);
    }

    FrmTellaris window(*ctx);
    platform.messages.setParent(&window);
    window.Load();
    window.showMaximized();
    if (ctx->settings.SwitchA) {
        // The A switch keeps the book's and the list's messages silent; every location never called is named.
        if (const std::string past = PastTheBookMessage(*ctx); !past.empty()) std::cerr << past << std::endl;
        for (int k : RowsLeftOut(*ctx)) std::cerr << LeftOutMessage(*ctx, k) << std::endl;
        QCoreApplication::processEvents();  // the window paints before the wait, which lets no events run
        ctx->platform.clock->sleepMs(1000);
        window.CmdStartClick();
        if (!stayOpen) return 0;
    }
    return app.exec();
}

}  // namespace tellaris
