#pragma once

#include "platform/archive_queue.h"
#include "platform/archiver.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/folder_lock.h"
#include "platform/mail_queue.h"
#include "platform/messages.h"
#include "platform/null_services.h"
#include "platform/program_info.h"
#include "platform/run_view.h"
#include "platform/save_queue.h"
#include "platform/socket.h"

namespace tellaris {

// The services the program reaches the world through; each front end fills them in, and for a while
// puts one of its own in with a ScopedService. None is ever null: until it is given, a slot holds the
// null service (null_services.h).
struct Platform {
    Messages* messages = &Nulls().messages;
    EventPump* events = &Nulls().events;
    Clock* clock = &Nulls().clock;
    FileSystem* files = &Nulls().files;
    SaveQueue* saves = &Nulls().saves;  // the batches of held files, saved through files
    SocketFactory* sockets = &Nulls().sockets;
    MailQueue* mails = &Nulls().mails;  // sends the mails the program makes
    Archiver* archiver = &Nulls().archiver;
    ArchiveQueue* archive = &Nulls().archive;  // the count archive of ARCHIVE, apart from the run
    RunView* runView = &Nulls().runView;
    FolderLock* folderLock = &Nulls().folderLock;  // one run per program folder
    ProgramInfo program;
};

}  // namespace tellaris
