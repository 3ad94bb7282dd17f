/*
 * Turns the command line into SimOptions and prints the usage, both from one table of options.
 * ParseSimOptions lets Qt split the words into options and values, then checks the values itself
 * and throws OptionError with the option's name and the rejected text. It starts from the host's
 * date and time and overwrites a setting when its option is given. Rules that tie options together
 * come last, when the values they compare are known.
 */
#include "sim_options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace tellaris::sim {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Accepts a decimal number from min to max, both included. errno is cleared first because strtoll
// sets it on overflow but does not reset it on success.
long long WholeNumber(const std::string& option, const std::string& text, long long min, long long max) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll would return 0 with end at the terminator, as for a
    // valid number. The test of *end rejects trailing text, as in "12x".
    if (text.empty() || *end != '\0' || errno == ERANGE || value < min || value > max)
        throw OptionError(option + ": " + Quoted(text) + " is not a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max));
    return value;
}

}  // namespace

// The text in what opens the message and names the setting at fault. Letting 0 through would break
// SimLogger, which divides by the interval.
int CheckedInterval(long long value, const std::string& what) {
    if (value != 5 && value != 10 && value != 15 && value != 30 && value != 60)
        throw OptionError(what + ": " + std::to_string(value) + " is not one of 5, 10, 15, 30, 60 (minutes)");
    return static_cast<int>(value);
}

// 65535 is the largest size that fits the two bytes of the size register in memory.
int CheckedMemSize(long long value, const std::string& what) {
    if (value < 0 || value > 65535)
        throw OptionError(what + ": " + std::to_string(value) + " is not a memory size from 0 to 65535 bytes");
    return static_cast<int>(value);
}

namespace {

struct SimOption {
    const char* group;      // the heading of the usage it opens, or ""
    const char* name;       // without the dashes
    const char* valueName;  // "" for an option without a value
    const char* help;       // its lines after the first begin with "\n"
};

// A row makes an option known to the parser and the usage, but it has no effect until
// ParseSimOptions also reads it by name. Rows appear in the usage in this order, so a row with an
// empty group belongs under the last heading above it.
constexpr SimOption Options[] = {
    {"Fleet:", "loggers", "N", "number of loggers, 1..5000 (default 1, or as many as the scenario lists)"},
    {"", "base-port", "P", "logger K listens on P + K - 1; 0 lets the system choose free ports (default 40001)"},
    {"", "seconds", "S", "stop after S seconds"},
    {"", "scenario", "FILE", "JSON with settings and faults per logger (see below)"},
    {"", "trace", "", "log every frame in hex on standard error"},
    {"Memory of every logger:", "seed", "X", "seed of the simulated counts (default 1)"},
    {"", "days", "D", "today and D - 1 full days before it, 1..1000 (default 3)"},
    {"", "interval", "MIN", "interval length: 5, 10, 15, 30 or 60 minutes (default 15)"},
    {"", "memsize", "BYTES",
     "memory size, 0..65535 (default 32768); records that do not fit are dropped, oldest first"},
    {"", "wrap", "", "the record before today's runs past the end of memory and goes on at address 0"},
    {"", "full-today", "", "today's record is a full day 00:00-23:59 (default: up to --time, rounded down)"},
    {"", "date", "YYYY-MM-DD", "the simulated today (default the host's local date)"},
    {"", "time", "HH:MM", "the loggers' time of day at start (default the host's local time)"},
    {"", "delay-ms", "MS", "every reply sent MS milliseconds late"},
    {"Configuration:", "write-config", "DIR",
     "write Tellaris.ini and Orvelle.ini for this fleet into DIR (with DIR/data and\nDIR/backup), then serve"},
    {"", "config-only", "", "write the configuration and end (needs a fixed --base-port)"},
    {"", "help", "", "this text (also -h)"},
};

std::string Dashed(const QString& name) { return "--" + name.toStdString(); }

}  // namespace

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    // Qt takes the first word as the program name and skips it. main has already removed that
    // word, so without this one the first real option would be lost.
    QStringList words{QStringLiteral("tellaris-sim")};
    for (const std::string& arg : args) words << QString::fromStdString(arg);
    for (const SimOption& option : Options) {
        QStringList names{QString::fromLatin1(option.name)};
        if (std::string_view(option.name) == "help") names.prepend(QStringLiteral("h"));
        // An empty value name makes the option a flag that takes no value. The description stays
        // empty because SimUsage prints the help.
        parser.addOption(QCommandLineOption(names, QString(), QString::fromLatin1(option.valueName)));
    }
    // Unlike process(), parse() returns on an error instead of ending the program, so the failure
    // can reach main as an OptionError.
    if (!parser.parse(words)) {
        if (!parser.unknownOptionNames().isEmpty())
            throw OptionError(Dashed(parser.unknownOptionNames().first()) + ": unknown option (see --help)");
        throw OptionError(parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty())
        throw OptionError(parser.positionalArguments().first().toStdString() + ": unknown option (see --help)");

    // Asking for "help" also finds -h, as both are names of one option. For a repeated option,
    // value() gives the last one.
    const auto given = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    const auto text = [&](const char* name) { return parser.value(QString::fromLatin1(name)).toStdString(); };
    const auto number = [&](const char* name, long long min, long long max) {
        return WholeNumber(std::string("--") + name, text(name), min, max);
    };

    SimOptions o;
    o.date = HostToday();
    o.minuteOfDay = HostMinuteOfDay();
    // Help does not end the parsing, so a bad value elsewhere on the line still throws and the
    // usage is not shown.
    o.help = given("help");
    if (given("loggers")) o.loggers = static_cast<int>(number("loggers", 1, 5000));
    if (given("base-port")) o.basePort = static_cast<int>(number("base-port", 0, 65535));
    if (given("seconds")) {
        const std::string value = text("seconds");
        char* end = nullptr;
        const double s = std::strtod(value.c_str(), &end);
        // Written as !(s > 0) so that NaN is refused too. The upper bound keeps the milliseconds
        // in main within an int: 2e6 * 1000 is 2000000000, below 2147483647.
        if (value.empty() || *end != '\0' || !(s > 0) || s > 2e6)
            throw OptionError("--seconds: " + Quoted(value) + " is not a number of seconds above 0");
        o.seconds = s;
    }
    if (given("seed")) {
        const std::string value = text("seed");
        errno = 0;
        char* end = nullptr;
        const unsigned long long s = std::strtoull(value.c_str(), &end, 10);
        // The seed may use all 64 bits, more than WholeNumber can hold. strtoull accepts a minus
        // sign and wraps, turning "-1" into the largest value, hence the test of the first
        // character.
        if (value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE)
            throw OptionError("--seed: " + Quoted(value) + " is not a whole number of 0 or more");
        o.seed = s;
    }
    if (given("days")) o.days = static_cast<int>(number("days", 1, 1000));
    // The range check rules out values that the cast to int could not hold; CheckedInterval then
    // narrows them to the permitted lengths.
    if (given("interval")) o.intervalMinutes = CheckedInterval(number("interval", 0, 1000), "--interval");
    if (given("memsize")) o.memSize = CheckedMemSize(number("memsize", 0, 65535), "--memsize");
    if (given("delay-ms")) o.delayMs = static_cast<int>(number("delay-ms", 0, 600000));
    if (given("date")) {
        const auto date = ParseDate(text("date"));
        if (!date) throw OptionError("--date: " + Quoted(text("date")) + " is not a date YYYY-MM-DD from 2000 to 2099");
        o.date = *date;
    }
    if (given("time")) {
        const auto minute = ParseTimeOfDay(text("time"));
        if (!minute) throw OptionError("--time: " + Quoted(text("time")) + " is not a time of day HH:MM");
        o.minuteOfDay = *minute;
    }
    o.wrap = given("wrap");
    o.fullToday = given("full-today");
    o.trace = given("trace");
    o.configOnly = given("config-only");
    // An option that is absent gives an empty string, which main takes as not wanted. That is why
    // an empty name given on purpose is refused below: it would be ignored without a word.
    o.scenarioFile = text("scenario");
    o.writeConfigDir = text("write-config");
    if (given("scenario") && o.scenarioFile.empty()) throw OptionError("--scenario: the file name is empty");
    if (given("write-config") && o.writeConfigDir.empty())
        throw OptionError("--write-config: the folder name is empty");
    if (o.configOnly && o.writeConfigDir.empty()) throw OptionError("--config-only: needs --write-config DIR");
    // With --config-only main writes the files before any port is opened, so a port of 0 would
    // have no real number to write.
    if (o.configOnly && o.basePort == 0)
        throw OptionError(
            "--config-only: needs a fixed --base-port; ports chosen by the system end with the simulator");
    return o;
}

