/*
 * Produces the settings and location book that point a client at a simulated fleet. The two text
 * functions touch no files; WriteFleetConfig resolves and checks the folder, makes its subfolders
 * and then writes both texts. A failure throws at once and leaves whatever was already made.
 */
#include "fleet_config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tellaris::sim {

namespace {

namespace fs = std::filesystem;

// The settings line format reads "{" as a comment and a line with "[" and "]" as a section.
void CheckUsablePath(const std::string& path) {
    const bool badChar = path.find_first_of("{[]\t\r\n") != std::string::npos;
    // The empty test comes first because front() and back() need at least one character.
    const bool blankEnds = !path.empty() && (path.front() == ' ' || path.back() == ' ');
    if (badChar || blankEnds)
        throw std::runtime_error("--write-config: \"" + path +
                                 "\" cannot stand in Tellaris.ini (no {, [, ], tab, line break or blanks at the ends)");
}

// Derives the timeout from the slowest logger, so that replies delayed on purpose still arrive in
// time, up to the cap of 60 seconds.
int ReplyTimeoutSeconds(const std::vector<LoggerConfig>& fleet) {
    int slowestMs = 0;
    for (const LoggerConfig& c : fleet) {
        const int pieces = std::max(c.faults.splitPieces, 1);
        // Split replies have one gap fewer than pieces: a delay of 4000 ms and 3 pieces 500 ms
        // apart take 5000 ms.
        slowestMs = std::max(slowestMs, c.faults.delayMs + (pieces - 1) * c.faults.splitGapMs);
    }
    // Rounds up to whole seconds and adds 3, so 5000 ms gives 8; a fleet without delays gives 3,
    // raised to 5.
    return std::clamp((slowestMs + 999) / 1000 + 3, 5, 60);
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show up only here; the stream is tested
    // afterwards for that reason.
    out.close();
    if (!out) throw std::runtime_error("--write-config: cannot write " + file.string());
}

}  // namespace

std::string FleetSettingsText(const std::string& folder, const std::vector<LoggerConfig>& fleet) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    // One connection per logger up to 50, and still 1 for an empty fleet.
    const int connections = std::clamp(static_cast<int>(fleet.size()), 1, 50);
    std::string text;
    text += "TELLARIS settings for a simulated fleet of " + std::to_string(fleet.size()) + " loggers (tellaris-sim)\n";
    text += "[SETTINGS]\n";
    text += "DATAPATH=" + base + "data/\n";
    text += "BACKUPDATAPATH=" + base + "backup/\n";
    text += "REDIAL=2\n";
    text += "RXTIMEOUT=" + std::to_string(ReplyTimeoutSeconds(fleet)) + "\n";
    text += "MAXCONNECTIONS=" + std::to_string(connections) + "\n";
    text += "LANGUAGE=EN\n";
    return text;
}

std::string FleetBookText(const std::vector<LoggerConfig>& fleet) {
    std::string text = "BREVANT location book for a simulated fleet (tellaris-sim)\n";
    for (const LoggerConfig& c : fleet) {
        const std::string k = std::to_string(c.number);
        text += "[LOCATION]\n";
        text += "LOCATIONCODE=" + std::to_string(c.code) + "\n";
        text += "NAME=Simulated logger " + k + "\n";
        // The port stands here and in PORTNUMBER, so both lines must change together.
        text += "PLACE=127.0.0.1:" + std::to_string(c.port) + "\n";
        text += "IPNUMBER=127.0.0.1\n";
        text += "PORTNUMBER=" + std::to_string(c.port) + "\n";
        text += "CONNECTIONTYPE=3\n";
        text += "AUTOSTART=1\n";
        text += "AUTOSELECT=1\n";
        text += "TIMESYNC=1\n";
        text += "MAFILE=1\n";
        text += "CSVFILE=1\n";
    }
    return text;
}

void WriteFleetConfig(const std::string& folder, const std::vector<LoggerConfig>& fleet) {
    std::error_code ec;
    // Makes the paths in the settings independent of the reader's working directory; the folder
    // need not exist yet.
    const fs::path dir = fs::absolute(fs::path(folder), ec);
    if (ec) throw std::runtime_error("--write-config: \"" + folder + "\": " + ec.message());
    // Checked before anything is created, so an unusable folder leaves nothing behind.
    CheckUsablePath(dir.string());
    for (const char* sub : {"data", "backup"}) {
        // Also makes the folder itself, which the file writes below rely on; existing folders are
        // no error.
        fs::create_directories(dir / sub, ec);
        if (ec) throw std::runtime_error("--write-config: cannot make " + (dir / sub).string() + ": " + ec.message());
    }
    WriteText(dir / "Tellaris.ini", FleetSettingsText(dir.string(), fleet));
    WriteText(dir / "Orvelle.ini", FleetBookText(fleet));
}

}  // namespace tellaris::sim
