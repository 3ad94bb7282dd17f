/*
 * Runs the simulator as a program: options and scenario become a fleet, the fleet a server, and
 * the Qt event loop serves it until a signal or the time limit ends it. Bad options or scenarios
 * end with exit code 2, a failed start with 1. Standard output carries a line per logger, then
 * ready, and the served counts at the end.
 */
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "fleet_config.h"
#include "fleet_scenario.h"
#include "fleet_server.h"
#include "sim_options.h"

using namespace tellaris::sim;

namespace {

// Read end, then write end. The signal handler writes a byte, and the notifier in main wakes the
// event loop for it.
int signalPipe[2] = {-1, -1};

// A signal may interrupt code at any point, and write() is among the few calls allowed then;
// quitting Qt from here is not.
void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// A fleet of a thousand loggers needs more descriptors than the usual soft limit.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. If that fails,
        // the run goes on with the old limit.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::vector<LoggerConfig> ReadFleet(const SimOptions& options) {
    if (options.scenarioFile.empty()) return FleetFromOptions(options);
    std::ifstream in(options.scenarioFile, std::ios::binary);
    if (!in) throw OptionError("--scenario: cannot read \"" + options.scenarioFile + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return FleetFromScenario(text.str(), options.scenarioFile, options);
}

void CheckPortRange(const SimOptions& options, std::size_t count) {
    // The last logger gets basePort + count - 1: from 65000, 536 loggers end at 65535 and one more
    // is refused. Base port 0 is exempt, as the system then chooses.
    if (options.basePort != 0 && options.basePort + static_cast<long>(count) - 1 > 65535)
        throw OptionError("--base-port: " + std::to_string(options.basePort) + " leaves no room for " +
                          std::to_string(count) + " loggers below port 65536");
}

void PrintServed(const FleetServer& server) {
    const ServedCounts t = server.totals();
    std::printf("served %lld connections, %lld commands, %lld bytes in, %lld bytes out\n", t.connections, t.commands,
                t.bytesIn, t.bytesOut);
    const auto fleet = server.fleet();
    for (std::size_t i = 0; i < server.size(); ++i) {
        const ServedCounts s = server.served(i);
        if (s.connections == 0) continue;
        std::printf("logger %d: %lld connections, %lld commands, %lld bytes in, %lld bytes out\n", fleet[i].number,
                    s.connections, s.commands, s.bytesIn, s.bytesOut);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::vector<LoggerConfig> fleet;
    try {
        options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(SimUsage().c_str(), stdout);
            return 0;
        }
        fleet = ReadFleet(options);
        CheckPortRange(options, fleet.size());
        if (options.configOnly) {
            WriteFleetConfig(options.writeConfigDir, fleet);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tellaris-sim: %s\n", e.what());
        return 2;
    }

    // Must come before start(), as listeners already use up descriptors.
    RaiseDescriptorLimit();
    QCoreApplication app(argc, argv);
    FleetServer server(fleet, options.trace);
    try {
        server.start();
        // Written after start(), because ports chosen by the system are not known earlier.
        if (!options.writeConfigDir.empty()) WriteFleetConfig(options.writeConfigDir, server.fleet());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tellaris-sim: %s\n", e.what());
        return 1;
    }

    if (::pipe(signalPipe) != 0) {
        std::perror("tellaris-sim: pipe");
        return 1;
    }
    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    // Installed once the pipe exists, since the handler writes to it.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // Writing to a connection that the peer has closed would otherwise end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (options.seconds)
        QTimer::singleShot(static_cast<int>(*options.seconds * 1000), &app, [] { QCoreApplication::quit(); });

    for (const LoggerConfig& c : server.fleet())
        std::printf("logger %d 127.0.0.1:%d code %d\n", c.number, c.port, c.code);
    std::printf("ready\n");
    // Without the flush, a program waiting for ready on a pipe would not see it while the text
    // sits in the buffer.
    std::fflush(stdout);

    app.exec();
    PrintServed(server);
    return 0;
}
