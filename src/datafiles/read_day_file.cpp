/*
 * Turns the text of a DF day file back into a DayFile, or into an error that names the line and
 * the value at fault. ReadDayFile fetches the bytes, ParseDayFile splits them into lines, and
 * ParseLines takes the head line first, because its type digits decide the layout of everything
 * after it. For each way those digits can be read, ParseBody walks the lines with Cursors until
 * one reading fits. Faults travel as thrown ReadFault values, which ParseLines catches and turns
 * into a failed DayFileRead.
 */
#include "datafiles/read_day_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>

#include "core/text.h"
#include "datafiles/output_columns.h"

namespace tellaris {

namespace {

// A fault found while reading; the line is 1-based.
struct ReadFault {
    // 0 means that the thrower does not know the line (DirectionWords, whose caller fills it in)
    // or that the fault concerns the whole file.
    int line = 0;
    std::string value;
    std::string text;
};

// Walks one line field by field. Field contents are written unescaped, so a quoted field ends at the
// first quote that a comma, another quote or the line end follows.
class Cursor {
public:
    // Only a reference to the line is kept, so the string must outlive the cursor; a temporary
    // would leave it dangling.
    Cursor(const std::string& text, int lineNumber) : text_(text), line_(lineNumber) {}

    void expect(char c, const std::string& what) {
        if (pos_ >= text_.size() || text_[pos_] != c) fail(what);
        ++pos_;
    }

    std::string quoted(const std::string& what) {
        if (pos_ >= text_.size() || text_[pos_] != '"') fail(what);
        std::size_t close = pos_ + 1;
        for (;; ++close) {
            close = text_.find('"', close);
            if (close == std::string::npos) fail(what + " (its closing quote is missing)");
            // A quote also closes directly before another quote, because channel 1's direction can
            // follow the last name without a comma: in "","North","South""Out" the name South ends
            // at the first of the two adjoining quotes. A quote inside a name, as in 5"B, is
            // passed over since B follows it.
            if (close + 1 == text_.size() || text_[close + 1] == ',' || text_[close + 1] == '"') break;
        }
        std::string field = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return field;
    }

    void emptyField() {
        if (!quoted("an empty quoted field \"\" expected").empty()) {
            throw ReadFault{line_, text_, "an empty quoted field \"\" expected at the start of the line"};
        }
    }

    std::int64_t wholeNumber() {
        // For the last field find gives npos, which min turns into the end of the line.
        const std::size_t end = std::min(text_.find(',', pos_), text_.size());
        const std::string token = text_.substr(pos_, end - pos_);
        std::int64_t value = 0;
        const char* first = token.data();
        const char* last = token.data() + token.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // The number must fill the whole token, or 12x would pass as 12. A minus sign is accepted;
        // a plus sign or a space is not.
        if (token.empty() || ec != std::errc() || ptr != last) {
            throw ReadFault{line_, token, "a count that is not a whole number"};
        }
        // The writers keep a day's totals within 32 bits, so no count they write lies beyond.
        if (value < INT32_MIN || value > INT32_MAX) throw ReadFault{line_, token, "a count beyond 32 bits"};
        // The comma stays unread, for the next expect to take.
        pos_ = end;
        return value;
    }

    void expectEnd(const std::string& what) {
        if (pos_ != text_.size()) fail(what);
    }

