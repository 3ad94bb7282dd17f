// tellaris-sim as a program: its start-up lines, configuration, faults on the wire and its report.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "fakes/fake_platform.h"
#include "fakes/more/sim_process.h"
#include "fakes/more/bytes.h"

namespace tellaris::test {
namespace {

// Two 0xFF, command 3, the six data bytes from d5 to d0 (end address 4, start address 3), a zero
// and the check byte. The check is the XOR of all bytes before it and 0x72: 0x03 ^ 0x04 ^ 0x03 ^
// 0x72 = 0x76, as the two 0xFF cancel out.
const std::string CodeFrame = Bytes({0xFF, 0xFF, 0x03, 0, 0, 0x04, 0, 0x03, 0, 0, 0x76});
// Command 2 needs no data, so its check byte is just 0x02 ^ 0x72 = 0x70.
const std::string ClockFrame = Bytes({0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x70});

// A blocking loopback client whose reads give up after a few seconds.
class Client {
public:
    // A failed connection does not throw: its error number is kept for error(), so a test can
    // expect a refusal as well as a success.
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval bound{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        // errno is taken straight after connect, before a later call can overwrite it.
        error_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
    }
    ~Client() { ::close(fd_); }
    int error() const { return error_; }
    // A fatal assertion leaves only the function it stands in, so after a short write the calling
    // test goes on to its next line.
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits for count bytes but returns fewer when the peer closes, an error occurs or a read
    // times out. Callers notice this by comparing the content or the size.
    std::string receive(std::size_t count) {
        std::string got;
        char buffer[4096];
        while (got.size() < count) {
            // Asking for no more than is still missing leaves the bytes of a following reply in
            // the socket for the next call.
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_ = -1;
    int error_ = 0;
};

// No base port is given, so the ports have to be taken from the lines the program prints.
TEST(SimProgramTest, PrintsOneLinePerLoggerThenReady) {
    SimProcess sim({"--loggers", "3", "--days", "1"});
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_EQ(sim.loggers().size(), 3u);
    std::set<int> ports;
    for (int k = 1; k <= 3; ++k) {
        // Loggers are numbered from 1 while the list starts at 0. Their codes run from 101, so
        // logger 3 has code 103.
        EXPECT_EQ(sim.loggers()[k - 1].number, k);
        EXPECT_EQ(sim.loggers()[k - 1].code, 100 + k);
        ports.insert(sim.port(k));
    }
    // A set drops duplicates, so three entries mean three different ports. It is also sorted, so a
    // first entry above 0 means that all are.
    EXPECT_EQ(ports.size(), 3u);
    EXPECT_GT(*ports.begin(), 0);
}

// The expected report adds up from the traffic: 11 + 11 + 1 + 11 = 34 bytes in, the stray byte
// included, and 5 + 9 + 5 = 19 bytes out. The inner block closes the client before the program is
// stopped.
TEST(SimProgramTest, ReportsWhatItServedWhenStopped) {
    SimProcess sim({"--days", "1"});
    ASSERT_TRUE(sim.ready()) << sim.failure();
    {
        Client client(sim.port(1));
        ASSERT_EQ(client.error(), 0);
        // Two frames in one write, then one in two pieces with a stray byte before it.
        client.send(CodeFrame + ClockFrame);
        EXPECT_EQ(client.receive(5), Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}));
        EXPECT_EQ(client.receive(9).size(), 9u);
        // The stray byte and 6 of the 11 frame bytes go first and the other 5 follow, so the
        // program has to skip one byte and keep an unfinished frame until its rest arrives.
        client.send(Bytes({0x42}) + CodeFrame.substr(0, 6));
        client.send(CodeFrame.substr(6));
        EXPECT_EQ(client.receive(5), Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}));
    }
    const std::string report = sim.stop();
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_NE(report.find("served 1 connections, 3 commands, 34 bytes in, 19 bytes out"), std::string::npos) << report;
}

TEST(SimProgramTest, RefusingLoggerRefusesAndTheOthersServe) {
    TempDir dir;
    // The scenario alone sets the number of loggers here. The refusing one still has a number and
    // a port to connect to, and code 4660 is 0x1234.
    dir.write("s.json", R"({"loggers": [{"refuse": true}, {"code": 4660}]})");
    SimProcess sim({"--scenario", (dir.path() / "s.json").string(), "--days", "1"});
    ASSERT_TRUE(sim.ready()) << sim.failure();
    EXPECT_EQ(Client(sim.port(1)).error(), ECONNREFUSED);
    Client second(sim.port(2));
    ASSERT_EQ(second.error(), 0);
    second.send(CodeFrame);
    EXPECT_EQ(second.receive(5), Bytes({0xFF, 0x03, 0x12, 0x34, 0xA8}));
}

