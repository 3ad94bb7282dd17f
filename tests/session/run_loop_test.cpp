/*
 * Pins the run loop itself: which rows are called, how sessions are admitted to a limited number
 * of sockets, how replies reach them, and what a finished run leaves in the columns and the log.
 * Most tests run the whole loop on a fake clock with fake loggers, while one builds a single
 * session by hand and drives it pass by pass. Where timing matters, a hook or a wrapped event pump
 * decides when bytes arrive and how fast the clock moves. Rows that must not be called are checked
 * by their empty columns, and in several tests by a logger that received no frames.
 */
#include <gtest/gtest.h>

#include "report/session_log.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "fakes/more/fake_socket.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

using RunLoopTest = SessionTest;

TEST_F(RunLoopTest, CleanTodaySessionFillsTheColumnsAndClosesTheRun) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    run();

    EXPECT_EQ(column(1, Column::Connect), "OK");
    EXPECT_EQ(column(1, Column::LocCode), "101");
    EXPECT_EQ(column(1, Column::DateTime), "18-12-2026  10:00");
    EXPECT_EQ(column(1, Column::SetDateTime), "nvt");
    EXPECT_EQ(column(1, Column::MemSize), "1000");
    // Both this column and Response must read 660.
    EXPECT_EQ(column(1, Column::BufCnt), std::to_string(16 * 40 + 20));
    EXPECT_EQ(column(1, Column::Response), std::to_string(16 * 40 + 20));
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(1, Column::Stap), "250");
    // The session itself has gone on to 300, while the Stap column keeps 250, the last step
    // written to it.
    EXPECT_EQ(StepNumber(session(1).step), 300);
    EXPECT_FALSE(session(1).Active);
    EXPECT_EQ(ctx.run.ActiveCount, 0);
    EXPECT_EQ(logCount("Session closed!"), 1);
    EXPECT_EQ(t.runView.startCaption, "Start");
    EXPECT_TRUE(t.runView.logEnabled);
    EXPECT_FALSE(ctx.run.Running);
    EXPECT_EQ(sockets.connectedNow(), 0);
    EXPECT_EQ(session(1).outcome, Outcome::Ok);
    // -1 means that the session holds no socket any more; it gave its one back when it ended.
    EXPECT_EQ(session(1).SocketIndex(), -1);
}

TEST_F(RunLoopTest, TheRunMakesItsSocketsOnceAndKeepsThemForTheNextRun) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    // The pool is empty until the first start makes it, so preparing the locations must not create
    // sockets.
    EXPECT_EQ(ctx.run.Ws.size(), 0);
    StartConnect(ctx);
    EXPECT_EQ(ctx.run.Ws.size(), 5);
    StartConnect(ctx);
    // Still 5 after the second start: the pool is used again and does not grow to 10.
    EXPECT_EQ(ctx.run.Ws.size(), 5);
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
}

// A pump that holds events back everywhere except after a whole pass, as a throttled one may.
struct EventsOnlyAfterPasses : EventPump {
    explicit EventsOnlyAfterPasses(EventPump& wrapped) : inner(wrapped) {}
    // Dropped on purpose: a session that relies on events between two visits would never get its
    // reply.
    void processEvents() override {}
    // Goes to the ordinary call of the wrapped pump, so held events are let through here.
    void processEventsNow() override { inner.processEvents(); }
    void waitForEventsUntil(double until) override { inner.waitForEventsUntil(until); }
    // Only a reference, so the wrapped pump has to outlive this one.
    EventPump& inner;
};

TEST_F(RunLoopTest, RepliesReachTheSessionsThroughTheEventsAfterEachPass) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    SetTodayCounts(addLocation("South"), 10, 0, 15);
    // Two sessions share each pass here, and both must finish although no events run between their
    // visits.
    EventsOnlyAfterPasses pump(t.events);
    ctx.platform.events = &pump;
    run();

    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(2, Column::TotalOK), "OK");
}

