#pragma once

#include "platform/archiver.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/folder_lock.h"
#include "platform/mail_component.h"
#include "platform/messages.h"
#include "platform/program_info.h"
#include "platform/run_view.h"
#include "platform/save_queue.h"
#include "platform/socket.h"

namespace tellaris {

// The services the program reaches the world through; each front end fills them in.
struct Platform {
    Messages* messages = nullptr;
    EventPump* events = nullptr;
    Clock* clock = nullptr;
    FileSystem* files = nullptr;
    SaveQueue* saves = nullptr;  // the batches of held files, saved through files
    SocketFactory* sockets = nullptr;
    MailComponent* mail = nullptr;
    Archiver* archiver = nullptr;
    RunView* runView = nullptr;
    FolderLock* folderLock = nullptr;  // one run per program folder
    ProgramInfo program;
};

}  // namespace tellaris
