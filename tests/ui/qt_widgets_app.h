#pragma once

#include <QApplication>

namespace tellaris::test {

// The one QApplication of the window tests; it lives until the test program ends.
inline void EnsureWidgetsApp() {
    static int argc = 1;
    static char name[] = "tellaris";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace tellaris::test
