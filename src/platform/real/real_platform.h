#pragma once

#include "platform/platform.h"
#include "platform/curl/smtp_mailer.h"
#include "platform/archive_queue.h"
#include "platform/background_mail_queue.h"
#include "platform/background_save_queue.h"
#include "platform/mail_time_outs.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_folder_lock.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt/system_clock.h"
#include "platform/real/count_archive_maker.h"
#include "platform/real/stop_signal_pump.h"
#include "platform/real/throttled_event_pump.h"
#include "platform/zip/zip_archiver.h"

namespace tellaris {

// The platform both front ends share: real clocks, Qt events and sockets, the file system, the SMTP
// mailer and the zip archiver. Needs a QCoreApplication and must outlive the platform it is attached to.
// Messages and the run controls belong to each front end and are set by it.
class RealPlatform {
public:
    // Safe from any thread: lets a sleeping wait for events return.
    static void WakeEventLoop();

    // Points the platform's clock, events, sockets, files, mail queue and archiver here and takes the program folder.
    void attach(Platform& platform);

    SystemClock clock;
    QtEventPump qtEvents{clock};
    // What the core lets run: Qt's events, within a pass at most once per 20 ms (often enough for the
    // window and Ctrl-C), and after every pass. With a hundred connections each poll looks at a hundred
    // sockets, and a pass of theirs lasts 200 ms. With a step pause a visit whose socket holds bytes
    // takes them in first; without one the pass is short and events run after it.
    ThrottledEventPump throttledEvents{clock, qtEvents, std::chrono::milliseconds(20)};
    // Every wait for events is where a stop signal takes effect; the front end says what stops there.
    StopSignalPump events{throttledEvents};
    QtSocketFactory sockets;
    PosixFileSystem files;
    // Saving a memory download's files is most of a large night's wall time, spent waiting for the disk.
    BackgroundSaveQueue saves{files, WakeEventLoop};
    SmtpMailer mailer{MailTimeOutsFromEnvironment()};
    // A mail server that answers slowly or never must not hold the conversations with the loggers.
    BackgroundMailQueue mails{mailer, WakeEventLoop};
    ZipArchiver archiver;
    // A database that answers slowly or never must not hold the conversations either.
    BackgroundArchiveQueue archive{MakeCountArchive};
    PosixFolderLock folderLock;
};

}  // namespace tellaris
