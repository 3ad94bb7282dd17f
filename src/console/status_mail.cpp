#include "console/status_mail.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/fill.h"
#include "core/text.h"
#include "report/mail_error.h"
#include "startup/mail_addresses.h"
#include "platform/read_file.h"
#include "platform/save_batch.h"
#include "console/status_titles.h"
#include "status/delivery_texts.h"
#include "status/status_texts.h"
#include "status/verdict.h"
#include "core/calendar_day.h"

namespace tellaris {

namespace {

// The note: "late mailed YYYY-MM-DD", then "to ADDRESS" for each address that got the mail that day.
std::string NoteDay(const LocalDateTime& today) { return "late mailed " + IsoDay(today); }

std::vector<std::string> NoteLines(const std::string& programFolder, const std::string& code) {
    std::vector<std::string> lines;
    // A note that cannot be read (not a file, or far longer than its lines) is no note: the mail goes
    // out and its note replaces it.
    constexpr std::size_t NoteLimit = 64 * 1024;
    const FileRead note = ReadFileWithin(StatusMailNotePath(programFolder, code), NoteLimit);
    if (!note.read()) return lines;
    std::istringstream in(note.bytes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The addresses that got today's mail of the location; a note without addresses (written before notes
// named them) stands for every address.
bool MailedToday(const std::vector<std::string>& note, const LocalDateTime& today, const std::string& address) {
    if (note.empty() || note[0] != NoteDay(today)) return false;
    if (note.size() == 1) return true;
    return std::find(note.begin() + 1, note.end(), "to " + address) != note.end();
}

std::string NoteText(std::vector<std::string> note, const LocalDateTime& today, const std::string& address) {
    if (note.empty() || note[0] != NoteDay(today) || note.size() == 1) note = {NoteDay(today)};
    note.push_back("to " + address);
    std::string text;
    for (const std::string& line : note) text += line + "\n";
    return text;
}

}  // namespace

std::string StatusMailNotePath(const std::string& programFolder, const std::string& locationCode) {
    return LastCallsFolder(programFolder) + "late-mailed." + locationCode;
}

StatusMail StatusMailOf(const NightStatus& status, const std::string& programFolder, const std::string& address,
                        Language language) {
    StatusMail mail;
    std::size_t mailedBefore = 0;
    // The late locations first, then those whose backup folder cannot be read: each a technician's matter.
    std::vector<const LocationStatus*> unreadableDue;
    for (const LocationStatus& l : status.locations) {
        if (!l.late && !l.folderUnreadable()) continue;
        if (MailedToday(NoteLines(programFolder, l.code), status.today, address)) {
            if (l.late) ++mailedBefore;
        } else {
            (l.late ? mail.due : unreadableDue).push_back(&l);
        }
    }
    const std::size_t lateDue = mail.due.size();
    mail.due.insert(mail.due.end(), unreadableDue.begin(), unreadableDue.end());
    if (mail.due.empty()) return mail;

    const StatusTexts& t = StatusTextsFor(language);
    const std::size_t late = status.lateCount();
    mail.subject = Fill(t.mailSubject, {DateText(status.today), Counted(lateDue, t.locations)});
    if (lateDue == 0)
        mail.subject =
            Fill(t.mailSubjectFolders,
                 {DateText(status.today), Fill(t.folderUnreadableCount, {Counted(unreadableDue.size(), t.locations)})});
    std::string& text = mail.text;
    const std::string autostart = Counted(status.autostartCount(), t.locations);
    text =
        StatusHeading(status, language) + "\r\n" +
        (late == 0 ? Fill(t.noneLate, {autostart})
                   : Fill(t.lateCount[late == 1 ? 0 : 1], {std::to_string(late), autostart, t.nothingSinceYesterday})) +
        ".\r\n";
    if (mailedBefore > 0) text += Counted(mailedBefore, t.mailedBefore) + "\r\n";
    // Each location's history and last calls, a part a line, as --status words them.
    const auto history = [&](const LocationStatus& l) {
        return LocationTitle(l, language) +
               (VerdictOf(l, nullptr) == Verdict::OkStillLate ? ", " + StillLateWords(l, language) : "") + ": " +
               DeliveryText(l.history, l.folder, language, "\r\n  ", &l.calls) + "\r\n";
    };
    const auto part = [&](const char* heading, const std::string& lines) {
        if (!lines.empty()) text += std::string("\r\n") + heading + "\r\n" + lines;
    };
    std::string lateLines;
    std::string unreadable;
    for (const LocationStatus* l : mail.due) (l->late ? lateLines : unreadable) += history(*l);
    part(t.lateHeading, lateLines);
    part(t.folderUnreadableHeading, unreadable);
    std::string neverCalled;
    std::string fresh;
    std::string other;
    for (const LocationStatus& l : status.locations) {
        if (l.late || l.folderUnreadable()) continue;
        if (!l.leftOut.empty()) {
            neverCalled += LocationHeading(l, language) + "\r\n";
            continue;
        }
        (l.autostart ? fresh : other) +=
            LocationTitle(l, language) + ": " + DeliveryText(l.history, l.folder, language, "; ", &l.calls) + "\r\n";
    }
    part(t.neverCalledHeading, neverCalled);
    part(t.upToDateHeading, fresh);
    part(t.withoutAutostartHeading, other);
    return mail;
}

bool SendStatusMail(Program& ctx, const NightStatus& status) {
    MailComponent& mail = ctx.report.mail;
    mail.server = Trim(ctx.settings.SMTPSERVER);
    mail.mailfrom = Trim(ctx.settings.STATUSMAILFROM);
    mail.cc.clear();
    SetMailLogin(ctx, mail);
    ctx.report.MailErrors.clear();
    const std::string& folder = ctx.platform.program.programFolder;
    bool noted = true;
    const Language language = LanguageOf(ctx.settings.LANGUAGE);
    // Each address has its own mail of what it was not told today: one that refused is tried again at
    // the next call, one that got it is not sent it again.
    for (const std::string& address : MailAddresses(ctx.settings.STATUSMAILTO)) {
        const StatusMail due = StatusMailOf(status, folder, address, language);
        if (due.due.empty()) continue;
        mail.messagesubject = due.subject;
        mail.messagetext = due.text;
        mail.sendto = address;
        if (!SendMail(ctx, mail, "the status mail").sendto) continue;
        std::error_code ignored;
        std::filesystem::create_directory(LastCallsFolder(folder), ignored);
        for (const LocationStatus* l : due.due) {
            const std::string path = StatusMailNotePath(folder, l->code);
            if (const auto failed = ReplaceFile(*ctx.platform.files, path,
                                                NoteText(NoteLines(folder, l->code), status.today, address))) {
                ctx.platform.messages->show(Fill(StatusTextsFor(language).mailNoteNotSaved,
                                                 {address, path, *failed, LocationTitle(*l, language)}));
                noted = false;
            }
        }
    }
    for (const std::string& error : ctx.report.MailErrors) ctx.platform.messages->warn(error);
    return ctx.report.MailErrors.empty() && noted;
}

}  // namespace tellaris
