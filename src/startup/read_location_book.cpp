#include <cstdint>
#include <map>
#include <optional>

#include "core/error_rule.h"
#include "core/file_io.h"
#include "core/text.h"
#include "startup/config_lines.h"
#include "startup/startup.h"
#include "startup/startup_texts.h"

namespace tellaris {

namespace {

using TextField = std::string Location::*;
using ByteField = std::uint8_t Location::*;
using CorrectionField = std::int16_t Location::*;

// Text keys stored as written, also when empty.
const std::map<std::string, TextField>& TextKeys() {
    static const std::map<std::string, TextField> keys = {
        {"LOCATIONCODE", &Location::LOCATIONCODE}, {"DEPNUMBER", &Location::DEPNUMBER},
        {"NAME", &Location::NAME}, {"PLACE", &Location::PLACE}, {"PHONENUMBER", &Location::PHONENUMBER},
        {"IPNUMBER", &Location::IPNUMBER}, {"PORTNUMBER", &Location::PORTNUMBER}, {"TIMESYNC", &Location::TIMESYNC},
        {"AUTOSTART", &Location::AUTOSTART}, {"AUTOSELECT", &Location::AUTOSELECT},
        {"CONNECTIONTYPE", &Location::CONNECTIONTYPE}, {"TRANSMITSETTINGS", &Location::TRANSMITSETTINGS},
        {"TODAY", &Location::TODAY}, {"SUN", &Location::SUN}, {"MON", &Location::MON}, {"TEU", &Location::TEU},
        {"WED", &Location::WED}, {"THU", &Location::THU}, {"FRY", &Location::FRY}, {"SAT", &Location::SAT},
        {"MAFILE", &Location::MAFILE}, {"CSVFILE", &Location::CSVFILE}, {"RES1FILE", &Location::RES1FILE},
        {"RES2FILE", &Location::RES2FILE}, {"OVERWRITE", &Location::OVERWRITE}, {"CHANNEL1", &Location::CHANNEL1},
        {"CHANNEL2", &Location::CHANNEL2}, {"CHANNEL3", &Location::CHANNEL3}, {"CHANNEL4", &Location::CHANNEL4},
        {"CHECKDAYS", &Location::CHECKDAYS}, {"MFROM", &Location::MFROM}, {"MTO1", &Location::MTO1},
        {"MTO2", &Location::MTO2}, {"MSUBJECT", &Location::MSUBJECT}, {"MTYPE1", &Location::MTYPE1},
        {"MTYPE2", &Location::MTYPE2}, {"SUBFILEPATH", &Location::SUBFILEPATH}, {"SUBBAKPATH", &Location::SUBBAKPATH},
    };
    return keys;
}

// Text keys of the data file mail, stored only when not empty.
const std::map<std::string, TextField>& MailTextKeys() {
    static const std::map<std::string, TextField> keys = {
        {"EFROM", &Location::EFROM}, {"ETO", &Location::ETO}, {"ECC", &Location::ECC},
        {"ESUBJECT", &Location::ESUBJECT}, {"EDESCRIPTION", &Location::EDESCRIPTION},
    };
    return keys;
}

// Byte keys of the mails; how an empty value counts differs between them.
enum class EmptyByte { KeepsField, GivesZero, Fails };
struct ByteKey {
    ByteField field;
    EmptyByte empty;
};

const std::map<std::string, ByteKey>& ByteKeys() {
    static const std::map<std::string, ByteKey> keys = {
        {"SENDMAIL", {&Location::SENDMAIL, EmptyByte::KeepsField}},
        {"CONVERTTOZIP", {&Location::CONVERTTOZIP, EmptyByte::KeepsField}},
        {"DELETEFILE", {&Location::DELETEFILE, EmptyByte::KeepsField}},
        {"ANALYSEMAIL", {&Location::ANALYSEMAIL, EmptyByte::GivesZero}},
        {"COLUMN1", {&Location::COLUMN1, EmptyByte::Fails}}, {"COLUMN2", {&Location::COLUMN2, EmptyByte::Fails}},
        {"COLUMN3", {&Location::COLUMN3, EmptyByte::Fails}}, {"COLUMN4", {&Location::COLUMN4, EmptyByte::Fails}},
    };
    return keys;
}

// Channel and sensor kinds: a value that is no 16-bit number gives the default; one outside 0..255 is ignored.
struct KindKey {
    ByteField field;
    std::uint8_t fallback;
};

const std::map<std::string, KindKey>& KindKeys() {
    static const std::map<std::string, KindKey> keys = {
        {"CHANNELTYPE1", {&Location::CHANNELTYPE1, 0}}, {"CHANNELTYPE2", {&Location::CHANNELTYPE2, 1}},
        {"CHANNELTYPE3", {&Location::CHANNELTYPE3, 0}}, {"CHANNELTYPE4", {&Location::CHANNELTYPE4, 1}},
        {"SENSORTYPE1", {&Location::SENSORTYPE1, 1}}, {"SENSORTYPE2", {&Location::SENSORTYPE2, 1}},
    };
    return keys;
}

const std::map<std::string, CorrectionField>& CorrectionKeys() {
    static const std::map<std::string, CorrectionField> keys = {
        {"CHANNELCOR1", &Location::CHANNELCOR1}, {"CHANNELCOR2", &Location::CHANNELCOR2},
        {"CHANNELCOR3", &Location::CHANNELCOR3}, {"CHANNELCOR4", &Location::CHANNELCOR4},
    };
    return keys;
}

std::optional<std::int16_t> ChannelCorrection(const std::string& value) {
    const auto number = WholeNumberIn(value, INT16_MIN, INT16_MAX);
    if (!number || *number > 999) return std::nullopt;
    return static_cast<std::int16_t>(*number);
}

// Stores one key line's value; false (after the message) when a conversion failure ends the reading.
bool StoreValue(AppContext& ctx, Location& location, const std::string& key, const std::string& value,
                std::size_t lineNumber) {
    if (const auto it = TextKeys().find(key); it != TextKeys().end()) {
        location.*(it->second) = value;
    } else if (const auto mail = MailTextKeys().find(key); mail != MailTextKeys().end()) {
        if (!value.empty()) location.*(mail->second) = value;
    } else if (const auto byte = ByteKeys().find(key); byte != ByteKeys().end()) {
        if (value.empty() && byte->second.empty == EmptyByte::KeepsField) return true;
        if (value.empty() && byte->second.empty == EmptyByte::GivesZero) {
            location.*(byte->second.field) = 0;
            return true;
        }
        const auto number = WholeNumberIn(value, 0, 255);
        if (!number) {
            ReportError(ctx, "Orvelle.ini line " + std::to_string(lineNumber) + ": " + key + " value '" + value +
                                 "' is not a whole number 0 to 255");
            return false;
        }
        location.*(byte->second.field) = static_cast<std::uint8_t>(*number);
    } else if (const auto correction = CorrectionKeys().find(key); correction != CorrectionKeys().end()) {
        location.*(correction->second) = ChannelCorrection(value).value_or(100);
    } else if (const auto kind = KindKeys().find(key); kind != KindKeys().end()) {
        const auto number = WholeNumberIn(value, INT16_MIN, INT16_MAX);
        if (!number) location.*(kind->second.field) = kind->second.fallback;
        else if (*number >= 0 && *number <= 255) location.*(kind->second.field) = static_cast<std::uint8_t>(*number);
    }
    return true;
}

bool IsSectionLine(const std::string& line) {
    return line.find('[') != std::string::npos || line.find(']') != std::string::npos;
}

}  // namespace

bool ReadLocationBook(AppContext& ctx) {
    for (auto& entry : ctx.table.entries) entry = LocationEntry{};
    ctx.list.clear();

    const std::string path = ctx.platform.program.programFolder + "Orvelle.ini";
    ctx.table.LocationCount = 0;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        ReportError(ctx, "Orvelle.ini cannot be read: " + path);
        return true;
    }

