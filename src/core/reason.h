#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"

namespace tellaris {

// What made a session fail: each kind belongs to one step and one way of failing there. reason.cpp
// words every kind in each language, in one table.
enum class ReasonKind : std::uint8_t {
    None,        // no failure
    Unforeseen,  // an error of the program's own, such as the error exit's: its words are its text
    Connect,
    OpenSocket,
    AskCode,
    ReceiveCode,
    CodeDamaged,
    AskClock,
    ReceiveClock,
    ClockDamaged,
    SetClock,
    SetClockNoAck,
    AskClockAfterSet,
    ReceiveClockAfterSet,
    ClockStillWrong,
    AskMemSize,
    ReceiveMemSize,
    MemSizeDamaged,
    AskBlock,  // its address: the start address of the block
    ReceiveBlock,
    BlockDamaged,
    AskPointer,
    ReceivePointer,
    PointerDamaged,
    SaveDayFiles,
    SaveMaFiles,
    SaveFiles,
    AskTodaySize,
    ReceiveTodaySize,
    TodaySizeDamaged,
    TodayWithoutInterval,
    TodaySizeMisfit,
    AskTodayData,
    ReceiveTodayData,
    TodayDataDamaged,
    MakeDayFileToday,
    MakeMaFileToday,
};

// Why a session failed, as a value: the session, the record of the last calls and the status model carry
// it, and each output words it in its own language.
struct Reason {
    ReasonKind kind = ReasonKind::None;
    int address = 0;    // AskBlock: the block's start address
    std::string words;  // Unforeseen: the error's own text

    bool empty() const { return kind == ReasonKind::None; }
    friend bool operator==(const Reason&, const Reason&) = default;
};

// A kind without a parameter; the block asked for at an address; an error in its own words.
Reason ReasonOf(ReasonKind kind);
Reason AskBlockReason(int address);
Reason UnforeseenReason(std::string words);

// The reason's text: in English as the session log, the reports and the record write it ("Receiving
// date/time failed!", "ask datablock with startaddress 4096 failed"); an unforeseen error's own words in
// every language; empty for none.
std::string ReasonText(const Reason& reason, Language language = Language::English);

// What failed in a few words ("clock: no answer"); empty for none and for an unforeseen error.
std::string ReasonWord(const Reason& reason, Language language);

// The few words first, where there are such, then the text ("clock: no answer – Receiving date/time
// failed!").
std::string ReasonLine(const Reason& reason, Language language);

// The reason's name in the record of the last calls, "receive-clock", "ask-block 4096"; empty for none and
// for an unforeseen error, which the record keeps in its words only.
std::string ReasonKey(const Reason& reason);
// The reason a name stands for; none for a name no kind has.
std::optional<Reason> ReasonOfKey(const std::string& key);

// The reason whose English text this is, as a record without names holds it (the block's with its
// address); an unforeseen error with these words when no reason of the table has them.
Reason ReasonOfEnglish(const std::string& text);

// Every kind a step fails with, in the order of the steps: the whole table.
std::vector<ReasonKind> StepReasonKinds();

}  // namespace tellaris
