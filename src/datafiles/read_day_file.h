#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tellaris {

// A day file holds one day's rows of counts; 16 MiB is far beyond the most rows and columns it can have.
constexpr std::size_t DayFileLimit = std::size_t{16} << 20;

// One output column of a DF file: its name from the names line and its channel's two direction words.
struct DayFileColumn {
    int number = 0;  // output column 1..4
    std::string name;
    std::string firstDirection;  // "In", "Out", "Both", or empty when the channel's type has no word
    std::string secondDirection;
};

// One data line: the interval's stamp and one value per output column of the file.
struct DayFileLine {
    int lineNumber = 0;
    std::string stamp;  // "hh:mm"; empty when the file has no columns 1 and 2 (and so no stamps)
    std::vector<std::int64_t> values;
};

// What a DF file holds, as the day file writers lay it out.
struct DayFile {
    std::string fileName;
    std::string locationCode;
    std::string date;  // YY/MM/DD as in the head line
    std::string name;
    std::string place;
    std::string typeDigits;
    int sensorType1 = 0;
    int sensorType2 = 0;
    std::array<int, 4> channelTypes{};
    std::vector<DayFileColumn> columns;  // the output columns present, in order
    std::vector<DayFileLine> lines;
    std::vector<std::int64_t> totals;  // per entry of columns
};

// Why a DF file could not be read: the file, the line (1-based; 0 for the whole file) and the value.
struct DayFileError {
    std::string file;
    int line = 0;
    std::string value;
    std::string text;

    // "DF120508.007 line 9: <text> '<value>'"
    std::string message() const;
};

struct DayFileRead {
    std::optional<DayFile> file;
    DayFileError error;  // set when file is empty

    bool ok() const { return file.has_value(); }
};

// Reads the bytes of a DF file named fileName (for messages). Lines may end in CR LF or LF.
DayFileRead ParseDayFile(const std::string& fileName, const std::string& bytes);

// Reads the DF file at path; its last path component names it in messages.
DayFileRead ReadDayFile(FileSystem& files, const std::string& path);

}  // namespace tellaris
