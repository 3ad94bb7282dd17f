#include "report/data_file_mail.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/report_state.h"
#include "platform/error_rule.h"
#include "core/text.h"
#include "datafiles/count_file_names.h"
#include "report/mail_error.h"
#include "report/session_log.h"

namespace tellaris {

namespace {

constexpr double EventWaitSeconds = 2;
constexpr double ArchiveWaitSeconds = 30;
constexpr int EventWaitStepMs = 10;
constexpr int ReadinessPauseMs = 50;

void LetEventsRun(const ReportContext& ctx) { ctx.platform.events->processEvents(); }

// The location's data files: DATAPATH + every regular file whose name ends as the location's count
// files do, in name order. Listed here, never through a shell, so no name can do more than name a file.
// A folder that cannot be listed is thrown, never taken for one without files.
std::vector<std::string> DataFiles(FileSystem& files, const std::string& folder, const std::string& code) {
    const FolderListing listing = files.list(folder);
    if (!listing.listed()) throw std::runtime_error(folder + ": cannot be listed: " + listing.problem);
    std::vector<std::string> names;
    for (const FolderEntry& entry : listing.entries) {
        if (entry.regularFile && EndsAsCountFileOf(entry.name, code)) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(folder + name);
    return paths;
}

// Attachments added through here leave the component again however the mail ends, so that no file
// rides along on the next location's mail.
class Attached {
public:
    explicit Attached(MailComponent& mail) : mail_(mail) {}
    ~Attached() { removeAll(); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

    void add(const std::string& path) {
        mail_.addAttachment(path);
        keys_.push_back(path);
    }
    void removeAll() {
        for (const std::string& key : keys_) mail_.removeAttachment(key);
        keys_.clear();
    }

private:
    MailComponent& mail_;
    std::vector<std::string> keys_;
};

void SetAddresses(const ReportContext& ctx, MailComponent& mail, const Location& loc) {
    mail.server = Trim(ctx.settings.SMTPSERVER);
    mail.mailfrom = Trim(loc.EFROM);
    mail.sendto = Trim(loc.ETO);
    mail.cc = Trim(loc.ECC);
    mail.messagesubject = loc.ESUBJECT;
    mail.messagetext = loc.EDESCRIPTION;
}

std::string DataFilesWhat(const Location& loc) { return "data files of location " + loc.NAME; }

// After a stop no archive is made and nothing is attached: the mail is only reported as not sent.
void NotSent(const ReportContext& ctx, const Location& loc) {
    MailComponent& mail = ctx.report.mail;
    SetAddresses(ctx, mail, loc);
    SetMailLogin(ctx, mail);
    SendMail(ctx, mail, DataFilesWhat(loc));
}

void DeleteFiles(FileSystem& files, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (const auto error = files.remove(path)) throw std::runtime_error(path + ": cannot be deleted: " + *error);
    }
}

void FileListForm(const ReportContext& ctx, const Location& loc) {
    const std::vector<std::string> files = DataFiles(*ctx.platform.files, ctx.settings.DATAPATH, loc.LOCATIONCODE);
    if (files.empty()) {
        WriteLog(ctx, "No files found to send email", LogKind::Stamped);
        return;
    }
    MailComponent& mail = ctx.report.mail;
    Attached attached(mail);
    for (const std::string& file : files) attached.add(file);
    SetAddresses(ctx, mail, loc);
    SetMailLogin(ctx, mail);
    const Recipients got = SendMail(ctx, mail, DataFilesWhat(loc));
    const std::string n = std::to_string(files.size());
    if (got.sendto) WriteLog(ctx, n + " File send to " + loc.ETO + " from " + loc.DEPNUMBER, LogKind::Stamped);
    if (got.cc) WriteLog(ctx, n + " File send to " + loc.ECC + " from " + loc.DEPNUMBER, LogKind::Stamped);
    attached.removeAll();
    if (loc.DELETEFILE == 1 && ctx.report.MailSentOk) DeleteFiles(*ctx.platform.files, files);
}

struct ArchiveJob {
    std::string name;                // MMDD + LOCATIONCODE + ".zip"
    std::string path;                // DATAPATH + name
    std::vector<std::string> files;  // what went into it
    double started = 0;              // run clock at the archiver's start
};

// Waits on the run clock, letting events run meanwhile.
void WaitWithEvents(const ReportContext& ctx, double seconds) {
    Clock& clock = *ctx.platform.clock;
    const double start = clock.runSeconds();
    while (clock.runSeconds() - start < seconds) {
        LetEventsRun(ctx);
        clock.sleepMs(EventWaitStepMs);
    }
}

ArchiveJob StartArchive(const ReportContext& ctx, const Location& loc) {
    const LocalDateTime today = ctx.platform.clock->now();
    ArchiveJob job;
    job.name = TwoDigits(today.month) + TwoDigits(today.day) + loc.LOCATIONCODE + ".zip";
    job.path = ctx.settings.DATAPATH + job.name;
    WaitWithEvents(ctx, EventWaitSeconds);
    LetEventsRun(ctx);
    job.files = DataFiles(*ctx.platform.files, ctx.settings.DATAPATH, loc.LOCATIONCODE);
    // A leftover of the same name (same day of an earlier year) must never pass for this one.
    ctx.platform.files->remove(job.path);
    job.started = ctx.platform.clock->runSeconds();
    // Its result is not needed: the readiness test below decides, as for any archiver.
    ctx.platform.archiver->createArchive(job.path, job.files);
    return job;
}

bool ArchiveReady(FileSystem& files, const std::string& path) {
    const FileStatus archive = files.status(path);
    return archive.kind == FileStatus::Kind::RegularFile && archive.size > 0;
}

bool WaitForArchive(const ReportContext& ctx, const ArchiveJob& job) {
    Clock& clock = *ctx.platform.clock;
    for (;;) {
        if (ArchiveReady(*ctx.platform.files, job.path)) return true;
        if (clock.runSeconds() - job.started >= ArchiveWaitSeconds) return false;
        clock.sleepMs(ReadinessPauseMs);
    }
}

// Removes the archive when it goes out of scope, mailed or not, thrown through or not.
struct ArchiveRemoval {
    FileSystem& files;
    const std::string& path;
    ~ArchiveRemoval() { files.remove(path); }
};

void FinishArchive(const ReportContext& ctx, const Location& loc, const ArchiveJob& job) {
    ArchiveRemoval removal{*ctx.platform.files, job.path};
    if (!WaitForArchive(ctx, job)) {
        WriteLog(ctx, "Zip file " + job.name + "not found, no email send.", LogKind::Stamped);
        return;
    }
    WriteLog(ctx, "Files zipped to " + job.name, LogKind::Stamped);
    MailComponent& mail = ctx.report.mail;
    Attached attached(mail);
    SetAddresses(ctx, mail, loc);
    attached.add(job.path);
    SetMailLogin(ctx, mail);
    const Recipients got = SendMail(ctx, mail, DataFilesWhat(loc));
    if (got.sendto) WriteLog(ctx, "File send to " + loc.ETO, LogKind::Stamped);
    if (got.cc) WriteLog(ctx, "File send to " + loc.ECC, LogKind::Stamped);
    attached.removeAll();
    if (loc.DELETEFILE == 1 && ctx.report.MailSentOk) DeleteFiles(*ctx.platform.files, job.files);
}

}  // namespace

void SendMailToClient(const ReportContext& ctx, int location) {
    std::optional<ArchiveJob> job;
    try {
        const Location& loc = ctx.table.location(location);
        if (loc.SENDMAIL != 1) return;
        if (ctx.settings.SMTPSERVER.empty()) {
            WriteLog(ctx, "No SMTP server found on INI file", LogKind::Stamped);
            return;
        }
        if (loc.EFROM.empty()) {
            WriteLog(ctx, "No e-mail 'From' address found on INI file", LogKind::Stamped);
            return;
        }
        if (loc.ETO.empty()) {
            WriteLog(ctx, "No e-mail 'To' address found on INI file", LogKind::Stamped);
            return;
        }
        ctx.report.MailSentOk = true;
        if (ctx.platform.mails->stopped()) {
            NotSent(ctx, loc);
        } else if (loc.CONVERTTOZIP == 1) {
            job = StartArchive(ctx, loc);
        } else {
            FileListForm(ctx, loc);
        }
    } catch (const std::exception& e) {
        ReportError(ctx, e.what());
        LetEventsRun(ctx);
        return;
    }
    // Past the archive wait a failure is the run's, not this routine's: it reaches the error exit.
    if (job) FinishArchive(ctx, ctx.table.location(location), *job);
    LetEventsRun(ctx);
}

}  // namespace tellaris
