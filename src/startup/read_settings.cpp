#include <cstdint>
#include <limits>
#include <optional>

#include "core/error_rule.h"
#include "core/file_io.h"
#include "core/text.h"
#include "startup/config_lines.h"
#include "startup/startup.h"

namespace tellaris {

namespace {

bool IsBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

std::string Where(std::size_t lineNumber) { return "Tellaris.ini line " + std::to_string(lineNumber) + ": "; }

template <typename Field>
bool StoreWholeNumber(AppContext& ctx, Field& field, const std::string& key, const std::string& value,
                      std::size_t lineNumber) {
    const long long lowest = std::numeric_limits<Field>::min();
    const long long highest = std::numeric_limits<Field>::max();
    const auto number = WholeNumberIn(value, lowest, highest);
    if (!number) {
        ReportError(ctx, Where(lineNumber) + key + " value '" + value + "' is not a whole number " +
                             std::to_string(lowest) + " to " + std::to_string(highest));
        return false;
    }
    field = static_cast<Field>(*number);
    return true;
}

// A bad line as a message quotes it; the line of the mail password is named, never repeated.
std::string Quoted(const std::string& line) {
    if (AsciiUpper(line).find("SMTPPWD") != std::string::npos) return "the SMTPPWD line";
    return "'" + line + "'";
}

// Stores one setting; false when its value does not convert, which ends the reading.
bool StoreSetting(AppContext& ctx, const std::string& key, const std::string& value, std::size_t lineNumber) {
    Settings& s = ctx.settings;
    // A path keeps its case: on a case-sensitive file system another case names another folder.
    if (key == "DATAPATH") s.DATAPATH = value;
    else if (key == "BACKUPDATAPATH") s.BACKUPDATAPATH = value;
    else if (key == "REDIAL") return StoreWholeNumber(ctx, s.REDIAL, key, AsciiUpper(value), lineNumber);
    else if (key == "RXTIMEOUT") return StoreWholeNumber(ctx, s.RXTIMEOUT, key, AsciiUpper(value), lineNumber);
    else if (key == "MAXCONNECTIONS") return StoreWholeNumber(ctx, s.MAXCONNECTIONS, key, AsciiUpper(value), lineNumber);
    else if (key == "LANGUAGE") s.LANGUAGE = AsciiUpper(value);
    else if (key == "SMTPSERVER") s.SMTPSERVER = AsciiUpper(value);
    else if (key == "SMTPUID") s.SMTPUID = AsciiUpper(value);
    else if (key == "SMTPPWD") s.SMTPPWD = AsciiUpper(value);
    return true;
}

}  // namespace

bool ReadSettings(AppContext& ctx) {
    ctx.settings.REDIAL = 0;
    const std::string path = ctx.platform.program.programFolder + "Tellaris.ini";
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        ReportError(ctx, "Tellaris.ini cannot be read: " + path);
        return true;
    }

    bool markerSeen = false;
    const auto lines = ConfigLines(*bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        // Upper-casing keeps every position, so the raw line can be split and only the parts upper-cased.
        const std::string& raw = lines[i];
        const std::string upper = AsciiUpper(raw);
        if (IsBlankLine(raw)) continue;
        if (!markerSeen) {
            if (upper.find("TELLARIS") == std::string::npos) return false;
            markerSeen = true;
            continue;
        }
        if (upper.find('[') != std::string::npos && upper.find(']') != std::string::npos) continue;

        const std::string line = RemoveTabs(raw);
        const KeyValueLine setting = SplitKeyValue(line);
        if (setting.shape == KeyValueLine::Shape::NoEquals) {
            ReportError(ctx, Where(lineNumber) + Quoted(line) + " is not a setting of the form KEY=value");
            return true;
        }
        if (setting.shape == KeyValueLine::Shape::CommentBeforeEquals) {
            ReportError(ctx, Where(lineNumber) + Quoted(line) + " has a comment \"{\" before its \"=\"");
            return true;
        }
        if (!StoreSetting(ctx, AsciiUpper(setting.key), setting.value, lineNumber)) return true;
    }

    if (ctx.settings.RXTIMEOUT < 2 || ctx.settings.RXTIMEOUT > 60) ctx.settings.RXTIMEOUT = 2;
    return true;
}

}  // namespace tellaris
