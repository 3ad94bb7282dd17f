#pragma once

namespace tellaris {

// The program folder's own files, which nothing but the program writes.
constexpr const char* SettingsFileName = "Tellaris.ini";
constexpr const char* BookFileName = "Orvelle.ini";
constexpr const char* LogFileName = "Quillon.log";
constexpr const char* LockFileName = "Tellaris.lock";
// The folder of the records of the last calls and the status mail's notes.
constexpr const char* LastCallsFolderName = "LastCalls";

}  // namespace tellaris