    // The value reported is the rest of the line from the cursor. No step moves pos_ past the end
    // of the text, so substr cannot throw here.
    [[noreturn]] void fail(const std::string& what) const { throw ReadFault{line_, text_.substr(pos_), what}; }

private:
    const std::string& text_;
    const int line_;
    std::size_t pos_ = 0;
};

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The caller checks the length of the text first, as substr throws when at lies past its end.
// Testing for digits before stoi keeps out signs and spaces.
bool IsTwoDigitsIn(const std::string& text, std::size_t at, int lowest, int highest) {
    const std::string part = text.substr(at, 2);
    if (part.size() != 2 || !IsDigits(part)) return false;
    const int value = std::stoi(part);
    return value >= lowest && value <= highest;
}

// Checks the form and the ranges, not the calendar: 12/02/31 passes.
bool IsFileDate(const std::string& date) {
    return date.size() == 8 && date[2] == '/' && date[5] == '/' && IsTwoDigitsIn(date, 0, 0, 99) &&
           IsTwoDigitsIn(date, 3, 1, 12) && IsTwoDigitsIn(date, 6, 1, 31);
}

bool IsStamp(const std::string& stamp) {
    return stamp.size() == 5 && stamp[2] == ':' && IsTwoDigitsIn(stamp, 0, 0, 23) && IsTwoDigitsIn(stamp, 3, 0, 59);
}

// Line 1: "code","Corvex","Logger","Data","YY/MM/DD"," ","name","place",,,"digits",,,,,,
DayFile ParseHeadLine(const std::string& line) {
    const std::string maker = "\",\"Corvex\",\"Logger\",\"Data\",\"";
    const std::string afterDate = "\",\" \",\"";
    const std::string tail = "\",,,,,,";
    DayFile file;
    // maker begins with the quote that closes the code, so a search from position 1 also accepts
    // an empty code, where that quote directly follows the opening one.
    const std::size_t makerAt = line.empty() || line[0] != '"' ? std::string::npos : line.find(maker, 1);
    if (makerAt == std::string::npos) {
        throw ReadFault{
            1, line, "the head line does not begin with the quoted location code and \"Corvex\",\"Logger\",\"Data\""};
    }
    file.locationCode = line.substr(1, makerAt - 1);
    std::size_t at = makerAt + maker.size();
    file.date = line.substr(at, 8);
    if (!IsFileDate(file.date)) throw ReadFault{1, file.date, "the head line's date is not YY/MM/DD"};
    at += 8;
    // IsFileDate has shown that all eight characters of the date are there, so at is still within
    // the line and compare cannot throw.
    if (line.compare(at, afterDate.size(), afterDate) != 0) {
        throw ReadFault{1, line.substr(at), "the head line's date is not followed by \" \" and the name"};
    }
    at += afterDate.size();
    // Name and place are unescaped and may hold commas and quotes, so the digits are looked for
    // from the end of the line. In "Hall",,,"110000",,,,,, digitsEnd is the quote after the digits
    // and digitsMark the first of the three commas before them.
    const std::size_t digitsEnd = line.size() >= tail.size() ? line.size() - tail.size() : 0;
    const std::size_t digitsMark = line.rfind(",,,\"", digitsEnd);
    // digitsMark must leave room after at for the quote that closes the place; without that check
    // the length given to substr below could wrap round to a huge value.
    if (line.size() < at + tail.size() || line.compare(digitsEnd, tail.size(), tail) != 0 ||
        digitsMark == std::string::npos || digitsMark < at + 1 || line[digitsMark - 1] != '"') {
        throw ReadFault{1, line.substr(at),
                        "the head line does not end in the quoted type digits and six empty fields"};
    }
    const std::string nameAndPlace = line.substr(at, digitsMark - 1 - at);
    const std::size_t between = nameAndPlace.find("\",\"");
    if (between == std::string::npos) throw ReadFault{1, nameAndPlace, "the head line lacks the quoted name and place"};
    file.name = nameAndPlace.substr(0, between);
    file.place = nameAndPlace.substr(between + 3);
    file.typeDigits = line.substr(digitsMark + 4, digitsEnd - digitsMark - 4);
    if (!IsDigits(file.typeDigits)) throw ReadFault{1, file.typeDigits, "the type digits are not digits"};
    return file;
}

using TypeSettings = std::array<int, 6>;  // SENSORTYPE1, SENSORTYPE2, CHANNELTYPE1..4

// Every way to read the type digits as six settings 0..255; one unless a setting has two or three digits.
void TypeReadings(const std::string& digits, std::size_t at, std::vector<int>& parts, std::vector<TypeSettings>& out) {
    // Only a reading that uses up every digit counts. 1100000 has two, {1,10,0,0,0,0} and
    // {11,0,0,0,0,0}, found in that order because shorter settings are tried first.
    if (parts.size() == 6) {
        if (at == digits.size()) out.push_back({parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]});
        return;
    }
    for (std::size_t length = 1; length <= 3 && at + length <= digits.size(); ++length) {
        // A setting has no leading zero, so a 0 can only stand alone; this keeps the number of
        // readings down.
        if (length > 1 && digits[at] == '0') break;
        const int value = std::stoi(digits.substr(at, length));
        // Another digit only makes the value larger, so longer lengths need no try.
        if (value > 255) break;
        parts.push_back(value);
        TypeReadings(digits, at + length, parts, out);
        parts.pop_back();
    }
}

// The word a channel type gives on the first or the second direction line; none for a type above 2.
const char* DirectionWord(int type, bool firstLine) {
    switch (type) {
        case 0: return firstLine ? "Out" : "In";
        case 1: return firstLine ? "In" : "Out";
        case 2: return "Both";
        default: return nullptr;
    }
}

// The direction words of the channels whose type has one; only channel 1's word has no comma before it.
// Each word must be its type's, which also tells apart the readings of ambiguous type digits.
std::array<std::string, 4> DirectionWords(Cursor& cursor, const std::array<int, 4>& types, bool firstLine) {
    std::array<std::string, 4> words;
    for (int n = 1; n <= 4; ++n) {
        const char* word = DirectionWord(types[n - 1], firstLine);
        if (!word) continue;
        // The comma goes with the channel number, not with being a later word: types 5, 0, 1, 2
        // give ,"Out","In","Both" on the first line, with a comma in front although channel 1 has
        // no word.
        if (n > 1) cursor.expect(',', "a comma before the direction of channel " + std::to_string(n) + " expected");
        const std::string what = "the direction of channel " + std::to_string(n) + " should be \"" + word +
                                 "\" (type " + std::to_string(types[n - 1]) + ")";
        words[n - 1] = cursor.quoted(what);
        if (words[n - 1] != word) throw ReadFault{0, words[n - 1], what};
    }
    return words;
}

// Lines 2 onwards by the layout that the sensor and channel settings give.
void ParseBody(const std::vector<std::string>& lines, const TypeSettings& settings, DayFile& file) {
    file.sensorType1 = settings[0];
    file.sensorType2 = settings[1];
    file.channelTypes = {settings[2], settings[3], settings[4], settings[5]};
    // Sensor 1 stands for output columns 1 and 2, sensor 2 for columns 3 and 4. Which of them are
    // present decides the layout of the head and of each data line.
    const bool hasA = SensorGivesColumns(file.sensorType1);
    const bool hasB = SensorGivesColumns(file.sensorType2);

    // Head lines are fetched through this check, so a file cut short gives a fault at the first
    // absent line instead of a read past the vector.
    auto line = [&](std::size_t index) -> const std::string& {
        if (index >= lines.size()) throw ReadFault{static_cast<int>(index) + 1, "", "the file ends inside its head"};
        return lines[index];
    };
    auto expectEmpty = [&](std::size_t index) {
        if (!line(index).empty()) throw ReadFault{static_cast<int>(index) + 1, line(index), "an empty line expected"};
    };
    auto directions = [&](Cursor& cursor, int lineNumber, bool firstLine) {
        try {
            return DirectionWords(cursor, file.channelTypes, firstLine);
        } catch (ReadFault& fault) {
            if (fault.line == 0) fault.line = lineNumber;
            throw;
        }
    };

    expectEmpty(1);
    std::array<std::string, 4> names;
    std::size_t index = 2;
    // A Cursor has a reference and a const member and so cannot be assigned; going on to another
    // line takes a new one.
    auto cursor = std::make_unique<Cursor>(line(index), 3);
    if (hasA) {
        cursor->emptyField();
        for (int c = 0; c < 2; ++c) {
            cursor->expect(',', "a comma before a channel name expected");
            names[c] = cursor->quoted("a quoted channel name expected");
        }
    }
    if (hasB) {
        // Without columns 1 and 2 there is no empty field either, and the line begins with the
        // comma, as in ,"East","West".
        for (int c = 2; c < 4; ++c) {
            cursor->expect(',', "a comma before a channel name expected");
            names[c] = cursor->quoted("a quoted channel name expected");
        }
        cursor->expectEnd("the channel names line goes on after its last name");
        expectEmpty(3);
        index = 4;
        cursor = std::make_unique<Cursor>(line(index), 5);
        cursor->emptyField();
        cursor->expect(',', "a comma after the empty field expected");
    }
    const auto first = directions(*cursor, static_cast<int>(index) + 1, true);
    cursor->expectEnd("the first direction line goes on after its last direction");
    Cursor second(line(index + 1), static_cast<int>(index) + 2);
    second.emptyField();
    second.expect(',', "a comma after the empty field expected");
    const auto secondWords = directions(second, static_cast<int>(index) + 2, false);
    second.expectEnd("the second direction line goes on after its last direction");
    expectEmpty(index + 2);

    for (int c = 1; c <= 4; ++c) {
        if (c <= 2 ? !hasA : !hasB) continue;
        // Columns are added in ascending number, the order in which the data lines give their
        // counts, so one index serves columns, values and totals.
        file.columns.push_back({c, names[c - 1], first[c - 1], secondWords[c - 1]});
    }
    file.totals.assign(file.columns.size(), 0);

    std::size_t end = lines.size();
    // A blank line after the data is no data line; without any columns every data line is blank.
    if (hasA || hasB) {
        while (end > index + 3 && lines[end - 1].empty()) --end;
    }
    for (std::size_t i = index + 3; i < end; ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        Cursor data(lines[i], lineNumber);
        DayFileLine entry{lineNumber, {}, {}};
        if (hasA) {
            entry.stamp = data.quoted("a data line begins with its quoted time stamp");
            if (!IsStamp(entry.stamp)) throw ReadFault{lineNumber, entry.stamp, "a time stamp that is not hh:mm"};
        }
        // Runs over 1 to 2, 3 to 4 or 1 to 4 as the sensors give columns, and not at all when
        // neither does. Without a stamp the line starts with the comma before its first count, as
        // in ,12,34.
        for (int c = hasA ? 1 : 3; c <= (hasB ? 4 : 2); ++c) {
            data.expect(',', "a comma before count " + std::to_string(entry.values.size() + 1) + " expected");
            entry.values.push_back(data.wholeNumber());
        }
        data.expectEnd("the data line has more than " + std::to_string(file.columns.size()) + " counts");
        // Added only once the whole line has proved good. Each count fits in 32 bits, so the
        // 64-bit totals could overflow only after some four billion lines.
        for (std::size_t c = 0; c < entry.values.size(); ++c) file.totals[c] += entry.values[c];
        file.lines.push_back(std::move(entry));
    }
    if (file.lines.empty()) throw ReadFault{static_cast<int>(index) + 4, "", "the file has no data lines"};
}

DayFileRead Failure(const std::string& fileName, const ReadFault& fault) {
    DayFileRead read;
    read.error = {fileName, fault.line, fault.value, fault.text};
    return read;
}

// The whole file by its lines: the head line first, then the body by the settings its type digits give.
DayFileRead ParseLines(const std::string& fileName, const std::vector<std::string>& lines) {
    if (lines.empty()) return Failure(fileName, {0, "", "the file is empty"});
    DayFile head;
    std::vector<TypeSettings> readings;
    try {
        head = ParseHeadLine(lines[0]);
        std::vector<int> parts;
        TypeReadings(head.typeDigits, 0, parts, readings);
        if (readings.empty()) throw ReadFault{1, head.typeDigits, "the type digits are not six settings 0 to 255"};
    } catch (const ReadFault& fault) {
        return Failure(fileName, fault);
    }
    head.fileName = fileName;

    // Where settings of two or three digits make the digits ambiguous, the reading that fits the file
    // holds; when none fits, the one that fitted furthest names the fault.
    ReadFault furthest;
    // ParseBody appends to the DayFile it is given, so each reading starts from a fresh copy of
    // the head; otherwise columns and lines of a failed reading would stay in the next one.
    for (const TypeSettings& settings : readings) {
        DayFile file = head;
        try {
            ParseBody(lines, settings, file);
            DayFileRead read;
            read.file = std::move(file);
            return read;
        } catch (const ReadFault& fault) {
            // On a tie the earlier reading's fault stays. Faults from ParseBody carry a line of at
            // least 1, so furthest is filled whenever no reading fits.
            if (fault.line > furthest.line) furthest = fault;
        }
    }
    return Failure(fileName, furthest);
}

}  // namespace

std::string DayFileError::message() const {
    constexpr std::size_t Shown = 60;
    std::string shown = file + (line > 0 ? " line " + std::to_string(line) : std::string()) + ": " + text;
    if (!value.empty()) shown += ": '" + Excerpt(value, Shown) + "'";
    return shown;
}

DayFileRead ParseDayFile(const std::string& fileName, const std::string& bytes) {
    // ReadFault is not a std::exception and would pass this handler, so ParseLines has to catch
    // each one itself; what arrives here are library errors such as a failed allocation.
    try {
        return ParseLines(fileName, TextLines(bytes));
    } catch (const std::exception& e) {
        // A file is outside input: whatever it holds, the answer is a message, never a crash.
        return Failure(fileName, {0, "", std::string("the file cannot be read: ") + e.what()});
    }
}

DayFileRead ReadDayFile(FileSystem& files, const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const FileRead file = files.read(path, DayFileLimit);
    // The message is headed by the file name alone, so the full path is given as the value.
    if (!file.read()) return Failure(fileName, {0, path, "the file cannot be read: " + file.problem});
    return ParseDayFile(fileName, file.bytes);
}

}  // namespace tellaris
