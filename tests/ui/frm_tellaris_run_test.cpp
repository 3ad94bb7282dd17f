#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "fakes/fake_platform.h"
#include "fakes/more/log_lines.h"
#include "fakes/more/sim_process.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"
#include "ui/steady_day_clock.h"

namespace tellaris {
namespace {

const LocalDateTime Today{2026, 12, 18, 10, 0, 0, 0, 6};

// Runs of the real window against simulated loggers on loopback, with real sockets and events.
class FrmTellarisRunTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureWidgetsApp(); }

    // Locations named so that sorting by name shows them in another order than the book's.
    void startFleet(const std::vector<std::string>& simArguments, int maxConnections) {
        std::vector<std::string> args = {"--loggers", "3", "--date", "2026-12-18", "--time", "10:00", "--days", "2"};
        args.insert(args.end(), simArguments.begin(), simArguments.end());
        sim = std::make_unique<test::SimProcess>(args);
        ASSERT_TRUE(sim->ready()) << sim->failure();
        const char* names[] = {"Zeta", "Alpha", "Mid"};
        std::string book = "BREVANT\r\n";
        for (int k = 1; k <= 3; ++k) {
            book += "[LOCATION]\r\nLOCATIONCODE=" + std::to_string(100 + k) + "\r\nNAME=" + names[k - 1] +
                    "\r\nPLACE=Sim\r\nIPNUMBER=127.0.0.1\r\nPORTNUMBER=" + std::to_string(sim->port(k)) +
                    "\r\nCONNECTIONTYPE=3\r\nAUTOSELECT=1\r\nTIMESYNC=0\r\nMAFILE=1\r\n";
        }
        t.home.write("Orvelle.ini", book);
        Settings& s = t.ctx.settings;
        s.DATAPATH = t.home.folder() + "data/";
        s.BACKUPDATAPATH = t.home.folder() + "backup/";
        s.MAXCONNECTIONS = static_cast<std::int16_t>(maxConnections);
        s.RXTIMEOUT = 5;
        s.REDIAL = 1;
        std::filesystem::create_directories(t.home.path() / "data");
        t.ctx.platform.clock = &clock;
        t.ctx.platform.events = &events;
        t.ctx.platform.sockets = &sockets;
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
    }

    // What the Start button shows the first time events run inside the run.
    void watchStartButtonDuringTheRun() {
        QTimer::singleShot(0, window.get(), [this] {
            captionDuringRun = window->CmdStart->text();
            colourDuringRun = startColour();
            logEnabledDuringRun = window->CmdLog->isEnabled();
        });
    }

    QColor startColour() const { return window->CmdStart->grab().toImage().pixelColor(6, 4); }

    test::TestContext t;
    test::SteadyDayClock clock{Today};
    QtEventPump events{clock};
    QtSocketFactory sockets;
    std::unique_ptr<test::SimProcess> sim;
    std::unique_ptr<FrmTellaris> window;
    QString captionDuringRun;
    QColor colourDuringRun;
    bool logEnabledDuringRun = true;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(FrmTellarisRunTest, TheFirstRowShownAfterSortingIsTheLocationCalled) {
    startFleet({}, 2);
    window->CmdSelectNone->click();
    window->LsvLokatieColumnClick(1);  // Alpha, Mid, Zeta
    ASSERT_EQ(window->LocationAtViewRow(0), 2);
    QAbstractItemModel* shown = window->LsvLokatie->model();
    shown->setData(shown->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    watchStartButtonDuringTheRun();

    window->CmdStart->click();  // returns when the run has ended

    EXPECT_EQ(captionDuringRun, "Stop");
    EXPECT_EQ(colourDuringRun, QColor(255, 0, 0));
    EXPECT_FALSE(logEnabledDuringRun);
    EXPECT_EQ(window->CmdStart->text(), "Start");
    EXPECT_EQ(startColour(), QColor(0, 128, 0));
    EXPECT_TRUE(window->CmdLog->isEnabled());
    EXPECT_FALSE(window->txtTime->text().isEmpty());

    EXPECT_EQ(t.ctx.list.text(2, Column::Connect), "OK");
    EXPECT_EQ(t.ctx.list.text(2, Column::LocCode), "102");  // the code logger 2 reports
    EXPECT_EQ(t.ctx.list.text(2, Column::TotalOK), "OK");
    EXPECT_EQ(shown->index(0, 11).data().toString(), "OK");  // the sorted view shows it in its first row
    for (int k : {1, 3}) EXPECT_EQ(t.ctx.list.text(k, Column::Connect), "") << k;
    const std::string served = sim->stop();
    EXPECT_NE(served.find("logger 2: 1 connections"), std::string::npos) << served;
    EXPECT_EQ(served.find("logger 1:"), std::string::npos) << served;
    EXPECT_EQ(served.find("logger 3:"), std::string::npos) << served;
    EXPECT_TRUE(Contains(test::LoggedTexts(t.ctx), "Session closed!"));
    EXPECT_TRUE(t.messages.shown.empty());
}

TEST_F(FrmTellarisRunTest, StopEndsTheRunAndTheWindowStays) {
    startFleet({"--delay-ms", "300"}, 1);
    window->CmdSelectAll->click();
    QTimer::singleShot(0, window.get(), [this] { window->CmdStart->click(); });

    window->CmdStart->click();

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CmdStart->text(), "Start");
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    EXPECT_TRUE(Contains(log, "Application stopped by hand"));
    EXPECT_TRUE(Contains(log, "Session closed!"));
    const std::string served = sim->stop();
    EXPECT_EQ(served.find("logger 3:"), std::string::npos) << served;
}

TEST_F(FrmTellarisRunTest, ClosingTheWindowDuringARunStopsItAndClosesItsLogFirst) {
    // Slow replies and one connection: the run is still in its first session when the window is closed.
    startFleet({"--delay-ms", "300"}, 1);
    window->CmdSelectAll->click();
    QTimer::singleShot(0, window.get(), [this] { window->CmdClose->click(); });

    window->CmdStart->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(t.ctx.run.Running);
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    ASSERT_TRUE(Contains(log, "Application stopped by hand"));
    ASSERT_TRUE(Contains(log, "Session closed!"));
    EXPECT_EQ(log.back().rfind("Total access time: ", 0), 0u) << log.back();
    const std::string served = sim->stop();
    EXPECT_EQ(served.find("logger 2:"), std::string::npos) << served;
    EXPECT_EQ(served.find("logger 3:"), std::string::npos) << served;
}

TEST_F(FrmTellarisRunTest, ClosingWithFailedSessionsEndsTheRunInsteadOfStartingAnotherRound) {
    // Logger 1 refuses every connection; with three rounds allowed the close still ends the run.
    startFleet({}, 1);
    t.ctx.settings.REDIAL = 3;
    t.ctx.settings.RXTIMEOUT = 1;
    t.ctx.table.location(1).PORTNUMBER = "1";  // nothing listens there
    window->CmdSelectAll->click();
    int passes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (++passes == 1) return;
        if (t.ctx.list.text(1, Column::TotalOK) == "-") {
            closer.stop();
            window->close();
        }
    });
    closer.start(0);

    window->CmdStart->click();

    EXPECT_FALSE(window->isVisible());
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    EXPECT_TRUE(Contains(log, "Session closed!"));
    const std::string served = sim->stop();
    EXPECT_EQ(served.find("logger 3:"), std::string::npos) << served;
}

}  // namespace
}  // namespace tellaris
