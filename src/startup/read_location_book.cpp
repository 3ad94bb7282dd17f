/*
 * Reads the location book into the table. ReadLocationBook walks the classified lines, starts a
 * new location at a location line and hands the key lines below it to StoreLocationValue. That
 * function looks the key up in static maps from key name to Location member, where the map that
 * holds the key decides how empty and bad values are treated. Of its outcomes only a Fault ends
 * the reading; the others let it go on. The table is cleared before the file is opened, so a
 * failed read leaves no locations, while a later stop keeps what was stored.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/error_rule.h"
#include "platform/read_file.h"
#include "core/text.h"
#include "startup/config_lines.h"
#include "startup/config_values.h"
#include "startup/startup.h"
#include "startup/startup_texts.h"

namespace tellaris {

namespace {

using TextField = std::string Location::*;
using ByteField = std::uint8_t Location::*;
using CorrectionField = std::int16_t Location::*;

// Text keys stored as written, also when empty.
const std::map<std::string, TextField>& TextKeys() {
    // Built on the first call and shared afterwards. The pointers to members let a single
    // assignment in StoreLocationValue serve all these keys.
    static const std::map<std::string, TextField> keys = {
        {"LOCATIONCODE", &Location::LOCATIONCODE},
        {"DEPNUMBER", &Location::DEPNUMBER},
        {"NAME", &Location::NAME},
        {"PLACE", &Location::PLACE},
        {"PHONENUMBER", &Location::PHONENUMBER},
        {"IPNUMBER", &Location::IPNUMBER},
        {"PORTNUMBER", &Location::PORTNUMBER},
        {"TIMESYNC", &Location::TIMESYNC},
        {"AUTOSTART", &Location::AUTOSTART},
        {"AUTOSELECT", &Location::AUTOSELECT},
        {"CONNECTIONTYPE", &Location::CONNECTIONTYPE},
        {"TRANSMITSETTINGS", &Location::TRANSMITSETTINGS},
        {"TODAY", &Location::TODAY},
        {"SUN", &Location::SUN},
        {"MON", &Location::MON},
        {"TEU", &Location::TEU},
        {"WED", &Location::WED},
        {"THU", &Location::THU},
        {"FRY", &Location::FRY},
        {"SAT", &Location::SAT},
        {"MAFILE", &Location::MAFILE},
        {"CSVFILE", &Location::CSVFILE},
        {"RES1FILE", &Location::RES1FILE},
        {"RES2FILE", &Location::RES2FILE},
        {"OVERWRITE", &Location::OVERWRITE},
        {"CHANNEL1", &Location::CHANNEL1},
        {"CHANNEL2", &Location::CHANNEL2},
        {"CHANNEL3", &Location::CHANNEL3},
        {"CHANNEL4", &Location::CHANNEL4},
        {"CHECKDAYS", &Location::CHECKDAYS},
        {"MFROM", &Location::MFROM},
        {"MTO1", &Location::MTO1},
        {"MTO2", &Location::MTO2},
        {"MSUBJECT", &Location::MSUBJECT},
        {"MTYPE1", &Location::MTYPE1},
        {"MTYPE2", &Location::MTYPE2},
        {"SUBFILEPATH", &Location::SUBFILEPATH},
        {"SUBBAKPATH", &Location::SUBBAKPATH},
    };
    return keys;
}

// Text keys of the data file mail, stored only when not empty.
const std::map<std::string, TextField>& MailTextKeys() {
    static const std::map<std::string, TextField> keys = {
        {"EFROM", &Location::EFROM},
        {"ETO", &Location::ETO},
        {"ECC", &Location::ECC},
        {"ESUBJECT", &Location::ESUBJECT},
        {"EDESCRIPTION", &Location::EDESCRIPTION},
    };
    return keys;
}

// Byte keys of the mails; how an empty value counts differs between them.
enum class EmptyByte { KeepsField, GivesZero, Fails };
// KeepsField leaves the byte as it was and GivesZero writes 0. Fails has no branch of its own: the
// empty text goes on to the number check like other values.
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
        {"COLUMN1", {&Location::COLUMN1, EmptyByte::Fails}},
        {"COLUMN2", {&Location::COLUMN2, EmptyByte::Fails}},
        {"COLUMN3", {&Location::COLUMN3, EmptyByte::Fails}},
        {"COLUMN4", {&Location::COLUMN4, EmptyByte::Fails}},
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
        {"SENSORTYPE1", {&Location::SENSORTYPE1, 1}},   {"SENSORTYPE2", {&Location::SENSORTYPE2, 1}},
    };
    return keys;
}

const std::map<std::string, CorrectionField>& CorrectionKeys() {
    static const std::map<std::string, CorrectionField> keys = {
        {"CHANNELCOR1", &Location::CHANNELCOR1},
        {"CHANNELCOR2", &Location::CHANNELCOR2},
        {"CHANNELCOR3", &Location::CHANNELCOR3},
        {"CHANNELCOR4", &Location::CHANNELCOR4},
    };
    return keys;
}

// The text is parsed over the whole 16-bit range and then capped, so -500 and 999 pass, while 1000
// gives nothing and the caller stores 100.
std::optional<std::int16_t> ChannelCorrection(const std::string& value) {
    const auto number = WholeNumberIn(value, INT16_MIN, INT16_MAX);
    if (!number || *number > 999) return std::nullopt;
    return static_cast<std::int16_t>(*number);
}

std::string NotWhole(const std::string& key, const std::string& value, const std::string& range) {
    return key + " value '" + value + "' is not a whole number " + range;
}

}  // namespace

// Keys are compared exactly, so a key must arrive in upper case. No key stands in two maps, so the
// order of the lookups does not change the result.
StoreOutcome StoreLocationValue(Location& location, const std::string& key, const std::string& value) {
    using Kind = StoreOutcome::Kind;
    if (const auto it = TextKeys().find(key); it != TextKeys().end()) {
        location.*(it->second) = value;
    } else if (const auto mail = MailTextKeys().find(key); mail != MailTextKeys().end()) {
        if (!value.empty()) location.*(mail->second) = value;
    } else if (const auto byte = ByteKeys().find(key); byte != ByteKeys().end()) {
        // Empty values with a rule of their own are settled here, before the number check could
        // turn them into a fault.
        if (value.empty() && byte->second.empty == EmptyByte::KeepsField) return {};
        if (value.empty() && byte->second.empty == EmptyByte::GivesZero) {
            location.*(byte->second.field) = 0;
            return {};
        }
        const auto number = WholeNumberIn(value, 0, 255);
        // The field is left untouched on a fault: "256" for SENDMAIL changes nothing and ends the
        // reading of the book.
        if (!number) return {Kind::Fault, NotWhole(key, value, "0 to 255")};
        location.*(byte->second.field) = static_cast<std::uint8_t>(*number);
    } else if (const auto correction = CorrectionKeys().find(key); correction != CorrectionKeys().end()) {
        const auto number = ChannelCorrection(value);
        // Empty and unusable values both store 100, but only a value that is not empty is told as
        // Replaced: "" gives 100 without a word, "1200" gives 100 with a text.
        location.*(correction->second) = number.value_or(100);
        if (!number && !value.empty()) return {Kind::Replaced, NotWhole(key, value, "-32768 to 999") + "; 100 is used"};
    } else if (const auto kind = KindKeys().find(key); kind != KindKeys().end()) {
        // Parsing over 16 bits first keeps two cases apart. For CHANNELTYPE2, "abc" or "70000"
        // stores the fallback 1, "300" is a number but no byte and leaves the field alone, and "4"
        // is stored.
        const auto number = WholeNumberIn(value, INT16_MIN, INT16_MAX);
        if (!number) {
            location.*(kind->second.field) = kind->second.fallback;
            if (!value.empty()) {
                return {Kind::Replaced,
                        NotWhole(key, value, "0 to 255") + "; " + std::to_string(kind->second.fallback) + " is used"};
            }
        } else if (*number >= 0 && *number <= 255) {
            location.*(kind->second.field) = static_cast<std::uint8_t>(*number);
        } else {
            return {Kind::Replaced, key + " value '" + value + "' is outside 0 to 255; the value before it stays"};
        }
    } else {
        // An unknown key changes nothing and is no fault, so the caller can tell it apart and read
        // on.
        return {Kind::UnknownKey, {}};
    }
    return {};
}

// Gathered once from the maps StoreLocationValue searches, so a key added to one of them is listed
// here too. The names come map by map, sorted within each map.
const std::vector<std::string>& LocationKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const auto& [key, field] : TextKeys()) names.push_back(key);
        for (const auto& [key, field] : MailTextKeys()) names.push_back(key);
        for (const auto& [key, rule] : ByteKeys()) names.push_back(key);
        for (const auto& [key, field] : CorrectionKeys()) names.push_back(key);
        for (const auto& [key, rule] : KindKeys()) names.push_back(key);
        return names;
    }();
    return keys;
}

// False is returned only when the marker is missing. A read error, a bad line or a full table is
// reported and still gives true, so true does not mean that the whole book was read.
bool ReadLocationBook(const StartupContext& ctx) {
    // clear() puts back the locations and their causes but not the two counts, which are therefore
    // set to 0 separately below.
    ctx.table.clear();
    ctx.list.clear();

    // No separator is added here, so programFolder must already end in one.
    const std::string path = ctx.platform.program.programFolder + "Orvelle.ini";
    ctx.table.LocationCount = 0;
    ctx.table.LeftOut = 0;
    const FileRead file = ctx.platform.files->read(path, BookFileLimit);
    if (!file.read()) {
        ReportError(ctx, "Orvelle.ini cannot be read: " + path + ": " + file.problem);
        return true;
    }

    using Kind = BookFileLine::Kind;
    const auto lines = BookFileLines(file.bytes);
    // An empty file has no line 1 and so no marker either.
    if (lines.empty() || lines[0].kind == Kind::NotMarker) {
        ShowMessage(ctx, BookMarkerMessage(ctx.settings.LANGUAGE));
        return false;
    }

    // Index 0 is the marker line checked above, so the entries start at index 1.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const BookFileLine& line = lines[i];
        const std::string where = "Orvelle.ini line " + std::to_string(line.number) + ": ";
        if (line.kind == Kind::Empty || line.kind == Kind::Section) continue;
        if (line.kind == Kind::Location) {
            // The check comes before the count is raised, so index 1000 is the last one filled.
            // Counting starts at the current line: a book with 1003 location lines stops at the
            // 1001st and sets LeftOut to 3.
            if (ctx.table.LocationCount == MaxLocations) {
                ctx.table.LeftOut = static_cast<int>(
                    std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end(),
                                  [](const BookFileLine& rest) { return rest.kind == Kind::Location; }));
                ReportWarning(ctx, where + "more than " + std::to_string(MaxLocations) +
                                       " locations; the book is read up to here");
                return true;
            }
            // The count is also the index of the location being filled, so it must go up before
            // the keys below this line are stored.
            ++ctx.table.LocationCount;
            continue;
        }
        // Lines before the first location belong to none and are not looked at.
        if (ctx.table.LocationCount == 0) continue;

        // A line without "=" is passed over, whereas a comment before the "=" ends the reading.
        // Both checks apply only once a location has begun.
        if (line.kind == Kind::NoEquals) continue;
        if (line.kind == Kind::CommentBeforeEquals) {
            ReportError(ctx, where + "'" + line.text + "' has a comment \"{\" before its \"=\"");
            return true;
        }
        Location& location = ctx.table.location(ctx.table.LocationCount);
        const StoreOutcome outcome = StoreLocationValue(location, line.key, line.value);
        // The location with the fault stays counted and keeps the keys stored before this line;
        // the locations after it are not read.
        if (outcome.kind == StoreOutcome::Kind::Fault) {
            ReportError(ctx, where + outcome.text);
            return true;
        }
    }
    return true;
}

}  // namespace tellaris
