#include "platform/scoped_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/platform.h"

namespace tellaris {
namespace {

// A platform starts with the null services, never a null pointer.
TEST(PlatformServices, AreTheNullOnesUntilGiven) {
    const Platform platform;
    EXPECT_EQ(platform.messages, &Nulls().messages);
    EXPECT_EQ(platform.events, &Nulls().events);
    EXPECT_EQ(platform.clock, &Nulls().clock);
    EXPECT_EQ(platform.files, &Nulls().files);
    EXPECT_EQ(platform.saves, &Nulls().saves);
    EXPECT_EQ(platform.sockets, &Nulls().sockets);
    EXPECT_EQ(platform.mails, &Nulls().mails);
    EXPECT_EQ(platform.archiver, &Nulls().archiver);
    EXPECT_EQ(platform.runView, &Nulls().runView);
    EXPECT_EQ(platform.folderLock, &Nulls().folderLock);
}

// A service put in for a while goes out again however the scope ends, nested ones in turn, so that
// no slot is left pointing at a service that has ended.
TEST(ScopedService, PutsTheServiceBeforeBackAlsoWhenAnExceptionLeaves) {
    Platform platform;
    NullEventPump outer;
    NullEventPump inner;
    try {
        const ScopedService<EventPump> first(platform.events, outer);
        EXPECT_EQ(platform.events, &outer);
        {
            const ScopedService<EventPump> second(platform.events, inner);
            EXPECT_EQ(platform.events, &inner);
        }
        EXPECT_EQ(platform.events, &outer);
        throw std::runtime_error("the run ended early");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(platform.events, &Nulls().events);
}

}  // namespace
}  // namespace tellaris
