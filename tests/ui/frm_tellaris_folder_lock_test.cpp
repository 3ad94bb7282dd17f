#include <gtest/gtest.h>

#include <QPushButton>
#include <chrono>
#include <string>

#include "core/calendar_day.h"
#include "e2e/fleet_fixture.h"
#include "platform/posix/posix_folder_lock.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"
#include "ui/steady_day_clock.h"

namespace tellaris {
namespace {

// The fleet's today at 12:00, as the window's clock starts it.
LocalDateTime FleetStart() {
    LocalDateTime start = StartOfDay(test::FleetToday());
    start.hour = 12;
    return start;
}

// The real window in this process and tellaris-cli as a second process, on one program folder with
// the real lock: the window holds the folder only while its run works on it.
class WindowFolderLock : public test::FleetRun {
protected:
    void SetUp() override { test::EnsureWidgetsApp(); }

    // scenario: the fleet's, as startFleet takes it.
    void openWindow(const std::string& scenario = "") {
        startFleet(2, scenario);
        setting("RXTIMEOUT", "10");
        setting("MAXCONNECTIONS", "1");
        t.ctx.platform.program.programFolder = home.folder();
        Settings& s = t.ctx.settings;
        s.DATAPATH = home.folder() + "data/";
        s.BACKUPDATAPATH = home.folder() + "backup/";
        s.MAXCONNECTIONS = 1;
        s.RXTIMEOUT = 10;
        s.REDIAL = 1;
        t.ctx.platform.clock = &clock;
        t.ctx.platform.events = &events;
        t.ctx.platform.sockets = &sockets;
        t.ctx.platform.folderLock = &lock;
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
    }
    bool cliStarted() const { return log().find("Logfile Tellaris") != std::string::npos; }
    std::string inUse(pid_t holder) const {
        return "The program folder " + home.folder() + " is in use by process " + std::to_string(holder) + " (" +
               home.folder() + "Tellaris.lock); this run ends without calling any logger";
    }
    // Start, as the user presses it; it returns when the run has ended.
    void pressStart() { window->CmdStart->click(); }

    test::TestContext t;
    test::SteadyDayClock clock{FleetStart()};
    QtEventPump events{clock};
    QtSocketFactory sockets;
    PosixFolderLock lock;
    std::unique_ptr<FrmTellaris> window;
};

// A window left open keeps no timed run off, before and after a run of its own.
TEST_F(WindowFolderLock, AnOpenWindowWithoutARunLetsACliRunTakeTheFolder) {
    openWindow();
    const test::ProgramResult before = runCli({"/A"});
    EXPECT_EQ(before.exitCode, 0) << before.out << before.err;
    EXPECT_EQ(before.err, "");

    pressStart();
    EXPECT_FALSE(t.ctx.run.Running);
    EXPECT_EQ(t.ctx.list.text(1, Column::TotalOK), "OK");
    EXPECT_EQ(t.ctx.list.text(2, Column::TotalOK), "OK");
    EXPECT_TRUE(t.messages.shown.empty()) << t.messages.shown.front();

    const test::ProgramResult after = runCli({"/A"});
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_EQ(after.err, "");
    EXPECT_EQ(test::Count(log(), "Logfile Tellaris"), 3) << log();
    const std::string served = sim->stop();
    EXPECT_NE(served.find("served 6 connections"), std::string::npos) << served;
}

// Start while a timed run holds the folder names the holder, calls nobody, and leaves the window usable:
// a Start after that run has ended runs.
TEST_F(WindowFolderLock, StartWhileACliRunHoldsTheFolderNamesTheHolderAndCallsNobody) {
    // The first logger answers slowly, so that the run is still calling it when the test presses Start.
    openWindow(R"({"loggers": [{"delay_ms": 300}, {}]})");
    pid_t holder = 0;
    bool runningAfterPress = true;
    std::string logAfterPress;
    const test::ProgramResult cli = runCli({"/A"}, [&](pid_t pid) {
        if (holder != 0 || !cliStarted()) return;
        holder = pid;
        pressStart();
        runningAfterPress = t.ctx.run.Running;
        logAfterPress = log();
    });
    ASSERT_NE(holder, 0);
    EXPECT_EQ(cli.exitCode, 0) << cli.out << cli.err;
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0], inUse(holder));
    EXPECT_FALSE(runningAfterPress);
    EXPECT_EQ(test::Count(logAfterPress, "Logfile Tellaris"), 1) << logAfterPress;
    for (int k : {1, 2}) EXPECT_EQ(t.ctx.list.text(k, Column::Connect), "") << k;
    EXPECT_TRUE(window->CmdStart->isEnabled());
    EXPECT_EQ(window->CmdStart->text(), "Start");

    pressStart();
    EXPECT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.ctx.list.text(1, Column::TotalOK), "OK");
    EXPECT_EQ(t.ctx.list.text(2, Column::TotalOK), "OK");
    EXPECT_EQ(test::Count(log(), "Logfile Tellaris"), 2) << log();
    const std::string served = sim->stop();
    EXPECT_NE(served.find("served 4 connections"), std::string::npos) << served;
}

}  // namespace
}  // namespace tellaris
