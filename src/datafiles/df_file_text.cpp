#include "datafiles/df_file_text.h"

#include <array>

#include "datafiles/count_lines.h"

namespace tellaris {

namespace {

const std::string EmptyField = Quoted("");

std::string HeadLine(const Location& loc, const std::string& fileName, const std::string& typeDigits) {
    const std::string date = fileName.substr(2, 2) + "/" + fileName.substr(4, 2) + "/" + fileName.substr(6, 2);
    return Quoted(loc.LOCATIONCODE) + "," + Quoted("Corvex") + "," + Quoted("Logger") + "," + Quoted("Data") + "," +
           Quoted(date) + "," + Quoted(" ") + "," + Quoted(loc.NAME) + "," + Quoted(loc.PLACE) + ",,," +
           Quoted(typeDigits) + ",,,,,,";
}

// Setting 0 names both channels of a sensor, 1 to 3 its first channel twice; 4 or more names none.
std::string NamePair(int sensorSetting, const std::string& firstName, const std::string& secondName) {
    if (!SensorGivesColumns(sensorSetting)) return {};
    return "," + Quoted(firstName) + "," + Quoted(sensorSetting == 0 ? secondName : firstName);
}

// The names line. With names of sensor 2 it ends the line, leaves line 4 empty and begins line 5
// with its empty field; without them the first direction line runs on from the names.
std::string NamesText(const Location& loc) {
    std::string text;
    if (SensorGivesColumns(loc.SENSORTYPE1)) text += EmptyField + NamePair(loc.SENSORTYPE1, loc.CHANNEL1, loc.CHANNEL2);
    if (SensorGivesColumns(loc.SENSORTYPE2)) {
        text += NamePair(loc.SENSORTYPE2, loc.CHANNEL3, loc.CHANNEL4) + LineEnd + LineEnd + EmptyField + ",";
    }
    return text;
}

// The direction words of the channels whose type is 0, 1 or 2; only channel 1's word has no comma before it.
std::string DirectionWords(const Location& loc, bool firstLine) {
    const std::array<int, 4> types = {loc.CHANNELTYPE1, loc.CHANNELTYPE2, loc.CHANNELTYPE3, loc.CHANNELTYPE4};
    std::string text;
    for (int n = 1; n <= 4; ++n) {
        const char* word = nullptr;
        switch (types[n - 1]) {
            case 0: word = firstLine ? "Out" : "In"; break;
            case 1: word = firstLine ? "In" : "Out"; break;
            case 2: word = "Both"; break;
            default: continue;
        }
        text += (n == 1 ? "" : ",") + Quoted(word);
    }
    return text;
}

}  // namespace

std::string TypeDigits(const Location& loc) {
    std::string digits;
    for (int v :
         {loc.SENSORTYPE1, loc.SENSORTYPE2, loc.CHANNELTYPE1, loc.CHANNELTYPE2, loc.CHANNELTYPE3, loc.CHANNELTYPE4}) {
        digits += std::to_string(v);
    }
    return digits;
}

std::string DfHeadText(const Location& loc, const std::string& fileName, const std::string& typeDigits) {
    return HeadLine(loc, fileName, typeDigits) + LineEnd + LineEnd + NamesText(loc) + DirectionWords(loc, true) +
           LineEnd + EmptyField + "," + DirectionWords(loc, false) + LineEnd + LineEnd;
}

void AppendDfDataLine(std::string& text, const std::string& stamp, const OutputRow& row) {
    AppendStampAndColumns(text, stamp, row);
}

}  // namespace tellaris