// A reply the system holds while the pump holds events back is taken in before the session's visit, so
// that the session moves on in this pass, as after a run of events.
TEST(ProcessingPassTest, BytesTheSystemHoldsForASessionAreTakenInBeforeItsVisit) {
    TestContext t;
    FakeSocketFactory factory;
    t.ctx.platform.sockets = &factory;
    EventsOnlyAfterPasses pump(t.events);
    t.ctx.platform.events = &pump;
    t.ctx.settings.MAXCONNECTIONS = 1;
    t.ctx.table.LocationCount = static_cast<std::int16_t>(t.ctx.list.addRow("North"));
    t.ctx.table.location(1).LOCATIONCODE = "101";
    // Has to follow the factory and MAXCONNECTIONS settings, since it makes the sockets from them;
    // one slot gives the one socket read below.
    CreateSockets(t.ctx);
    FakeSocket& socket = *factory.made.at(0);
    socket.stateValue = Socket::StateConnected;
    // Hands over whatever the system holds at that moment, so bytes put there between two passes
    // stay unseen until something asks for them.
    t.events.hook = [&] { socket.arrive(); };
    LocationSession& ses = t.ctx.run.session(1);
    // Puts the session where a run would have it while it waits for the location code: active,
    // owning socket 0, with two seconds left.
    ses.Active = true;
    ses.connection = t.ctx.run.Ws.take(0);
    ses.step = Step::ReceiveLocationCode;
    ses.Deadline = t.clock.runSeconds() + 2;

    int current = 0;
    ProcessingPass(t.ctx, current);
    EXPECT_EQ(ses.step, Step::ReceiveLocationCode) << "nothing has come yet";
    // The length is given because the first byte is zero and would end a plain C string. 0x0065 is
    // 101, the code of the location, so the session accepts the reply.
    socket.systemHolds = ReplyFrame(std::string("\x00\x65", 2));
    ProcessingPass(t.ctx, current);
    // The bytes came after the events of the first pass, so only a fetch before the visit can move
    // the session on in this one.
    EXPECT_EQ(ses.step, Step::AskClock);
    EXPECT_EQ(t.ctx.list.text(1, Column::LocCode), "101");
}

TEST_F(RunLoopTest, RunHeaderLinesInOrder) {
    ctx.settings.SwitchTDO = true;
    ctx.settings.MAXCONNECTIONS = 3;
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    addLocation("Unchecked");
    // Of the three rows one is unchecked and one has no port. The header counts 3 on the list and
    // 2 to call, because the row without a port is still checked.
    ctx.list.setChecked(2, false);
    addLocation("No port");
    location(3).PORTNUMBER.clear();
    run();

    const std::string text = log();
    // Position 0 means that the log begins with this line. The search stops before the version,
    // which is not compared.
    EXPECT_EQ(text.find("-   Logfile Tellaris Date: 18-12-2026 Time: 10:00:00   V:"), 0u) << text;
    const std::string body =
        "\r\n-   AutoStart = ON\r\n-   Only Counts from of Today (TDO)\r\n-   Total locations on list : 3\r\n"
        "-   Number of locations to call : 2\r\n-   Number of Max connections : 3\r\n\r\n";
    EXPECT_NE(text.find(body), std::string::npos) << text;
    EXPECT_NE(text.find("   Start application\r\n"), std::string::npos);
    EXPECT_EQ(column(3, Column::Connect), "");  // counted, never called
    EXPECT_EQ(sockets.find("127.0.0.1", 5003)->frames.size(), 0u);
}

TEST_F(RunLoopTest, ARowCheckedByHandWhoseCodeCannotNameAFolderIsNotCalled) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    SetTodayCounts(addLocation("Escape"), 10, 0, 15);
    // Joined to the backup path, this code would lead out of the backup folder, so the row must be
    // passed over before any folder is made.
    location(2).LOCATIONCODE = "../escape";
    run();

    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(2, Column::Connect), "");
    EXPECT_EQ(column(2, Column::TotalOK), "");
    EXPECT_EQ(sockets.find("127.0.0.1", 5002)->frames.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(ctx.settings.BACKUPDATAPATH + "../escape"));
}

TEST_F(RunLoopTest, ARowCheckedByHandWithAnEarlierRowsCodeIsNotCalled) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    SetTodayCounts(addLocation("Twin"), 10, 0, 15);
    // The code names the location's folder and files, so two rows with the same one would write
    // over each other. The earlier row keeps it and is called.
    location(2).LOCATIONCODE = location(1).LOCATIONCODE;
    run();

    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(2, Column::Connect), "");
    EXPECT_EQ(column(2, Column::TotalOK), "");
    EXPECT_EQ(sockets.find("127.0.0.1", 5002)->frames.size(), 0u);
}

// Such a port would end the whole run through the error exit when the location is called.
TEST_F(RunLoopTest, RowsCheckedByHandWhosePortIsNoPortAreNotCalledAndTheOthersAre) {
    ctx.settings.SwitchTDO = true;
    // Covers letters, both ends of the range (0 and 65536, where 1 to 65535 are ports), a negative
    // number, a much too large one, and a letter O among digits, which a parser that stops at the
    // first bad character would read as 4.
    const char* const badPorts[] = {"abc", "0", "65536", "-1", "99999", "4O002"};
    for (int row = 1; row <= 6; ++row) {
        addLocation(badPorts[row - 1]);
        location(row).PORTNUMBER = badPorts[row - 1];
    }
    SetTodayCounts(addLocation("North"), 10, 0, 15);
    run();

    EXPECT_EQ(ctx.run.ErrorText, "");
    // The valid row comes last, so the loop has to get past all six bad ones to reach it.
    EXPECT_EQ(column(7, Column::TotalOK), "OK");
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(column(row, Column::Connect), "") << badPorts[row - 1];
        EXPECT_EQ(column(row, Column::TotalOK), "") << badPorts[row - 1];
    }
}