std::string SimUsage() {
    std::string usage = R"(Usage: tellaris-sim [options]

Serves simulated counting loggers on 127.0.0.1, one listening port each, until SIGINT or SIGTERM
(or --seconds). Once every listener is up it prints one line per logger
  logger K 127.0.0.1:PORT code CODE
and then "ready". At the end it reports connections, commands and bytes served.
)";
    // The column where the help texts begin.
    constexpr std::size_t Indent = 23;
    for (const SimOption& option : Options) {
        // Compares addresses, so the blank line appears once, before the first row.
        if (&option == Options) usage += "\n";
        if (*option.group) usage += std::string(option.group) + "\n";
        std::string term =
            std::string("  --") + option.name + (*option.valueName ? std::string(" ") + option.valueName : "");
        // Pads to the column but leaves at least one space after a long term: "  --loggers N" has
        // 13 characters and gets 10 spaces, while one of 23 would get a single space.
        term.resize(std::max(term.size() + 1, Indent), ' ');
        std::string help = option.help;
        // Indents the further lines of a help text to the same column. The search resumes just
        // behind the newline it handled, so it moves on and ends.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, std::string(Indent, ' '));
        usage += term + help + "\n";
    }
    // Plain text that is not derived from the code: a change to the numbers in LoggerCommand or to
    // the fault defaults has to be repeated here.
    return usage + R"(
Scenario file:
  {"defaults": {...}, "loggers": [{...}, {...}]}
  Each object may hold: code, seed, days, interval, memsize, wrap, full_today, date, time, delay_ms,
  and the faults
    refuse               true: connections are refused
    silent               [commands]: never answered
    damage_check         [commands]: their replies carry a wrong check byte
    damage_times         K: only the first K replies of each such command (0 = always)
    split                N: every reply in N pieces, split_gap_ms apart (default 30)
    surplus_byte         true: one byte more behind every reply
    no_ack               true: SetClock is never acknowledged
    wrong_date           "YYYY-MM-DD": the clock keeps this date, SetClock sets only the time
    close_after          command: the connection closes after answering it ...
    close_after_times    K: ... at its K-th arrival (default 1)
    today_count          n: the today-size reply carries this count
    today_interval_zero  true: the today-size reply carries interval 0
    flood                true: after accepting, sends random bytes without end and answers nothing
  Commands are numbers or names: SetClock 1, ReadClock 2, ReadMemory 3, ReadTodayData 6,
  ReadTodaySize 11. Precedence: a logger's own keys, then "defaults", then the command line.
  Logger K gets code 100 + K unless the scenario says otherwise.
)";
}

}  // namespace tellaris::sim
