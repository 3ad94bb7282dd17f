#pragma once

#include <string>

#include "platform/run_view.h"

namespace tellaris {

// The run controls of a program without a window: it keeps the total time to print at the end.
class ConsoleRunView : public RunView {
public:
    void setStartButton(const std::string&, bool) override {}
    void setLogButtonEnabled(bool) override {}
    void setTotalTime(const std::string& text) override { totalTime = text; }

    std::string totalTime;
};

}  // namespace tellaris