// The ports are settled only when the program starts, so the written book must hold the ones it
// really got and not the option's value.
TEST(SimProgramTest, WritesTheConfigurationOfTheFleetWithItsPorts) {
    TempDir dir;
    SimProcess sim({"--loggers", "2", "--days", "1", "--write-config", dir.folder()});
    ASSERT_TRUE(sim.ready()) << sim.failure();
    const std::string book = dir.read("Orvelle.ini");
    EXPECT_NE(book.find("PORTNUMBER=" + std::to_string(sim.port(1)) + "\n"), std::string::npos) << book;
    EXPECT_NE(book.find("PORTNUMBER=" + std::to_string(sim.port(2)) + "\n"), std::string::npos) << book;
    EXPECT_NE(dir.read("Tellaris.ini").find("DATAPATH=" + dir.path().string() + "/data/\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "backup"));
}

// Not becoming ready is the expected outcome here, together with exit code 0. The book is read
// after stop(), and its ports count up from the base port.
TEST(SimProgramTest, ConfigOnlyWritesAndEnds) {
    TempDir dir;
    SimProcess sim({"--loggers", "2", "--base-port", "45000", "--config-only", "--write-config", dir.folder()});
    EXPECT_FALSE(sim.ready());
    sim.stop();
    EXPECT_EQ(sim.exitCode(), 0);
    const std::string book = dir.read("Orvelle.ini");
    EXPECT_NE(book.find("PORTNUMBER=45000\n"), std::string::npos);
    EXPECT_NE(book.find("PORTNUMBER=45001\n"), std::string::npos);
}

TEST(SimProgramTest, BadOptionsAndScenariosEndWithAMessage) {
    TempDir dir;
    dir.write("bad.json", R"({"loggers": [{"interval": 20}]})");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Three loggers from port 65534 would need 65534, 65535 and 65536, and the last is no port.
    // The scenario message leads to the faulty entry by file name, list index and key.
    const Case cases[] = {
        {{"--interval", "20"}, "tellaris-sim: --interval: 20 is not one of 5, 10, 15, 30, 60"},
        {{"--loggers", "3", "--base-port", "65534"}, "tellaris-sim: --base-port: 65534 leaves no room for 3 loggers"},
        {{"--scenario", (dir.path() / "bad.json").string()}, "bad.json.loggers[0].interval: 20 is not one of"},
        {{"--scenario", (dir.path() / "missing.json").string()}, "--scenario: cannot read"},
    };
    for (const Case& c : cases) {
        SimProcess sim(c.args);
        EXPECT_FALSE(sim.ready());
        sim.stop();
        // Exit code 2 is expected for each of these bad inputs, whether they come from the command
        // line or from a scenario file.
        EXPECT_EQ(sim.exitCode(), 2) << c.message;
        EXPECT_NE(sim.stderrText().find(c.message), std::string::npos) << sim.stderrText();
    }
}

TEST(SimProgramTest, PortInUseIsNamed) {
    SimProcess first({"--days", "1"});
    ASSERT_TRUE(first.ready()) << first.failure();
    // The first program must stay alive until the second has tried its port, so both objects live
    // to the end of the test.
    SimProcess second({"--days", "1", "--base-port", std::to_string(first.port(1))});
    EXPECT_FALSE(second.ready());
    second.stop();
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_NE(second.stderrText().find("logger 1 port " + std::to_string(first.port(1))), std::string::npos)
        << second.stderrText();
}

TEST(SimProgramTest, ServesAThousandLoggers) {
    // The start gets up to 60 seconds, as a thousand loggers with two days each have to be
    // prepared before the ready line.
    SimProcess sim({"--loggers", "1000", "--days", "2"}, std::chrono::seconds(60));
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_EQ(sim.loggers().size(), 1000u);
    // Only the last logger is asked. Its code is above 255, so both code bytes carry a value.
    Client last(sim.port(1000));
    ASSERT_EQ(last.error(), 0);
    last.send(CodeFrame);
    // Code 1100 = 0x044C.
    EXPECT_EQ(last.receive(5), Bytes({0xFF, 0x03, 0x04, 0x4C, 0xC6}));
}

}  // namespace
}  // namespace tellaris::test
