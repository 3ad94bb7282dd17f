/*
 * Sorts the lines of the two ini files into kinds and splits their KEY=value lines, leaving the
 * meaning of keys and values to the caller. SettingsFileLines and BookFileLines return one entry
 * per text line, faulty lines included, so a caller can stop at a fault or read past it. Both pass
 * key lines through SplitInto, which applies SplitKeyValue, but they find the marker and the
 * sections by different rules.
 */
#include "startup/config_lines.h"

#include "core/text.h"

namespace tellaris {

KeyValueLine SplitKeyValue(const std::string& line) {
    KeyValueLine out;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        out.shape = KeyValueLine::Shape::NoEquals;
        return out;
    }
    // "PORT=7 {main}" gives the value "7", while "{PORT=7" is a comment before the equals sign and
    // leaves key and value empty.
    const std::size_t brace = line.find('{');
    if (brace != std::string::npos && brace < equals) {
        out.shape = KeyValueLine::Shape::CommentBeforeEquals;
        return out;
    }
    out.key = Trim(line.substr(0, equals));
    const std::size_t valueEnd = brace == std::string::npos ? line.size() : brace;
    out.value = Trim(line.substr(equals + 1, valueEnd - equals - 1));
    return out;
}

namespace {

// Only spaces count, so a line holding a tab is not blank.
bool IsBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// A template because each line type has its own Kind. The caller sets the kind for a good line
// first, and it is changed here only when the split fails.
template <typename FileLine>
void SplitInto(FileLine& out, const std::string& raw) {
    out.text = RemoveTabs(raw);
    const KeyValueLine split = SplitKeyValue(out.text);
    switch (split.shape) {
        case KeyValueLine::Shape::NoEquals: out.kind = FileLine::Kind::NoEquals; return;
        case KeyValueLine::Shape::CommentBeforeEquals: out.kind = FileLine::Kind::CommentBeforeEquals; return;
        case KeyValueLine::Shape::Ok: break;
    }
    out.key = AsciiUpper(split.key);
    out.value = split.value;
}

}  // namespace

std::vector<SettingsFileLine> SettingsFileLines(const std::string& bytes) {
    using Kind = SettingsFileLine::Kind;
    std::vector<SettingsFileLine> out;
    bool markerSeen = false;
    const auto lines = TextLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        SettingsFileLine line;
        line.number = i + 1;
        line.text = raw;
        // Upper-casing keeps every position, so the raw line can be split and only the parts upper-cased.
        const std::string upper = AsciiUpper(raw);
        if (IsBlankLine(raw)) {
            line.kind = Kind::Blank;
        } else if (!markerSeen) {
            // Set whether or not the marker was found, so just one line is ever tested for it.
            markerSeen = true;
            line.kind = upper.find("TELLARIS") == std::string::npos ? Kind::NotMarker : Kind::Marker;
        } else if (upper.find('[') != std::string::npos && upper.find(']') != std::string::npos) {
            line.kind = Kind::Section;
        } else {
            line.kind = Kind::Setting;
            SplitInto(line, raw);
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<BookFileLine> BookFileLines(const std::string& bytes) {
    using Kind = BookFileLine::Kind;
    std::vector<BookFileLine> out;
    const auto lines = TextLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        BookFileLine line;
        line.number = i + 1;
        line.text = raw;
        if (i == 0) {
            line.kind = AsciiUpper(raw).find("BREVANT") == std::string::npos ? Kind::NotMarker : Kind::Marker;
        } else if (raw.empty()) {
            line.kind = Kind::Empty;
        } else if (raw.find('[') != std::string::npos || raw.find(']') != std::string::npos) {
            // One bracket of either sort is enough here, even inside a value: "NAME=Hall [2"
            // becomes a Section.
            line.kind = AsciiUpper(raw).find("[LOCATION]") == std::string::npos ? Kind::Section : Kind::Location;
        } else {
            line.kind = Kind::Key;
            SplitInto(line, raw);
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::optional<long long> WholeNumberIn(const std::string& value, long long lowest, long long highest) {
    const auto number = ParseWholeNumber(value);
    // Both bounds are allowed, and they are compared with the number after rounding.
    if (!number || *number < lowest || *number > highest) return std::nullopt;
    return number;
}

}  // namespace tellaris
