/*
 * Checks that queued mails are sent one at a time in the order they were handed over, and that
 * each ticket ends with the outcome of its own mail, also after a fault, a stop or the end of the
 * queue. A scripted sender stands in for the mail server and can hold a mail until a test releases
 * it. The background queue sends on another thread, so tests wait first for the sender to be asked
 * and then for a wake-up that finds the ticket done. The in-line queue has its result when submit
 * returns. A last test covers reading the time-outs from text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/background_mail_queue.h"
#include "platform/mail_queue.h"
#include "platform/mail_time_outs.h"

namespace tellaris::test {
namespace {

// A sender that answers by the mail's server: "hold" sends until it is stopped, "fault" throws, a
// server in failures fails, any other takes the mail. It keeps the servers it was asked, in order.
class ScriptedSender : public MailSender {
public:
    std::optional<MailFailure> send(const MailMessage& mail, const std::atomic<bool>& stop) override {
        {
            const std::lock_guard lock(mutex_);
            // Noted before the answer is chosen, so that awaitAsked can return while a held mail
            // is still being sent.
            asked_.push_back(mail.server);
        }
        changed_.notify_all();
        if (mail.server == "hold") {
            // Looks at its stop flag every few milliseconds, as the real sender does every second.
            std::unique_lock lock(mutex_);
            while (!stop.load() && !released_) changed_.wait_for(lock, std::chrono::milliseconds(5));
            // A stop wins over a release when both have happened. The number is the same as
            // notSentNumber, but the text is not what the ticket shows: the queue gives its own
            // wording for a stopped run.
            if (stop.load()) return MailFailure{42, "Callback aborted", MailFailure::Kind::NotSent};
            return std::nullopt;
        }
        // Leaves send as an exception, which the queue has to turn into a failure of this mail and
        // then carry on.
        if (mail.server == "fault") throw std::runtime_error("out of handles");
        if (const auto it = failures.find(mail.server); it != failures.end()) return it->second;
        return std::nullopt;
    }
    int notSentNumber() const override { return 42; }
    int faultNumber() const override { return 2; }

    // Returns a copy made under the lock, as the queue's thread may add to the list at the same
    // time.
    std::vector<std::string> asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }
    // Waits until the sender was asked for count mails.
    void awaitAsked(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return asked_.size() >= count; });
    }
    // The release lasts: any later mail to "hold" is taken at once as well.
    void release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    std::map<std::string, MailFailure> failures;  // set before the queue sends

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> asked_;
    bool released_ = false;
};

MailMessage To(const std::string& server) {
    MailMessage mail;
    mail.server = server;
    mail.sendto = "office@example.org";
    return mail;
}

// Waits for tickets through the queue's own wake-up, as the run's event loop is woken.
class Wakes {
public:
    // The callback keeps a pointer to this object, so a Wakes must be declared before the queue
    // that uses it and outlive it.
    std::function<void()> callback() {
        return [this] {
            // Under the lock, so that a waiter between its look and its sleep cannot miss it.
            const std::lock_guard lock(mutex_);
            woken_.notify_all();
        };
    }
    void awaitDone(const MailTicket& ticket) {
        std::unique_lock lock(mutex_);
        // The ticket is looked at before the first sleep, so a mail that finished earlier does not
        // leave the test waiting for a wake-up that has already gone by.
        woken_.wait(lock, [&] { return ticket.done(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
};

TEST(BackgroundMailQueue, SendsInTurnWhileTheCallerGoesOnAndAFaultFailsThatMailOnly) {
    ScriptedSender sender;
    sender.failures["refusing"] = {55, "MAIL failed: 550", MailFailure::Kind::Refused};
    Wakes wakes;
    BackgroundMailQueue queue(sender, wakes.callback());
    const auto held = queue.submit(To("hold"));
    const auto refused = queue.submit(To("refusing"));
    const auto faulty = queue.submit(To("fault"));
    const auto good = queue.submit(To("good"));
    // Once the sender has been asked, the first mail is surely under way, and it cannot end before
    // the release. The two checks that follow therefore do not depend on timing.
    sender.awaitAsked(1);
    EXPECT_FALSE(held->done());
    EXPECT_FALSE(good->done()) << "the mails after a held one wait their turn";
    sender.release();
    // The good mail was handed over last, so when it is done the three before it are done too.
    wakes.awaitDone(*good);

    EXPECT_EQ(sender.asked(), (std::vector<std::string>{"hold", "refusing", "fault", "good"}));
    EXPECT_FALSE(held->failure());
    ASSERT_TRUE(refused->failure());
    EXPECT_EQ(refused->failure()->number, 55);
    ASSERT_TRUE(faulty->failure());
    EXPECT_EQ(faulty->failure()->number, sender.faultNumber());
    // The text of the exception follows a fixed beginning, and the number is the sender's own for
    // faults.
    EXPECT_EQ(faulty->failure()->text, "Mail failed: out of handles");
    EXPECT_FALSE(good->failure());
}

TEST(BackgroundMailQueue, AStopEndsTheMailBeingSentAndEveryLaterOneIsNotSentUntilTheNextRun) {
    ScriptedSender sender;
    Wakes wakes;
    BackgroundMailQueue queue(sender, wakes.callback());
    const auto held = queue.submit(To("hold"));
    const auto waiting = queue.submit(To("good"));
    sender.awaitAsked(1);
    queue.stop();
    // Waiting for the second mail is enough, as the held one comes before it.
    wakes.awaitDone(*waiting);
    // A stopped queue still accepts a mail and finishes its ticket, as a failure, so a caller that
    // waits for it is not left hanging.
    const auto afterStop = queue.submit(To("good"));
    wakes.awaitDone(*afterStop);

    for (const auto* ticket : {held.get(), waiting.get(), afterStop.get()}) {
        ASSERT_TRUE(ticket->failure());
        EXPECT_EQ(ticket->failure()->kind, MailFailure::Kind::NotSent);
        EXPECT_EQ(ticket->failure()->number, sender.notSentNumber());
        EXPECT_EQ(ticket->failure()->text, "Not sent, the run was stopped");
    }
    EXPECT_EQ(sender.asked(), std::vector<std::string>{"hold"}) << "nothing more is sent after a stop";

    // Lifts the stop; without this call the next mail would fail like the three above.
    queue.beginRun();
    const auto nextRun = queue.submit(To("good"));
    wakes.awaitDone(*nextRun);
    EXPECT_FALSE(nextRun->failure());
    EXPECT_EQ(sender.asked().back(), "good");
}

TEST(BackgroundMailQueue, EndsWhileAMailIsHeldAndFailsWhatWaits) {
    ScriptedSender sender;
    std::shared_ptr<const MailTicket> held, waiting;
    {
        // No wake-up is given, so the queue must do without one. At the end of the block its
        // destructor has to stop the held mail by itself, since nobody calls release; the tickets
        // are shared and can be read afterwards.
        BackgroundMailQueue queue(sender, {});
        held = queue.submit(To("hold"));
        waiting = queue.submit(To("good"));
        sender.awaitAsked(1);
    }
    ASSERT_TRUE(held->done());
    ASSERT_TRUE(waiting->done());
    EXPECT_EQ(waiting->failure()->kind, MailFailure::Kind::NotSent);
}

TEST(MailQueue, AServerThatTimedOutFailsTheRunsLaterMailsToItAtOnceWithTheSameFailure) {
    ScriptedSender sender;
    sender.failures["stalling"] = {28, "server response timeout", MailFailure::Kind::TimedOut};
    sender.failures["refusing"] = {55, "MAIL failed: 550", MailFailure::Kind::Refused};
    InlineMailQueue queue(sender);
    const auto first = queue.submit(To("stalling"));
    const auto second = queue.submit(To("stalling"));
    const auto other = queue.submit(To("good"));
    queue.submit(To("refusing"));
    queue.submit(To("refusing"));
    // Five mails but four sends: the second one to "stalling" gets the first one's failure without
    // asking the sender, while "refusing" is asked both times.
    EXPECT_EQ(sender.asked(), (std::vector<std::string>{"stalling", "good", "refusing", "refusing"}))
        << "only a time-out is not tried again";
    ASSERT_TRUE(second->failure());
    EXPECT_EQ(second->failure()->number, 28);
    EXPECT_EQ(second->failure()->text, first->failure()->text);
    EXPECT_FALSE(other->failure());

    // A new run forgets which servers timed out.
    queue.beginRun();
    queue.submit(To("stalling"));
    EXPECT_EQ(sender.asked().back(), "stalling") << "a new run tries the server again";
}

TEST(MailTimeOuts, TheEnvironmentsTextIsThreeWholeSecondsOrNothing) {
    EXPECT_EQ(ParseMailTimeOuts("3,2,10"), (MailTimeOuts{3, 2, 10}));
    // Both ends of the range, 1 and 3600, are accepted; 0 and 3601 are among the texts refused
    // below. So are a leading space, a minus sign, an empty part, too few or too many parts, and a
    // letter O in place of a zero.
    EXPECT_EQ(ParseMailTimeOuts("3600,1,3600"), (MailTimeOuts{3600, 1, 3600}));
    for (const std::string bad :
         {"", "3,2", "3,2,10,4", "0,2,10", "3601,2,10", " 3,2,10", "3,2,1O", "3,,10", "-1,2,3", "99999,2,3"}) {
        EXPECT_FALSE(ParseMailTimeOuts(bad)) << bad;
    }
    // An empty initializer gives the default time-outs, so this line also pins their values.
    EXPECT_EQ(MailTimeOutsText({}), "connect 15 s, each reply 30 s, whole mail 120 s");
}

}  // namespace
}  // namespace tellaris::test