    const auto lines = ConfigLines(*bytes);
    // An empty file has no line 1 and so no marker either.
    if (lines.empty() || AsciiUpper(lines[0]).find("BREVANT") == std::string::npos) {
        ShowMessage(ctx, BookMarkerMessage(ctx.settings.LANGUAGE));
        return false;
    }

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        const std::string& raw = lines[i];
        if (raw.empty()) continue;
        if (IsSectionLine(raw)) {
            if (AsciiUpper(raw).find("[LOCATION]") == std::string::npos) continue;
            if (ctx.table.LocationCount == MaxLocations) {
                ReportError(ctx, "Orvelle.ini line " + std::to_string(lineNumber) + ": more than " +
                                     std::to_string(MaxLocations) + " locations; the book is read up to here");
                return true;
            }
            ++ctx.table.LocationCount;
            continue;
        }
        // Lines before the first location belong to none and are not looked at.
        if (ctx.table.LocationCount == 0) continue;

        const std::string line = RemoveTabs(raw);
        const KeyValueLine keyLine = SplitKeyValue(line);
        if (keyLine.shape == KeyValueLine::Shape::NoEquals) continue;
        if (keyLine.shape == KeyValueLine::Shape::CommentBeforeEquals) {
            ReportError(ctx, "Orvelle.ini line " + std::to_string(lineNumber) + ": '" + line +
                                 "' has a comment \"{\" before its \"=\"");
            return true;
        }
        Location& location = ctx.table.location(ctx.table.LocationCount);
        if (!StoreValue(ctx, location, AsciiUpper(keyLine.key), keyLine.value, lineNumber)) return true;
    }
    return true;
}

}  // namespace tellaris
