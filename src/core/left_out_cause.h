#pragma once

#include <cstdint>
#include <string>

#include "core/language.h"

namespace tellaris {

// Why a run leaves a location of the book out though the book asks for it: each kind one fault of its
// entry. left_out_cause.cpp words every kind in each language, in one table.
enum class LeftOutKind : std::uint8_t {
    None,               // it may be called
    SharedCode,         // value its code, which location `earlier` has first
    UnusableCode,       // value the code, which names no folder or is too long
    UnusablePort,       // value the PORTNUMBER
    AutostartNoNumber,  // value the AUTOSTART of an auto-start run
    BackupFolder,       // value the backup folder that cannot be made
};

// A location left out, as a value: the book's fill records it, the status model carries it, and each
// output words it in its own language.
struct LeftOutCause {
    LeftOutKind kind = LeftOutKind::None;
    std::string value;
    int earlier = 0;          // SharedCode: the row of the location with the code first
    std::string earlierName;  // and its NAME

    bool empty() const { return kind == LeftOutKind::None; }
    friend bool operator==(const LeftOutCause&, const LeftOutCause&) = default;
};

// Why it is left out, in the language asked for; in English as the start-up messages and standard error
// give it ("Location code not usable as a folder name: a/b"). Empty for none.
std::string LeftOutText(const LeftOutCause& leftOut, Language language = Language::English);

// The start-up message of a selection field that holds no number, "AUTOSTART value 'yes' is not a number":
// the words an auto-start run leaves a location out with for its AUTOSTART.
std::string NotANumberMessage(const std::string& key, const std::string& value);

}  // namespace tellaris
