/*
 * Carries one batch from submit to its outcome: the ticket gets the batch's paths before the
 * commit, since a commit that throws returns no failure list to name them from.
 */
#include "platform/save_queue.h"

#include <new>

namespace tellaris {

std::vector<SaveFailure> SaveTicket::failures() const {
    if (!faulted_) return failures_;
    std::vector<SaveFailure> all;
    for (const std::string& path : paths_) all.push_back({path, fault_.empty() ? "Cannot allocate memory" : fault_});
    return all;
}

void SaveTicket::finish(std::vector<SaveFailure> failures) {
    failures_ = std::move(failures);
    // Stored last with release: a thread that sees done() true through its acquire load also sees
    // failures_.
    done_.store(true, std::memory_order_release);
}

void SaveTicket::fail(const char* error) noexcept {
    try {
        // Copying the text may itself run out of memory, and an exception leaving a noexcept
        // function would end the program.
        fault_ = error;
    } catch (...) {
        fault_.clear();  // failures() names the lack of memory then
    }
    faulted_ = true;
    done_.store(true, std::memory_order_release);
}

void SaveInto(HeldSaves& held, FileSystem& files, SaveTicket& ticket) noexcept {
    try {
        ticket.finish(held.commit(files));
    } catch (const std::bad_alloc&) {
        ticket.fail("Cannot allocate memory");
    } catch (const std::exception& e) {
        ticket.fail(e.what());
    } catch (...) {
        ticket.fail("Unknown error while saving");
    }
}

std::shared_ptr<const SaveTicket> InlineSaveQueue::submit(HeldSaves held) {
    auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
    SaveInto(held, files_, *ticket);
    return ticket;
}

}  // namespace tellaris
