#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>

namespace tellaris::test {

// The one QCoreApplication of a test program that uses Qt sockets or events.
inline void EnsureQtApp() {
    static int argc = 1;
    static char name[] = "tellaris-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Lets events run until done() holds or the bound has passed; the result is done().
inline bool RunEventsUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace tellaris::test
