#include "sim_options.h"

#include <cerrno>
#include <cstdlib>

namespace tellaris::sim {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

long long WholeNumber(const std::string& option, const std::string& text, long long min, long long max) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < min || value > max)
        throw OptionError(option + ": " + Quoted(text) + " is not a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max));
    return value;
}

}  // namespace

int CheckedInterval(long long value, const std::string& what) {
    if (value != 5 && value != 10 && value != 15 && value != 30 && value != 60)
        throw OptionError(what + ": " + std::to_string(value) + " is not one of 5, 10, 15, 30, 60 (minutes)");
    return static_cast<int>(value);
}

int CheckedMemSize(long long value, const std::string& what) {
    if (value < 0 || value > 65535)
        throw OptionError(what + ": " + std::to_string(value) + " is not a memory size from 0 to 65535 bytes");
    return static_cast<int>(value);
}

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    o.date = HostToday();
    o.minuteOfDay = HostMinuteOfDay();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw OptionError(name + ": a value is missing");
            return args[++i];
        };
        auto flag = [&] {
            if (inlineValue) throw OptionError(name + ": takes no value, got " + Quoted(*inlineValue));
            return true;
        };

        if (name == "--help" || name == "-h")
            o.help = flag();
        else if (name == "--loggers")
            o.loggers = static_cast<int>(WholeNumber(name, value(), 1, 5000));
        else if (name == "--base-port")
            o.basePort = static_cast<int>(WholeNumber(name, value(), 0, 65535));
        else if (name == "--seconds") {
            const std::string text = value();
            char* end = nullptr;
            const double s = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(s > 0) || s > 2e6)
                throw OptionError(name + ": " + Quoted(text) + " is not a number of seconds above 0");
            o.seconds = s;
        } else if (name == "--seed") {
            const std::string text = value();
            errno = 0;
            char* end = nullptr;
            const unsigned long long s = std::strtoull(text.c_str(), &end, 10);
            if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE)
                throw OptionError(name + ": " + Quoted(text) + " is not a whole number of 0 or more");
            o.seed = s;
        } else if (name == "--days")
            o.days = static_cast<int>(WholeNumber(name, value(), 1, 1000));
        else if (name == "--interval")
            o.intervalMinutes = CheckedInterval(WholeNumber(name, value(), 0, 1000), name);
        else if (name == "--memsize")
            o.memSize = CheckedMemSize(WholeNumber(name, value(), 0, 65535), name);
        else if (name == "--delay-ms")
            o.delayMs = static_cast<int>(WholeNumber(name, value(), 0, 600000));
        else if (name == "--date") {
            const std::string text = value();
            const auto date = ParseDate(text);
            if (!date) throw OptionError(name + ": " + Quoted(text) + " is not a date YYYY-MM-DD from 2000 to 2099");
            o.date = *date;
        } else if (name == "--time") {
            const std::string text = value();
            const auto minute = ParseTimeOfDay(text);
            if (!minute) throw OptionError(name + ": " + Quoted(text) + " is not a time of day HH:MM");
            o.minuteOfDay = *minute;
        } else if (name == "--wrap")
            o.wrap = flag();
        else if (name == "--full-today")
            o.fullToday = flag();
        else if (name == "--scenario")
            o.scenarioFile = value();
        else if (name == "--write-config")
            o.writeConfigDir = value();
        else if (name == "--config-only")
            o.configOnly = flag();
        else if (name == "--trace")
            o.trace = flag();
        else
            throw OptionError(name + ": unknown option (see --help)");
        if (name == "--scenario" && o.scenarioFile.empty()) throw OptionError("--scenario: the file name is empty");
        if (name == "--write-config" && o.writeConfigDir.empty())
            throw OptionError("--write-config: the folder name is empty");
    }
    if (o.configOnly && o.writeConfigDir.empty()) throw OptionError("--config-only: needs --write-config DIR");
    if (o.configOnly && o.basePort == 0)
        throw OptionError(
            "--config-only: needs a fixed --base-port; ports chosen by the system end with the simulator");
    return o;
}

std::string SimUsage() {
    return R"(Usage: tellaris-sim [options]

Serves simulated counting loggers on 127.0.0.1, one listening port each, until SIGINT or SIGTERM
(or --seconds). Once every listener is up it prints one line per logger
  logger K 127.0.0.1:PORT code CODE
and then "ready". At the end it reports connections, commands and bytes served.

Fleet:
  --loggers N          number of loggers, 1..5000 (default 1, or as many as the scenario lists)
  --base-port P        logger K listens on P + K - 1; 0 lets the system choose free ports (default 40001)
  --seconds S          stop after S seconds
  --scenario FILE      JSON with settings and faults per logger (see below)
  --trace              log every frame in hex on standard error
Memory of every logger:
  --seed X             seed of the simulated counts (default 1)
  --days D             today and D - 1 full days before it, 1..1000 (default 3)
  --interval MIN       interval length: 5, 10, 15, 30 or 60 minutes (default 15)
  --memsize BYTES      memory size, 0..65535 (default 32768); records that do not fit are dropped, oldest first
  --wrap               the record before today's runs past the end of memory and goes on at address 0
  --full-today         today's record is a full day 00:00-23:59 (default: up to --time, rounded down)
  --date YYYY-MM-DD    the simulated today (default the host's local date)
  --time HH:MM         the loggers' time of day at start (default the host's local time)
  --delay-ms MS        every reply sent MS milliseconds late
Configuration:
  --write-config DIR   write Tellaris.ini and Orvelle.ini for this fleet into DIR (with DIR/data and
                       DIR/backup), then serve
  --config-only        write the configuration and end (needs a fixed --base-port)
  --help               this text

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
