#include "console/status_mail.h"

#include <filesystem>

#include "core/file_io.h"
#include "core/text.h"
#include "report/mail_error.h"
#include "startup/mail_addresses.h"
#include "platform/save_batch.h"
#include "console/status_titles.h"
#include "console/unix_time.h"

namespace tellaris {

namespace {

// The note's one line: "late mailed YYYY-MM-DD".
std::string NoteText(const LocalDateTime& today) { return "late mailed " + IsoDay(today) + "\n"; }

bool MailedToday(const std::string& programFolder, const LocationStatus& l, const LocalDateTime& today) {
    const auto bytes = ReadWholeFile(StatusMailNotePath(programFolder, l.code));
    return bytes && *bytes == NoteText(today);
}

}  // namespace

std::string StatusMailNotePath(const std::string& programFolder, const std::string& locationCode) {
    return LastCallsFolder(programFolder) + "late-mailed." + locationCode;
}

StatusMail StatusMailOf(const NightStatus& status, const std::string& programFolder) {
    StatusMail mail;
    std::size_t mailedBefore = 0;
    for (const LocationStatus& l : status.locations) {
        if (!l.late) continue;
        if (MailedToday(programFolder, l, status.today)) {
            ++mailedBefore;
        } else {
            mail.due.push_back(&l);
        }
    }
    if (mail.due.empty()) return mail;

    const std::size_t late = status.lateCount();
    mail.subject = "Tellaris " + DateText(status.today) + ": " + Plural(mail.due.size(), "location") + " late";
    std::string& text = mail.text;
    text = StatusHeading(status) + "\r\n" + std::to_string(late) + " of " +
           Plural(status.autostartCount(), "location") + " with AUTOSTART 1 " + (late == 1 ? "is" : "are") +
           " late, with nothing from yesterday or later.\r\n";
    if (mailedBefore > 0) {
        text += Plural(mailedBefore, "late location") + " " + (mailedBefore == 1 ? "was" : "were") +
                " in an earlier mail today and " + (mailedBefore == 1 ? "is" : "are") + " not repeated.\r\n";
    }
    text += "\r\nLate:\r\n";
    // Each late location's history and last calls, a part a line, as --status words them.
    for (const LocationStatus* l : mail.due)
        text += LocationTitle(*l) + ": " + DeliveryHistoryText(l->history, l->folder, "\r\n  ", &l->calls) + "\r\n";
    std::string fresh;
    std::string other;
    for (const LocationStatus& l : status.locations) {
        if (l.late) continue;
        (l.autostart ? fresh : other) +=
            LocationTitle(l) + ": " + DeliveryHistoryText(l.history, l.folder, "; ", &l.calls) + "\r\n";
    }
    if (!fresh.empty()) text += "\r\nUp to date:\r\n" + fresh;
    if (!other.empty()) text += "\r\nWithout AUTOSTART 1:\r\n" + other;
    return mail;
}

bool SendStatusMail(Program& ctx, const NightStatus& status, const StatusMail& due) {
    MailComponent& mail = *ctx.platform.mail;
    mail.server = Trim(ctx.settings.SMTPSERVER);
    mail.mailfrom = Trim(ctx.settings.STATUSMAILFROM);
    mail.cc.clear();
    mail.messagesubject = due.subject;
    mail.messagetext = due.text;
    mail.username = ctx.settings.SMTPUID;
    mail.password = ctx.settings.SMTPPWD;
    ctx.report.MailErrors.clear();
    for (const std::string& address : MailAddresses(ctx.settings.STATUSMAILTO)) {
        mail.sendto = address;
        SendMail(ctx, mail, "the status mail");
    }
    for (const std::string& error : ctx.report.MailErrors) ctx.platform.messages->show(error);
    if (!ctx.report.MailErrors.empty()) return false;

    const std::string& folder = ctx.platform.program.programFolder;
    std::error_code ignored;
    std::filesystem::create_directory(LastCallsFolder(folder), ignored);
    bool noted = true;
    for (const LocationStatus* l : due.due) {
        const std::string path = StatusMailNotePath(folder, l->code);
        if (const auto failed = ReplaceFile(*ctx.platform.files, path, NoteText(status.today))) {
            ctx.platform.messages->show("The status mail was sent, but " + path + " could not be saved: " + *failed +
                                        "; the next call mails " + LocationTitle(*l) + " again");
            noted = false;
        }
    }
    return noted;
}

}  // namespace tellaris
