#pragma once

#include <string>
#include <vector>

#include "session/program.h"
#include "status/night_status.h"

namespace tellaris {

// The status mail of the late locations that were not in one yet today, so that a location is in the
// mail once a day for as long as it stays late, however often the command runs.
struct StatusMail {
    std::string subject;
    std::string text;                        // CR LF line ends
    std::vector<const LocationStatus*> due;  // the late locations it tells of
};

// The mail due now: empty `due` when every late location was mailed today already, or none is late.
StatusMail StatusMailOf(const NightStatus& status, const std::string& programFolder);

// The note beside a location's record of the day it was last in the status mail.
std::string StatusMailNotePath(const std::string& programFolder, const std::string& locationCode);

// Sends the mail to every address of STATUSMAILTO from STATUSMAILFROM through the mail component, then
// notes the day of each location in it. A failure is written on the context's messages (and as the
// session log's "E-mail:" line); nothing is noted then, so the next call mails the locations again.
// True when every mail was handed over and noted.
bool SendStatusMail(Program& ctx, const NightStatus& status, const StatusMail& mail);

}  // namespace tellaris
