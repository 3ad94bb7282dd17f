#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/archive_queue.h"
#include "platform/archiver.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/folder_lock.h"
#include "platform/mail_queue.h"
#include "platform/messages.h"
#include "platform/run_view.h"
#include "platform/save_queue.h"
#include "platform/socket.h"

namespace tellaris {

// The services a platform holds until a front end or a test gives its own, so that no routine meets a
// missing one. They do nothing where nothing is lost by it (messages, events, the run's controls) and
// fail plainly where a result is asked for (files, mail, archives, connections).

class NullMessages : public Messages {
public:
    void show(const std::string&) override {}
};

class NullEventPump : public EventPump {
public:
    void processEvents() override {}
    void waitForEventsUntil(double) override {}
};

// A clock that stands still at midnight of 1 January 2000.
class NullClock : public Clock {
public:
    double runSeconds() override { return 0; }
    LocalDateTime now() override { return {}; }
    void sleepMs(int) override {}
};

class NullFileSystem : public FileSystem {
public:
    std::optional<std::string> append(const std::string&, const std::string&) override;
    std::unique_ptr<PendingFile> create(const std::string&, std::string& error) override;
    std::optional<std::string> flush(const std::vector<PendingFile*>&) override;
    std::optional<std::string> place(PendingFile&) override;
    std::optional<std::string> flushNames(const std::vector<std::string>&) override;
    void removeLeftovers(const std::string&, const std::function<bool(const std::string&)>&) override {}
    bool canEnter(const std::string&) override { return false; }
    FileRead read(const std::string&, std::size_t) override;
    FileEnds readEnds(const std::string&, std::size_t, std::size_t) override;
    FolderListing list(const std::string&) override;
    FileStatus status(const std::string&) override;
    std::optional<std::string> remove(const std::string&) override;
    std::optional<std::string> makeFolder(const std::string&) override;
    std::optional<std::string> openToWrite(const std::string&) override;
    std::string resolved(const std::string& path) override { return path; }
};

// Sockets that never connect: a session meets a closed connection.
class NullSocketFactory : public SocketFactory {
public:
    std::unique_ptr<Socket> createSocket() override;
};

// Saves each batch at once through the null file system: every file fails.
class NullSaveQueue : public SaveQueue {
public:
    explicit NullSaveQueue(FileSystem& files) : files_(files) {}
    std::shared_ptr<const SaveTicket> submit(HeldSaves held) override;
    void drain() override {}

private:
    FileSystem& files_;
};

class NullMailQueue : public MailQueue {
public:
    std::shared_ptr<const MailTicket> submit(MailMessage) override;  // throws: no mail component
    void stop() override {}
    bool stopped() const override { return false; }
    void beginRun() override {}
};

class NullArchiver : public Archiver {
public:
    bool createArchive(const std::string&, const std::vector<std::string>&) override;  // throws: no archiver
};

// No archive: a run keeps its counts in the files alone.
class NullArchiveQueue : public ArchiveQueue {
public:
    bool begin(const std::string&, const std::string&) override { return false; }
    void submit(CountArchiveJob) override {}
    std::vector<std::string> drain() override { return {}; }
};

// Keeps no other run off: the folder is taken.
class NullFolderLock : public FolderLock {
public:
    FolderLockResult take(const std::string&) override { return {}; }
    void release() override {}
};

class NullRunView : public RunView {
public:
    void setStartButton(const std::string&, bool) override {}
    void setLogButtonEnabled(bool) override {}
    void setTotalTime(const std::string&) override {}
};

// One of each, shared by every platform that has not been given its own: none keeps any state.
struct NullServices {
    NullMessages messages;
    NullEventPump events;
    NullClock clock;
    NullFileSystem files;
    NullSaveQueue saves{files};
    NullSocketFactory sockets;
    NullMailQueue mails;
    NullArchiver archiver;
    NullArchiveQueue archive;
    NullRunView runView;
    NullFolderLock folderLock;
};

NullServices& Nulls();

}  // namespace tellaris
