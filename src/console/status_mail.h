#pragma once

#include <string>
#include <vector>

#include "core/language.h"
#include "session/program.h"
#include "status/night_status.h"

namespace tellaris {

// The status mail to one address of the late locations it was not told of yet today, so that a location
// is in its mail once a day for as long as it stays late, however often the command runs; so too of the
// locations whose backup folder cannot be read.
struct StatusMail {
    std::string subject;
    std::string text;                        // CR LF line ends
    std::vector<const LocationStatus*> due;  // the late locations it tells of, then the unreadable ones
};

// The mail due now to address: empty `due` when every late location and every one whose folder cannot be
// read was mailed to it today already, or there is none.
StatusMail StatusMailOf(const NightStatus& status, const std::string& programFolder, const std::string& address,
                        Language language = Language::English);

// The note beside a location's record of the day it was last in the status mail.
std::string StatusMailNotePath(const std::string& programFolder, const std::string& locationCode);

// Sends each address of STATUSMAILTO its mail due now from STATUSMAILFROM through the mail component,
// then notes the day and the address with each location in it. A failure is written on the context's
// messages (and as the session log's "E-mail:" line); nothing is noted for that address then, so the
// next call mails it again. True when every mail due was handed over and noted.
bool SendStatusMail(Program& ctx, const NightStatus& status);

}  // namespace tellaris
