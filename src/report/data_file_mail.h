#pragma once

namespace tellaris {

struct AppContext;

// Mails the data files of one location (attachments or one archive) and deletes them after a good mail.
void SendMailToClient(AppContext& ctx, int location);

}  // namespace tellaris
