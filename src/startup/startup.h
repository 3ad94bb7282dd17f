#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "startup/startup_context.h"

namespace tellaris {

// Sets the four switch flags from the program's arguments (argv[1..]).
void ParseCommandLine(Settings& settings, const std::vector<std::string>& arguments);
// A word as the switch rule reads it: case-blind, its first character dropped ("/tdo" is "TDO").
std::string SwitchName(const std::string& word);
// Whether the switch rule reads a word as one of the four switches.
bool NamesASwitch(const std::string& word);

// Reads Tellaris.ini; false only when the marker line is missing.
bool ReadSettings(const StartupContext& ctx);
// The message ReadSettings gives when the program folder's Tellaris.ini cannot be read; none when it can.
std::optional<std::string> SettingsReadProblem(FileSystem& files, const std::string& programFolder);

// Reads Orvelle.ini into the LocationTable; false only when the first line lacks the marker.
bool ReadLocationBook(const StartupContext& ctx);

// Reads the book and fills the list, or shows the book message and returns false.
bool GetLokaties(const StartupContext& ctx);

// Fills the location list from the LocationTable, pre-checks rows and makes the backup folders.
void FillLocationList(const StartupContext& ctx);

// The message of a fault of location k that filling the list found, naming the location.
std::string LocationFaultMessage(int k, const Location& location, const std::string& text);

// What the front end does around the start sequence: the splash window, which the console has not.
struct StartUpHooks {
    std::function<void()> showSplash;
    std::function<void()> closeSplash;
    // Whether the program was told to stop: the start-up wait ends then, and the program closes as a stop
    // closes it.
    std::function<bool()> stopAsked;
    // The 2-second wait with the splash on screen; a command that shows nothing of a start makes none.
    bool startWait = true;
};

enum class StartUpResult { Ready, Stopped };

// The start sequence up to the point where the main window opens.
StartUpResult StartUp(const StartupContext& ctx, const std::vector<std::string>& arguments,
                      const StartUpHooks& hooks = {});

// Takes the lock of the program folder until ReleaseProgramFolder or the end of the program, so that no
// second run works on it; taking it again while it is held keeps it. When another process holds it, or it
// cannot be taken, returns the message that says so; the run then ends without calling any logger.
// Without a folder lock in the platform nothing is locked.
std::optional<std::string> HoldProgramFolder(const Platform& platform);
// Lets another run take the program folder.
void ReleaseProgramFolder(const Platform& platform);

// The main window's load sequence without the window: the book and the list (the run makes the sockets).
// False when the book was no location book (its messages were shown).
bool LoadLocations(const StartupContext& ctx);

}  // namespace tellaris
