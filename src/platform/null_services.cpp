#include "platform/null_services.h"

#include <stdexcept>

namespace tellaris {

namespace {

const std::string NoFileSystem = "No file system";

class NullSocket : public Socket {
public:
    int state() const override { return state_; }
    // Fails at once instead of staying in a connecting state, so a caller that watches state()
    // does not wait for a connection; close() resets it.
    void connectTo(const std::string&, int) override { state_ = StateError; }
    bool send(const std::string&) override { return false; }
    std::size_t bytesReceived() const override { return 0; }
    std::string takeReceived() override { return {}; }
    void close() override { state_ = StateClosed; }
    void onDataArrival(std::function<void()>) override {}
    bool bytesWaiting() const override { return false; }

private:
    int state_ = StateClosed;
};

}  // namespace

std::optional<std::string> NullFileSystem::append(const std::string&, const std::string&) { return NoFileSystem; }

std::unique_ptr<PendingFile> NullFileSystem::create(const std::string&, std::string& error) {
    error = NoFileSystem;
    return nullptr;
}

std::optional<std::string> NullFileSystem::flush(const std::vector<PendingFile*>&) { return NoFileSystem; }

std::optional<std::string> NullFileSystem::place(PendingFile&) { return NoFileSystem; }

std::optional<std::string> NullFileSystem::flushNames(const std::vector<std::string>&) { return NoFileSystem; }

FileRead NullFileSystem::read(const std::string&, std::size_t) { return {FileRead::Kind::Failed, {}, NoFileSystem}; }

// The failure travels in the first part, taken from read; the second stays empty.
FileEnds NullFileSystem::readEnds(const std::string& path, std::size_t, std::size_t) { return {read(path, 0), {}}; }

FolderListing NullFileSystem::list(const std::string&) { return {FolderListing::Kind::Failed, {}, NoFileSystem}; }

FileStatus NullFileSystem::status(const std::string&) { return {FileStatus::Kind::Failed, false, 0, 0, NoFileSystem}; }

std::optional<std::string> NullFileSystem::remove(const std::string&) { return NoFileSystem; }

std::optional<std::string> NullFileSystem::makeFolder(const std::string&) { return NoFileSystem; }

std::optional<std::string> NullFileSystem::openToWrite(const std::string&) { return NoFileSystem; }

std::shared_ptr<const SaveTicket> NullSaveQueue::submit(HeldSaves held) {
    // The ticket takes the paths before the save, because committing a batch empties it.
    auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
    SaveInto(held, files_, *ticket);
    return ticket;
}

std::unique_ptr<Socket> NullSocketFactory::createSocket() { return std::make_unique<NullSocket>(); }

// Throws out of submit itself, so the caller gets no ticket and must be ready for the exception
// here.
std::shared_ptr<const MailTicket> NullMailQueue::submit(MailMessage) { throw std::runtime_error("No mail component"); }

NullServices& Nulls() {
    // Built on the first call, and only once even if several threads call together; later calls
    // return the same objects.
    static NullServices nulls;
    return nulls;
}

bool NullArchiver::createArchive(const std::string&, const std::vector<std::string>&) {
    throw std::runtime_error("No archiver");
}

}  // namespace tellaris
