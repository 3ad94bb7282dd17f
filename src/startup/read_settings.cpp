/*
 * Reads the settings file into the settings. ReadSettings walks the classified lines, and
 * StoreSetting runs the rule kept under the key, which stores the value or returns a fault. The
 * first malformed line or fault is reported and ends the reading, with the settings stored before
 * it kept. The timing ranges and the mail password are dealt with after the loop, so they are
 * reached only when no line has stopped it. The list of known keys comes from the same rule map.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "platform/error_rule.h"
#include "platform/read_file.h"
#include "core/text.h"
#include "startup/config_lines.h"
#include "startup/config_values.h"
#include "startup/mail_password.h"
#include "startup/settings_ranges.h"
#include "startup/startup.h"

namespace tellaris {

namespace {

std::string Where(std::size_t lineNumber) { return "Tellaris.ini line " + std::to_string(lineNumber) + ": "; }

// The limits come from the field's own type, so check and message follow when that type changes: a
// 16-bit signed field takes -32768 to 32767. Field must be an integer type whose limits fit in
// long long. On a fault the field keeps its value.
template <typename Field>
StoreOutcome StoreWholeNumber(Field& field, const std::string& key, const std::string& value) {
    const long long lowest = std::numeric_limits<Field>::min();
    const long long highest = std::numeric_limits<Field>::max();
    const auto number = WholeNumberIn(value, lowest, highest);
    if (!number) {
        return {StoreOutcome::Kind::Fault, key + " value '" + value + "' is not a whole number " +
                                               std::to_string(lowest) + " to " + std::to_string(highest)};
    }
    field = static_cast<Field>(*number);
    return {};
}

// A bad line as a message quotes it; the line of the mail password is named, never repeated.
std::string Quoted(const std::string& line) {
    // The whole line is searched in any letter case, because a malformed line cannot be relied on
    // to give a key: "smtppwd abc" is quoted as "the SMTPPWD line".
    if (AsciiUpper(line).find("SMTPPWD") != std::string::npos) return "the SMTPPWD line";
    return "'" + line + "'";
}

using SettingRule = std::function<StoreOutcome(Settings&, const std::string& key, const std::string& value)>;

// A key added here is at once accepted by StoreSetting and listed by SettingKeys. A rule that
// returns a fault must leave its setting unchanged, as those below do.
const std::map<std::string, SettingRule>& SettingRules() {
    // A path keeps its case: on a case-sensitive file system another case names another folder. The status
    // mail's addresses keep theirs too, as the part before the "@" may be case-sensitive.
    static const std::map<std::string, SettingRule> rules = {
        {"DATAPATH",
         [](Settings& s, const std::string&, const std::string& v) {
             s.DATAPATH = v;
             return StoreOutcome{};
         }},
        {"BACKUPDATAPATH",
         [](Settings& s, const std::string&, const std::string& v) {
             s.BACKUPDATAPATH = v;
             return StoreOutcome{};
         }},
        {"REDIAL", [](Settings& s, const std::string& k,
                      const std::string& v) { return StoreWholeNumber(s.REDIAL, k, AsciiUpper(v)); }},
        {"RXTIMEOUT", [](Settings& s, const std::string& k,
                         const std::string& v) { return StoreWholeNumber(s.RXTIMEOUT, k, AsciiUpper(v)); }},
        {"MAXCONNECTIONS", [](Settings& s, const std::string& k,
                              const std::string& v) { return StoreWholeNumber(s.MAXCONNECTIONS, k, AsciiUpper(v)); }},
        {"STEPPAUSE", [](Settings& s, const std::string& k,
                         const std::string& v) { return StoreWholeNumber(s.STEPPAUSE, k, AsciiUpper(v)); }},
        {"LANGUAGE",
         [](Settings& s, const std::string&, const std::string& v) {
             s.LANGUAGE = AsciiUpper(v);
             return StoreOutcome{};
         }},
        {"SMTPSERVER",
         [](Settings& s, const std::string&, const std::string& v) {
             s.SMTPSERVER = AsciiUpper(v);
             return StoreOutcome{};
         }},
        {"SMTPUID",
         [](Settings& s, const std::string&, const std::string& v) {
             s.SMTPUID = AsciiUpper(v);
             return StoreOutcome{};
         }},
        {"STATUSMAILTO",
         [](Settings& s, const std::string&, const std::string& v) {
             s.STATUSMAILTO = v;
             return StoreOutcome{};
         }},
        {"STATUSMAILFROM",
         [](Settings& s, const std::string&, const std::string& v) {
             s.STATUSMAILFROM = v;
             return StoreOutcome{};
         }},
        {"METRICSFILE",
         [](Settings& s, const std::string&, const std::string& v) {
             s.METRICSFILE = v;
             return StoreOutcome{};
         }},
        {"ARCHIVE",
         [](Settings& s, const std::string&, const std::string& v) {
             s.ARCHIVE = v;
             return StoreOutcome{};
         }},
        {"SMTPPWD",
         [](Settings& s, const std::string&, const std::string& v) {
             // A password from this file is stored in upper case, and the flag records whether
             // that changed it: "Ab1" is kept as "AB1" with the flag true. The comparison needs
             // the converted text, so it comes second.
             s.SMTPPWD = AsciiUpper(v);
             s.passwordHadLowerCase = s.SMTPPWD != v;
             return StoreOutcome{};
         }},
        {"SMTPTLS",
         [](Settings& s, const std::string& k, const std::string& v) {
             const std::string rule = AsciiUpper(Trim(v));
             // An empty value is accepted and means Try, the same as "TRY". " require " gives
             // Require, while "yes" is a fault and the former choice stays.
             if (rule != "" && rule != "TRY" && rule != "REQUIRE")
                 return StoreOutcome{StoreOutcome::Kind::Fault, k + " value '" + v + "' is not try or require"};
             s.SMTPTLS = rule == "REQUIRE" ? MailTls::Require : MailTls::Try;
             return StoreOutcome{};
         }},
    };
    return rules;
}

// The name is appended as is, so programFolder must end in a separator: "/srv/x/" gives
// "/srv/x/Tellaris.ini".
std::string SettingsPath(const std::string& programFolder) { return programFolder + "Tellaris.ini"; }

std::string UnreadableMessage(const std::string& path, const FileRead& file) {
    return "Tellaris.ini cannot be read: " + path + ": " + file.problem;
}

}  // namespace

// Keys are matched exactly, in the upper case of the map. An unknown key is no fault, and
// ReadSettings goes on past it without a message.
StoreOutcome StoreSetting(Settings& settings, const std::string& key, const std::string& value) {
    const auto rule = SettingRules().find(key);
    if (rule == SettingRules().end()) return {StoreOutcome::Kind::UnknownKey, {}};
    return rule->second(settings, key, value);
}

const std::vector<std::string>& SettingKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const auto& [key, rule] : SettingRules()) names.push_back(key);
        return names;
    }();
    return keys;
}

// Reads the file only to learn whether it can be read, with the same path, limit and message as
// ReadSettings, so that both come to the same answer. No setting is touched.
std::optional<std::string> SettingsReadProblem(FileSystem& files, const std::string& programFolder) {
    const std::string path = SettingsPath(programFolder);
    const FileRead file = files.read(path, SettingsFileLimit);
    if (file.read()) return std::nullopt;
    return UnreadableMessage(path, file);
}

// False is returned only for a NotMarker line, and without a message from here. An unreadable file
// or a bad line is reported and gives true, so true does not mean that all settings were taken.
bool ReadSettings(const StartupContext& ctx) {
    using Kind = SettingsFileLine::Kind;
    // REDIAL is put back before the file is opened, so it is 0 even after a failed read. The loop
    // changes another setting only when its line is found.
    ctx.settings.REDIAL = 0;
    const std::string path = SettingsPath(ctx.platform.program.programFolder);
    const FileRead file = ctx.platform.files->read(path, SettingsFileLimit);
    if (!file.read()) {
        ReportError(ctx, UnreadableMessage(path, file));
        return true;
    }

    for (const SettingsFileLine& line : SettingsFileLines(file.bytes)) {
        switch (line.kind) {
            case Kind::Blank:
            case Kind::Marker:
            // Inside the switch, continue moves the for loop on to the next line.
            case Kind::Section: continue;
            case Kind::NotMarker: return false;
            case Kind::NoEquals:
                ReportError(ctx, Where(line.number) + Quoted(line.text) + " is not a setting of the form KEY=value");
                return true;
            case Kind::CommentBeforeEquals:
                ReportError(ctx, Where(line.number) + Quoted(line.text) + " has a comment \"{\" before its \"=\"");
                return true;
            case Kind::Setting: {
                const StoreOutcome outcome = StoreSetting(ctx.settings, line.key, line.value);
                if (outcome.kind == StoreOutcome::Kind::Fault) {
                    ReportError(ctx, Where(line.number) + outcome.text);
                    return true;
                }
                continue;
            }
        }
    }

    TakeTimingsInRange(ctx.settings);
    // This has to wait for the last line: the credential is looked up only while SMTPPWD is empty,
    // so an earlier call could take it although the file gives a password.
    TakePassword(*ctx.platform.files, ctx.settings);
    return true;
}

}  // namespace tellaris
