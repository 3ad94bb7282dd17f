#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app_context.h"

namespace tellaris {

// Sets the four switch flags from the program's arguments (argv[1..]).
void ParseCommandLine(Settings& settings, const std::vector<std::string>& arguments);

// Reads Tellaris.ini; false only when the marker line is missing.
bool ReadSettings(AppContext& ctx);

// Reads Orvelle.ini into the LocationTable; false only when the first line lacks the marker.
bool ReadLocationBook(AppContext& ctx);

// Reads the book and fills the list, or shows the book message and returns false.
bool GetLokaties(AppContext& ctx);

// Fills the location list from the LocationTable, pre-checks rows, makes backup folders, creates the sockets.
void FillLocationList(AppContext& ctx);

// What the front end does around the start sequence: the splash window, which the console has not.
struct StartUpHooks {
    std::function<void()> showSplash;
    std::function<void()> closeSplash;
};

enum class StartUpResult { Ready, Stopped };

// The start sequence up to the point where the main window opens.
StartUpResult StartUp(AppContext& ctx, const std::vector<std::string>& arguments, const StartUpHooks& hooks = {});

// The main window's load sequence without the window: socket tables, block size, book, list.
// False when the book was no location book (its messages were shown).
bool LoadLocations(AppContext& ctx);

}  // namespace tellaris
