#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/column_totals.h"
#include "platform/archiver.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/mail_component.h"
#include "platform/messages.h"
#include "platform/program_info.h"
#include "platform/run_view.h"
#include "platform/socket.h"
#include "session/connection.h"
#include "core/location_list.h"
#include "session/location_session.h"
#include "startup/location.h"
#include "startup/settings.h"

namespace tellaris {

constexpr int MaxLocations = 1000;

// 1-based: locations[k] and sessions[k] are Location k for k = 1..LocationCount; index 0 is unused.
// The sessions lie apart from the long Location records: every pass of the run loop reads the
// session of every location, and a thousand of them then stay in the processor's cache.
struct LocationTable {
    std::vector<Location> locations = std::vector<Location>(MaxLocations + 1);
    std::vector<LocationSession> sessions = std::vector<LocationSession>(MaxLocations + 1);
    std::int16_t LocationCount = 0;

    Location& location(int k) { return locations.at(k); }
    const Location& location(int k) const { return locations.at(k); }
    LocationSession& session(int k) { return sessions.at(k); }
    const LocationSession& session(int k) const { return sessions.at(k); }
    // Every location and session back to its rest values.
    void clear() {
        locations.assign(locations.size(), Location{});
        for (auto& s : sessions) s = LocationSession{};
    }
};

// State of one run, held for its duration.
struct RunState {
    bool StopRequested = false;
    std::uint8_t Round = 0;
    std::int16_t ActiveCount = 0;
    bool SchedulingDone = false;
    bool NoFailure = true;
    double RunStart = 0;
    bool Running = false;
    // The text of the error that ended the last run through its error exit; empty otherwise.
    std::string ErrorText;
};

// The platform services the core reaches the world through; the front end fills them in.
struct Platform {
    Messages* messages = nullptr;
    EventPump* events = nullptr;
    Clock* clock = nullptr;
    FileSystem* files = nullptr;
    SocketFactory* sockets = nullptr;
    MailComponent* mail = nullptr;
    Archiver* archiver = nullptr;
    RunView* runView = nullptr;
    ProgramInfo program;
};

// Everything the program keeps from start to end, passed to the routines instead of globals.
struct AppContext {
    Platform platform;
    Settings settings;
    LocationTable table;
    LocationList list;
    RunState run;

    // The socket pool Ws with the connections no session holds.
    ConnectionPool Ws;

    // Clock reference of the session log, set by LogKind 0.
    std::int32_t ClockBaseMs = 0;
    double ClockBaseSeconds = 0;
    double ClockBaseRunSeconds = 0;

    bool MailSentOk = true;
};

}  // namespace tellaris