TEST_F(RunLoopTest, NoMarkedLocationShowsTheMessageByLanguage) {
    // D and NL have their own text and the other values here get the English one, so DL is not
    // taken for German.
    const std::pair<const char*, const char*> cases[] = {{"D", "Kein Standort gewählt!"},
                                                         {"NL", "Geen lokatie geselecteerd!"},
                                                         {"FR", "No location selected!"},
                                                         {"DL", "No location selected!"},
                                                         {"", "No location selected!"}};
    addLocation("No address");
    // Without an address the only row cannot be called, so each press finds nothing to do.
    location(1).IPNUMBER.clear();
    prepare();
    for (const auto& [language, message] : cases) {
        ctx.settings.LANGUAGE = language;
        t.messages.shown.clear();
        // No run begins, so each press in the loop is a start again and never a stop.
        PressStartStop(ctx);
        ASSERT_EQ(t.messages.shown.size(), 1u) << language;  // also with the A switch
        EXPECT_EQ(t.messages.shown[0], message);
    }
    EXPECT_EQ(t.runView.startCaption, "Start");
    // The check comes before the log header is written, so a refused start leaves no trace in the
    // log.
    EXPECT_EQ(log(), "");
}

// Twelve rows share five slots, so row 6 can be admitted only when one of the first five has
// ended. The watch checks this at the moment its Connect column turns to "Try", when at least one
// of those rows must stand at step 300.
TEST_F(RunLoopTest, AdmissionNeverHoldsMoreSessionsThanSlots) {
    ctx.settings.SwitchTDO = true;
    for (int i = 1; i <= 12; ++i) SetTodayCounts(addLocation("L" + std::to_string(i)), 10, 0, 15);
    int mostActive = 0;
    bool sixthAfterRelease = false;
    const Subscription watch = ctx.list.onChange([&](int row, Column c) {
        if (row == 6 && c == Column::Connect && column(6, Column::Connect) == "Try")
            sixthAfterRelease = StepNumber(session(1).step) == 300 || StepNumber(session(2).step) == 300 ||
                                StepNumber(session(3).step) == 300 || StepNumber(session(4).step) == 300 ||
                                StepNumber(session(5).step) == 300;
    });
    t.events.hook = [&] {
        sockets.pump();
        mostActive = std::max<int>(mostActive, ctx.run.ActiveCount);
    };
    run();

    // Exactly 5: a smaller number would mean that slots stay empty while rows wait.
    EXPECT_EQ(mostActive, 5);
    EXPECT_LE(sockets.mostConnected, 5);
    EXPECT_TRUE(sixthAfterRelease);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(column(i, Column::TotalOK), "OK") << i;
}

TEST_F(RunLoopTest, ThousandCheckedLocationsAllSucceedWithinTheirDeadlines) {
    ctx.settings.SwitchTDO = true;
    for (int i = 1; i <= 1000; ++i) SetTodayCounts(addLocation("L" + std::to_string(i)), 1, 0, 60);
    // Letting events run costs a little time, as it does on a real machine.
    t.events.hook = [this] {
        sockets.pump();
        // Adds 0.05 milliseconds on each turn, so 20,000 turns make a second. Deadlines would pass
        // if the work of a turn grew too much with the length of the list.
        t.clock.advance(0.00005);
    };
    run();
    int ok = 0;
    // Adds 1 for each row that reads OK, so one number tells how many failed.
    for (int i = 1; i <= 1000; ++i) ok += column(i, Column::TotalOK) == "OK";
    EXPECT_EQ(ok, 1000);
    EXPECT_EQ(logCount("Session closed!"), 1);
}

TEST_F(RunLoopTest, RunAcrossMidnightKeepsItsDeadlinesAndTrueDuration) {
    // One second before midnight, so a deadline two seconds ahead falls on the next day.
    t.clock.setWall({2026, 12, 18, 23, 59, 59, 0, 6});
    ctx.settings.SwitchTDO = true;
    FakeLogger& lg = addLocation("Night");
    SetTodayCounts(lg, 10, 0, 15);
    // The first location-code request goes unanswered, so its deadline falls after midnight.
    lg.script[Command::ReadMemory] = [&lg](const std::string& frame, int n) {
        // n counts the requests of this kind from 1: the first gets no answer, the later ones the
        // logger's normal one.
        return n == 1 ? "" : lg.modelAnswer(frame);
    };
    run();

    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(lg.count(Command::ReadMemory), 3);  // code twice, memory size once
    EXPECT_EQ(t.clock.now().day, 19);
    // Compares hours, minutes and seconds only. The time spent waiting for the lost answer is two
    // seconds, and a duration taken from the time of day alone would go wrong as the date changes.
    EXPECT_EQ(t.runView.totalTime.substr(0, 9), "00:00:02:") << t.runView.totalTime;
    EXPECT_EQ(logCount("Total access time: 00:00:02:"), 1) << log();
}

}  // namespace
}  // namespace tellaris::test
