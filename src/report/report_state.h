#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/error_rule.h"
#include "platform/mail_component.h"
#include "platform/mail_queue.h"
#include "platform/platform.h"
#include "report/session_log.h"
#include "startup/location_table.h"
#include "startup/settings.h"

namespace tellaris {

// The analysis report of one location being built (AnalyseText) and the entries that make its mail due.
struct AnalyseReport {
    std::string AnalyseText;
    std::int16_t AnalyseCount = 0;
};

// A mail handed to the queue whose outcome the run has not taken yet, and what is logged then.
struct PostedMail {
    std::shared_ptr<const MailTicket> ticket;
    std::string what;    // names the mail in its failure line
    std::string sendto;  // and its addresses
    std::string afterText;
    LogKind afterKind;
};

// What the session log and the reports keep between their writes.
struct ReportState {
    // Clock reference of the session log, set by LogKind 0.
    std::int32_t ClockBaseMs = 0;
    double ClockBaseSeconds = 0;
    double ClockBaseRunSeconds = 0;
    // The log's length when this run began (at Begin): where the run's own first line stands.
    std::size_t RunLogStart = 0;
    // What the run could not write (the session log, a record of the last calls), one sentence each:
    // an unattended front end reports them, since the A switch keeps the message boxes silent.
    std::vector<std::string> LostWrites;
    bool LogWriteFailed = false;  // the session log's loss is said once
    // The properties and attachments of the mail being made.
    MailComponent mail;
    // Cleared by the mail component's failure event.
    bool MailSentOk = true;
    // Every mail failure so far, as the session log writes it: an unattended front end reports them.
    std::vector<std::string> MailErrors;
    // In the order they were posted; every one is taken before the run's last log line.
    std::deque<PostedMail> postedMails;
    // Index k is Location k; index 0 is unused.
    std::vector<AnalyseReport> analyses = std::vector<AnalyseReport>(MaxLocations + 1);

    AnalyseReport& analysis(int k) { return analyses.at(k); }
};

// What the session log, the analysis report and the mails use: the platform, the configuration to read
// and their own state.
struct ReportContext {
    Platform& platform;
    const Settings& settings;
    const LocationTable& table;
    ReportState& report;

    operator ErrorRule() const { return {platform.messages, settings.SwitchA}; }
};

}  // namespace tellaris
