/*
 * Presses the buttons of the real window while a simulator process plays the loggers, then
 * compares the rows, the summary, the log and the simulator's own report with what the run should
 * have done. startFleet starts the simulator, writes a book with its ports, fills the settings and
 * then builds and loads the window; a test changes settings after that call. A click on CmdStart
 * returns when the run has ended, so whatever must happen during a run is hung on a timer or a
 * mail callback beforehand and fires from the events handled inside the run.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "fakes/fake_platform.h"
#include "fakes/more/log_lines.h"
#include "fakes/more/sim_process.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "fakes/more/recording_mail.h"
#include "fakes/more/smtp_sink.h"
#include "platform/background_mail_queue.h"
#include "platform/curl/smtp_mailer.h"
#include "platform/real/real_platform.h"
#include "ui/frm_tellaris.h"
#include "ui/row_state_look.h"
#include "ui/row_state_model.h"
#include "ui/row_state_view.h"
#include "ui/run_status_strip.h"
#include "ui/qt_widgets_app.h"
#include "ui/steady_day_clock.h"

namespace tellaris {
namespace {

// The same day and time as the simulator gets in startFleet, so that a logger's clock agrees with
// the window's unless a test makes it differ.
const LocalDateTime Today{2026, 12, 18, 10, 0, 0, 0, 6};

// Runs of the real window against simulated loggers on loopback, with real sockets and events.
class FrmTellarisRunTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureWidgetsApp(); }

    // Locations named so that sorting by name shows them in another order than the book's; scenario is
    // the simulator's scenario (empty: none), extra lines go into every location of the book.
    void startFleet(const std::vector<std::string>& simArguments, int maxConnections, int loggers = 3,
                    const std::string& scenario = "", const std::string& extra = "") {
        // The simulator's clock is set to the moment in Today; both must be changed together.
        std::vector<std::string> args = {
            "--loggers", std::to_string(loggers), "--date", "2026-12-18", "--time", "10:00", "--days", "2"};
        if (!scenario.empty()) {
            // The scenario goes through a file, which must be there before the simulator starts.
            t.home.write("scenario.json", scenario);
            args.insert(args.end(), {"--scenario", t.home.folder() + "scenario.json"});
        }
        // The test's own arguments come after the defaults, so that an option given again, such as
        // --date, can replace the first one.
        args.insert(args.end(), simArguments.begin(), simArguments.end());
        sim = std::make_unique<test::SimProcess>(args);
        ASSERT_TRUE(sim->ready()) << sim->failure();
        // loggers may be 4 at most, as each location takes its name from here. In book order they
        // are Zeta, Alpha, Mid, Omega; sorted by name, location 2 comes first.
        const char* names[] = {"Zeta", "Alpha", "Mid", "Omega"};
        // The book has to open with this marker line, or the window loads no locations from it.
        std::string book = "BREVANT\r\n";
        for (int k = 1; k <= loggers; ++k) {
            // The ports are known once the simulator is ready, which is why the book is written
            // after it has started. AUTOSELECT=1 checks each row on loading, so a test that
            // doesn't touch the selection calls the whole fleet. extra comes last in the location
            // and can give a key again, as TIMESYNC=1 does over the 0 here.
            book += "[LOCATION]\r\nLOCATIONCODE=" + std::to_string(100 + k) + "\r\nNAME=" + names[k - 1] +
                    "\r\nPLACE=Sim\r\nIPNUMBER=127.0.0.1\r\nPORTNUMBER=" + std::to_string(sim->port(k)) +
                    "\r\nCONNECTIONTYPE=3\r\nAUTOSELECT=1\r\nTIMESYNC=0\r\nMAFILE=1\r\n" + extra;
        }
        t.home.write("Orvelle.ini", book);
        Settings& s = t.ctx.settings;
        s.DATAPATH = t.home.folder() + "data/";
        s.BACKUPDATAPATH = t.home.folder() + "backup/";
        s.MAXCONNECTIONS = static_cast<std::int16_t>(maxConnections);
        s.RXTIMEOUT = 5;
        // One round: a failed location is not called again unless a test raises this.
        s.REDIAL = 1;
        std::filesystem::create_directories(t.home.path() / "data");
        // The window works with the platform in the context, so the clock, the events and the
        // sockets are put in place before it is built.
        t.ctx.platform.clock = &clock;
        t.ctx.platform.events = &events;
        t.ctx.platform.sockets = &sockets;
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
    }

    // What the Start button shows the first time events run inside the run.
    void watchStartButtonDuringTheRun() {
        // A click on Start doesn't return to the test before the run is over, so this timer first
        // gets its turn inside the run. Call it right before the click: events handled in between
        // would fire it too early.
        QTimer::singleShot(0, window.get(), [this] {
            captionDuringRun = window->CmdStart->text();
            colourDuringRun = startColour();
            logEnabledDuringRun = window->CmdLog->isEnabled();
        });
    }

    // Reads the colour from the drawn button, near its top left corner, so it tests what the user
    // sees and not just a palette setting.
    QColor startColour() const { return window->CmdStart->grab().toImage().pixelColor(6, 4); }
    // The summary as the strip shows it: it follows the run by itself.
    QString summary() const { return window->findChild<QLabel*>(QStringLiteral("RunSummary"))->text(); }
    // Finds the model by its object name. Its rows follow the book, not the view's sorting: row k
    // - 1 is location k.
    RowStateModel* states() const { return window->findChild<RowStateModel*>(QStringLiteral("RowStateModel")); }

    // Members are destroyed in reverse order: the window goes before the simulator, the sockets,
    // the events, the clock and the context it was given. Keep it declared after them.
    test::TestContext t;
    test::SteadyDayClock clock{Today};
    QtEventPump events{clock};
    QtSocketFactory sockets;
    std::unique_ptr<test::SimProcess> sim;
    std::unique_ptr<FrmTellaris> window;
    QString captionDuringRun;
    QColor colourDuringRun;
    // Starts as true, so that a test expecting false fails if the timer never fired.
    bool logEnabledDuringRun = true;
};

// Matches a whole log line, not a part of one.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Guards the step from a row on the screen to the location behind it: after sorting, view row 0
// holds location 2, and a run that took the row number for the location would call logger 1
// instead.
TEST_F(FrmTellarisRunTest, TheFirstRowShownAfterSortingIsTheLocationCalled) {
    startFleet({}, 2);
    // Loading has checked all three rows; they are cleared so that the one checked below is the
    // only one called.
    window->CmdSelectNone->click();
    window->LsvLokatieColumnClick(1);  // Alpha, Mid, Zeta
    ASSERT_EQ(window->LocationAtViewRow(0), 2);
    QAbstractItemModel* shown = window->LsvLokatie->model();
    // Set through the view's own model, as a click on the check box would, so the sorted row must
    // be translated to its location.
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
    // Model columns count from 0, so 11 is the twelfth column, Total OK.
    EXPECT_EQ(shown->index(0, 11).data().toString(), "OK");  // the sorted view shows it in its first row
    for (int k : {1, 3}) EXPECT_EQ(t.ctx.list.text(k, Column::Connect), "") << k;
    // The simulator's report is the independent witness: it names a logger when that logger had a
    // connection, whatever the window claims.
    const std::string served = sim->stop();
    EXPECT_NE(served.find("logger 2: 1 connections"), std::string::npos) << served;
    EXPECT_EQ(served.find("logger 1:"), std::string::npos) << served;
    EXPECT_EQ(served.find("logger 3:"), std::string::npos) << served;
    EXPECT_TRUE(Contains(test::LoggedTexts(t.ctx), "Session closed!"));
    EXPECT_TRUE(t.messages.shown.empty());
}

// A logger that answers but holds nothing newer than four nights ago: its row ends "OK" and says it is still
// late, in a look of its own, and the summary counts it apart.
TEST_F(FrmTellarisRunTest, ARowThatEndsOkWithNothingSinceYesterdayIsOkStillLate) {
    // The second --date wins over the one from startFleet: the loggers stand at 14 December while
    // the window's day is the 18th, and 18 - 14 gives the 4 nights in the row's text.
    startFleet({"--date", "2026-12-14", "--full-today"}, 2, 2);
    window->CmdSelectAll->click();
    window->CmdStart->click();  // returns when the run has ended

    ASSERT_EQ(t.ctx.list.text(1, Column::TotalOK), "OK");
    QAbstractItemModel* shown = window->LsvLokatie->model();
    const int stateColumn = states()->stateColumn();
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(shown->index(r, stateColumn).data().toString(), QStringLiteral("OK, still late 4 nights")) << r;
        EXPECT_EQ(shown->index(r, 11).data(Qt::BackgroundRole).value<QColor>(),
                  LookOf(BoardState::OkStillLate).background)
            << r;
        // Such a row still counts as a problem, although its Total OK column says OK.
        EXPECT_TRUE(states()->isProblem(r)) << r;
    }
    EXPECT_EQ(summary(), QStringLiteral("2 called: 0 OK, 2 OK but still late, 0 failed"));
}

TEST_F(FrmTellarisRunTest, StopEndsTheRunAndTheWindowStays) {
    // Slow replies and a single connection keep the run busy with its first location when the
    // timer fires.
    startFleet({"--delay-ms", "300"}, 1);
    window->CmdSelectAll->click();
    // CmdStart is the Stop button while a run is going, so this second click, made inside the
    // first one, asks the run to end.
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
    // Fires inside the run that the click below starts; Close then has to stop that run as well as
    // hide the window.
    QTimer::singleShot(0, window.get(), [this] { window->CmdClose->click(); });

    window->CmdStart->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(t.ctx.run.Running);
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    ASSERT_TRUE(Contains(log, "Application stopped by hand"));
    ASSERT_TRUE(Contains(log, "Session closed!"));
    // rfind from position 0 can match at the start alone, so this checks the beginning of the
    // line. Being the last line, it also shows that nothing was logged after the run's closing
    // lines.
    EXPECT_EQ(log.back().rfind("Total access time: ", 0), 0u) << log.back();
    const std::string served = sim->stop();
    EXPECT_EQ(served.find("logger 2:"), std::string::npos) << served;
    EXPECT_EQ(served.find("logger 3:"), std::string::npos) << served;
}

TEST_F(FrmTellarisRunTest, ClosingWithFailedSessionsEndsTheRunInsteadOfStartingAnotherRound) {
    // Logger 1 refuses every connection; with three rounds allowed the close still ends the run.
    startFleet({}, 1);
    // Changed after startFleet, which would otherwise put its own 1 and 5 back.
    t.ctx.settings.REDIAL = 3;
    t.ctx.settings.RXTIMEOUT = 1;
    t.ctx.table.location(1).PORTNUMBER = "1";  // nothing listens there
    window->CmdSelectAll->click();
    int passes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The first turn is let pass, so the window is never closed before the run has handled
        // events once.
        if (++passes == 1) return;
        // A dash in Total OK means that location 1 has failed. With one connection the others are
        // still to be done then, and two more rounds are allowed, so there is plenty left that the
        // close must prevent.
        if (t.ctx.list.text(1, Column::TotalOK) == "-") {
            // Stopped before the close, as events handled while closing could fire the timer
            // again.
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

// A refusing, a wrong-date and a silent logger beside a sound one, over one or two rounds.
class FrmTellarisEndStates : public FrmTellarisRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(FrmTellarisEndStates, FailedRowsShowFailedWithTheirReasonsAndTheSummaryFollowsTheRun) {
    const int rounds = GetParam();
    // Every location has a slot of its own, so that each round calls each failed location once.
    startFleet({}, 4, 4,
               R"({"loggers": [{"refuse": true}, {"wrong_date": "2020-01-01"}, {"silent": ["ReadClock"]}, {}]})",
               "TIMESYNC=1\r\n");
    t.ctx.settings.REDIAL = static_cast<std::int16_t>(rounds);
    t.ctx.settings.RXTIMEOUT = 2;
    QStringList seen;
    QTimer watcher;
    // Looks at the summary whenever events are handled and keeps it when it differs from the last
    // one, so that seen holds the run's summaries in order without repeats.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != summary()) seen << summary();
    });
    watcher.start(0);

    window->CmdStart->click();
    watcher.stop();

    // By location: 1 refuses the connection, 2 keeps a wrong date after it was set, 3 never
    // answers the reading of its clock, and 4 is sound and has no reason to show.
    const std::string reasons[] = {"Connection with corvexlogger failed (IP)!",
                                   "Date/time still wrong after set date/time!", "Receiving date/time failed!", ""};
    // The state cell leads with what failed in a few words.
    const std::string lines[] = {"no connection \u2013 " + reasons[0], "clock: still wrong \u2013 " + reasons[1],
                                 "clock: no answer \u2013 " + reasons[2], ""};
    QAbstractItemModel* shown = window->LsvLokatie->model();
    // The state column stands behind the text columns: they take 0 to ColumnCount - 1, so it has
    // the index ColumnCount.
    const int stateColumn = ColumnCount;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const RowState state = k == 4 ? RowState::Ok : RowState::Failed;
        EXPECT_EQ(states()->stateOf(k - 1), state);
        // The column texts stay as they were: "-" whatever the round.
        EXPECT_EQ(t.ctx.list.text(k, Column::TotalOK), k == 4 ? "OK" : "-");
        const QModelIndex stateCell = shown->index(k - 1, stateColumn);  // unsorted: view row k - 1 is Location k
        EXPECT_EQ(stateCell.data().toString().toStdString(), lines[k - 1]);
        EXPECT_EQ(shown->index(k - 1, 11).data(Qt::BackgroundRole).value<QColor>(), LookOf(state).background);
        const QString tooltip = shown->index(k - 1, 0).data(Qt::ToolTipRole).toString();
        // The tooltip opens with the state on a line of its own and, for a failed row, the full
        // reason on the next.
        EXPECT_TRUE(tooltip.startsWith(QString::fromStdString(k == 4 ? "OK\n" : "FAILED\n" + reasons[k - 1] + "\n")))
            << tooltip.toStdString();
    }
    // Setting the clock went through at location 2; it is the check afterwards that failed, so
    // this column says OK in a row that failed.
    EXPECT_EQ(t.ctx.list.text(2, Column::SetDateTime), "OK");
    // Counts locations, not calls: with two rounds the three failed ones were called twice and
    // still count once each.
    EXPECT_EQ(summary(), QStringLiteral("4 called: 1 OK, 3 failed"));
    // During the run: the counts of each state and the round out of REDIAL.
    EXPECT_TRUE(seen.filter(QStringLiteral("4 to call: 4 waiting, 0 OK, 0 failed")).size() > 0)
        << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.filter(QStringLiteral("running")).size() > 0) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.filter(QStringLiteral(" · round 1 of %1").arg(rounds)).size() > 0)
        << seen.join(QLatin1Char('|')).toStdString();
    // Both sides are true or false: a second round must show with REDIAL 2 and must not show with
    // REDIAL 1.
    EXPECT_EQ(seen.filter(QStringLiteral(" · round 2 of 2")).size() > 0, rounds == 2)
        << seen.join(QLatin1Char('|')).toStdString();
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    // The number in brackets is the round. Location 3, Mid with code 103, fails again in round 2
    // and logs this once; with one round the line must be missing.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Mid - 103 Receiving date/time failed! (2)"), rounds == 2 ? 1 : 0);
}

// Runs the test with one round and with two; the names end in Redial1 and Redial2.
INSTANTIATE_TEST_SUITE_P(Redial, FrmTellarisEndStates, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& tested) {
                             return "Redial" + std::to_string(tested.param);
                         });

TEST_F(FrmTellarisRunTest, AfterTheLastRowTheWindowSaysItIsMailingWithStopStillRed) {
    startFleet({}, 2, 2, "", "SENDMAIL=1\r\nEFROM=tellaris@example.org\r\nETO=office@example.org\r\n");
    t.ctx.settings.SwitchE = true;
    t.ctx.settings.SMTPSERVER = "127.0.0.1";
    // Takes the place of the mail sending, so nothing leaves the process; onSend is called for
    // each mail while the run is still going.
    test::RecordingMail mail;
    mail.attach(t.ctx.platform);
    QStringList duringMail;
    mail.onSend = [&](const test::RecordingMail::Mail&) { duringMail << summary() << window->CmdStart->text(); };

    window->CmdStart->click();

    // An ASSERT, because the lines below index into the list. Two mails with a summary and a
    // caption each make 4.
    ASSERT_EQ(duringMail.size(), 4) << "a mail for each location, two looks at each";
    EXPECT_EQ(duringMail[0], QStringLiteral("2 called: 2 OK, 0 failed · mailing the data files…"));
    EXPECT_EQ(duringMail[1], QStringLiteral("Stop"));
    // The words about mailing go away again once the run has ended.
    EXPECT_EQ(summary(), QStringLiteral("2 called: 2 OK, 0 failed"));
}

TEST_F(FrmTellarisRunTest, StopWhileMailingEndsTheMailsAndNamesEachNotSent) {
    // This server accepts a connection and then holds the mail, so that sending cannot finish by
    // itself.
    test::StallingSmtp server("data");
    startFleet({}, 2, 2, "", "SENDMAIL=1\r\nEFROM=tellaris@example.org\r\nETO=office@example.org\r\n");
    t.ctx.settings.SwitchE = true;
    t.ctx.settings.SMTPSERVER = server.server();
    // Time-outs far past the test's bound: only Stop can end the mail the server holds.
    SmtpMailer mailer({.connectSeconds = 600, .replySeconds = 600, .wholeSeconds = 600});
    BackgroundMailQueue queue(mailer, RealPlatform::WakeEventLoop);
    t.ctx.platform.mails = &queue;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Waits for the server's first connection, so that Stop comes with one mail under way and
        // the other still waiting.
        if (server.connections() == 0) return;
        stopper.stop();
        window->CmdStart->click();
    });
    stopper.start(10);

    window->CmdStart->click();

    EXPECT_FALSE(t.ctx.run.Running);
    EXPECT_EQ(window->CmdStart->text(), QStringLiteral("Start"));
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    // The names of locations 1 and 2. The mail that was cut off and the one that never began must
    // each be reported, and just once.
    for (const char* name : {"Zeta", "Alpha"}) {
        const std::string line = std::string("E-mail: [42] Not sent, the run was stopped: data files of location ") +
                                 name + " to office@example.org";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "Session closed!"), 1);
    // The second mail was dropped from the queue without the server being asked.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(FrmTellarisRunTest, StoppedRowsShowStoppedAndTheRestStaysAsItWas) {
    startFleet({"--delay-ms", "300"}, 1);
    window->CmdSelectAll->click();
    // Stop once the first session has its connection.
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Stopping any earlier would leave location 1 without a connection, and the summary below
        // could not count it as stopped rather than not called.
        if (t.ctx.list.text(1, Column::Connect) != "OK") return;
        stopper.stop();
        window->CmdStart->click();
    });
    stopper.start(0);

    window->CmdStart->click();

    for (int row = 0; row < 3; ++row) {
        // Rows that were never called get the state Stopped too; the summary below keeps them
        // apart, 1 stopped and 2 not called out of 3.
        EXPECT_EQ(states()->stateOf(row), RowState::Stopped) << row;
        EXPECT_EQ(window->LsvLokatie->model()->index(row, 11).data(Qt::BackgroundRole).value<QColor>(),
                  LookOf(RowState::Stopped).background);
    }
    EXPECT_EQ(t.ctx.list.text(1, Column::Connect), "OK") << "its columns keep the last texts written";
    EXPECT_TRUE(window->LsvLokatie->model()
                    ->index(0, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("stopped\n")));
    // One connection: the others were never called.
    EXPECT_EQ(summary(), QStringLiteral("3 to call: 0 OK, 0 failed, 1 stopped, 2 not called"));
}

// Stop, or Close, while a memory step's files wait to be taken, into a backup folder that takes no file:
// the run's end reports each lost copy before its last lines, and the row shows the failure.
class FrmTellarisStoppedSaves : public FrmTellarisRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrmTellarisStoppedSaves, StopOrCloseWhileFilesAreSavedReportsTheLostOnes) {
    const bool close = GetParam();
    startFleet({}, 1, 1, "", "SUBBAKPATH=" + t.home.folder() + "blocked/101\r\n");
    // A plain file where the path needs a folder: anything saved under blocked/101 fails with "Not
    // a directory".
    t.home.write("blocked", "not a folder");
    window->CmdSelectAll->click();
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Acts in the short time between handing over the files and learning that they could not
        // be saved; at any other moment the loss would be reported without Stop or Close having a
        // part in it.
        if (!t.ctx.run.session(1).saving) return;
        stopper.stop();
        if (close) {
            window->close();
        } else {
            window->CmdStart->click();
        }
    });
    stopper.start(0);

    window->CmdStart->click();

    // The one difference between the two endings: Close hides the window, Stop leaves it open.
    EXPECT_EQ(window->isVisible(), !close);
    EXPECT_FALSE(t.ctx.run.Running);
    const std::vector<std::string> log = test::LoggedTexts(t.ctx);
    const auto closed = std::find(log.begin(), log.end(), "Session closed!");
    ASSERT_NE(closed, log.end());
    // The file name is made of the day before Today, 2026-12-17, as 261217, and the location code
    // 101.
    const std::string lost = t.home.folder() + "blocked/101/DF261217.101 SaveError: Not a directory";
    const auto at = std::find(log.begin(), log.end(), lost);
    ASSERT_NE(at, log.end()) << lost;
    // Both point into the same log, so the smaller one was written first: the loss has to be
    // logged before the session is closed.
    EXPECT_LT(at, closed);
    EXPECT_EQ(states()->stateOf(0), RowState::Failed);
    EXPECT_EQ(t.ctx.list.text(1, Column::TotalOK), "-");
}

// Bool() gives false and true, which run as Stop and Close.
INSTANTIATE_TEST_SUITE_P(Ending, FrmTellarisStoppedSaves, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& tested) {
                             return std::string(tested.param ? "Close" : "Stop");
                         });

}  // namespace
}  // namespace tellaris
