/*
 * Turns command-line options, and optionally a JSON scenario, into one LoggerConfig per logger.
 * BaseConfig fills a logger from the options; for a scenario, KeyReader then lays the shared
 * defaults and the logger's own entry over it, in that order. KeyReader checks types and ranges
 * before it stores a value, and the first bad value or unknown key ends the whole read with an
 * OptionError, so no partly read fleet is returned.
 */
#include "fleet_scenario.h"

#include <map>
#include <nlohmann/json.hpp>

namespace tellaris::sim {

namespace {

using nlohmann::json;

// Numbers count from 1: with base port 5000, logger 3 gets code 103 and port 5002. A base port of
// 0 stays 0 for all loggers, which leaves the choice of port to the system when the server starts.
LoggerConfig BaseConfig(const SimOptions& o, int number) {
    LoggerConfig c;
    c.number = number;
    c.code = 100 + number;
    c.seed = o.seed;
    c.days = o.days;
    c.intervalMinutes = o.intervalMinutes;
    c.memSize = o.memSize;
    c.wrap = o.wrap;
    c.fullToday = o.fullToday;
    c.date = o.date;
    c.minuteOfDay = o.minuteOfDay;
    c.faults.delayMs = o.delayMs;
    c.port = o.basePort == 0 ? 0 : o.basePort + number - 1;
    return c;
}

// Reads the keys of one scenario object into a logger's settings.
class KeyReader {
public:
    KeyReader(const std::string& where) : where_(where) {}

    // Changes just the fields whose keys are present, which is what lets one object be laid over
    // another. Keys before a bad one have already been stored when this throws.
    void apply(const json& object, LoggerConfig& c) const {
        if (!object.is_object()) fail("", "is not an object");
        for (const auto& [key, value] : object.items()) applyKey(key, value, c);
    }

private:
    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        // An empty key means the complaint is about the object as a whole, so no dot follows the
        // place.
        throw OptionError(where_ + (key.empty() ? "" : "." + key) + ": " + problem);
    }

    // Compares as long long before callers narrow the result, so their casts cannot change the
    // value.
    long long whole(const std::string& key, const json& v, long long min, long long max) const {
        // Looks at the JSON type and not the value, so 3.0 and "3" are both refused.
        if (!v.is_number_integer()) fail(key, v.dump() + " is not a whole number");
        const long long n = v.get<long long>();
        if (n < min || n > max)
            fail(key, v.dump() + " is not from " + std::to_string(min) + " to " + std::to_string(max));
        return n;
    }

    bool boolean(const std::string& key, const json& v) const {
        if (!v.is_boolean()) fail(key, v.dump() + " is not true or false");
        return v.get<bool>();
    }

    SimDate date(const std::string& key, const json& v) const {
        // A value of the wrong type and an unreadable text both end as an empty optional and share
        // one message; fail does not return, so d holds a date below.
        const auto d = v.is_string() ? ParseDate(v.get<std::string>()) : std::nullopt;
        if (!d) fail(key, v.dump() + " is not a date \"YYYY-MM-DD\" from 2000 to 2099");
        return *d;
    }

    // Accepts a name or a code, so "ReadTodayData" and 6 mean the same. Codes from 1 to 255 pass
    // even when the table has no name for them.
    int command(const std::string& key, const json& v) const {
        static const std::map<std::string, int> names = {
            {"SetClock", 1}, {"ReadClock", 2}, {"ReadMemory", 3}, {"ReadTodayData", 6}, {"ReadTodaySize", 11}};
        if (v.is_string()) {
            const auto it = names.find(v.get<std::string>());
            if (it == names.end()) fail(key, v.dump() + " is not a command name");
            return it->second;
        }
        return static_cast<int>(whole(key, v, 1, 255));
    }

    // A lone command counts as a list of one, and repeats collapse in the set. An empty list gives
    // an empty set, with which a logger can cancel commands set in the defaults.
    std::set<int> commands(const std::string& key, const json& v) const {
        std::set<int> out;
        if (!v.is_array()) {
            out.insert(command(key, v));
            return out;
        }
        for (const json& item : v) out.insert(command(key, item));
        return out;
    }

