#pragma once

namespace tellaris {

struct ReportContext;

// Mails the data files of one location (attachments or one archive) and deletes them after a good mail.
// Failures before the archive wait, and anywhere in the attachment form, follow the program-wide error
// rule; a failure after the archive wait (deleting the mailed files) is thrown to the run's error exit.
void SendMailToClient(const ReportContext& ctx, int location);

}  // namespace tellaris