    // Each branch replaces its field outright, lists included, so nothing is merged with an
    // earlier layer. A new key needs its branch before the final else, which refuses whatever is
    // left over.
    void applyKey(const std::string& key, const json& v, LoggerConfig& c) const {
        LoggerFaults& f = c.faults;
        if (key == "code")
            c.code = static_cast<int>(whole(key, v, 0, 65535));
        else if (key == "seed")
            c.seed = static_cast<std::uint64_t>(whole(key, v, 0, (1LL << 62)));
        else if (key == "days")
            c.days = static_cast<int>(whole(key, v, 1, 1000));
        else if (key == "interval")
            c.intervalMinutes = CheckedInterval(whole(key, v, 0, 1000), where_ + "." + key);
        else if (key == "memsize")
            c.memSize = CheckedMemSize(whole(key, v, 0, 65535), where_ + "." + key);
        else if (key == "wrap")
            c.wrap = boolean(key, v);
        else if (key == "full_today")
            c.fullToday = boolean(key, v);
        else if (key == "date")
            c.date = date(key, v);
        else if (key == "time") {
            const auto m = v.is_string() ? ParseTimeOfDay(v.get<std::string>()) : std::nullopt;
            if (!m) fail(key, v.dump() + " is not a time \"HH:MM\"");
            c.minuteOfDay = *m;
        } else if (key == "delay_ms")
            f.delayMs = static_cast<int>(whole(key, v, 0, 600000));
        else if (key == "refuse")
            f.refuse = boolean(key, v);
        else if (key == "silent")
            f.silent = commands(key, v);
        else if (key == "damage_check")
            f.damageCheck = commands(key, v);
        else if (key == "damage_times")
            f.damageTimes = static_cast<int>(whole(key, v, 0, 1000000));
        else if (key == "split")
            f.splitPieces = static_cast<int>(whole(key, v, 1, 100000));
        else if (key == "split_gap_ms")
            f.splitGapMs = static_cast<int>(whole(key, v, 0, 60000));
        else if (key == "surplus_byte")
            f.surplusByte = boolean(key, v);
        else if (key == "no_ack")
            f.noAck = boolean(key, v);
        else if (key == "wrong_date")
            f.stuckDate = date(key, v);
        else if (key == "close_after")
            f.closeAfter = command(key, v);
        else if (key == "close_after_times")
            f.closeAfterTimes = static_cast<int>(whole(key, v, 1, 1000000));
        else if (key == "today_count")
            f.todayCount = static_cast<int>(whole(key, v, 0, 511));
        else if (key == "today_interval_zero")
            f.todayIntervalZero = boolean(key, v);
        else if (key == "flood")
            f.flood = boolean(key, v);
        else
            fail(key, "unknown key");
    }

    std::string where_;
};

}  // namespace

// Without a logger count the fleet is a single logger.
std::vector<LoggerConfig> FleetFromOptions(const SimOptions& options) {
    std::vector<LoggerConfig> fleet;
    const int count = options.loggers.value_or(1);
    for (int k = 1; k <= count; ++k) fleet.push_back(BaseConfig(options, k));
    return fleet;
}

std::vector<LoggerConfig> FleetFromScenario(const std::string& jsonText, const std::string& fileName,
                                            const SimOptions& options) {
    const std::string where = "scenario " + fileName;
    json doc;
    try {
        doc = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        throw OptionError(where + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw OptionError(where + ": the top level is not an object");
    for (const auto& [key, value] : doc.items()) {
        // Refusing other names keeps a misspelt "defaults" from being ignored without a word.
        if (key != "defaults" && key != "loggers") throw OptionError(where + "." + key + ": unknown key");
    }
    // A missing list counts as empty, so a scenario may consist of defaults alone.
    const json loggers = doc.value("loggers", json::array());
    if (!loggers.is_array()) throw OptionError(where + ".loggers: is not a list");
    const int listed = static_cast<int>(loggers.size());
    // A smaller count would drop listed loggers, so it is an error; a larger one is allowed and
    // adds loggers after the listed ones.
    if (options.loggers && *options.loggers < listed)
        throw OptionError("--loggers: " + std::to_string(*options.loggers) + " is fewer than the " +
                          std::to_string(listed) + " loggers of " + where);
    // Three listed loggers give 3 and none give 1, unless the option sets the count.
    const int count = options.loggers.value_or(std::max(listed, 1));

    std::vector<LoggerConfig> fleet;
    for (int k = 1; k <= count; ++k) {
        // Later layers win: with days 7 in the options, 3 in the defaults and 1 in the logger's
        // entry, the logger gets 1.
        LoggerConfig c = BaseConfig(options, k);
        if (doc.contains("defaults")) KeyReader(where + ".defaults").apply(doc["defaults"], c);
        // Loggers count from 1 but the list from 0, so logger 1 is reported as loggers[0]. Loggers
        // past the end of the list keep the options and defaults.
        if (k <= listed) KeyReader(where + ".loggers[" + std::to_string(k - 1) + "]").apply(loggers[k - 1], c);
        fleet.push_back(c);
    }
    return fleet;
}

}  // namespace tellaris::sim
