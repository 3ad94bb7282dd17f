#pragma once

#include <string>

namespace tellaris {

// The controls a run writes besides the location list: CmdStart, CmdLog and txtTime.
class RunView {
public:
    virtual ~RunView() = default;
    // "Stop" on red while a run goes on, "Start" on green when it ends.
    virtual void setStartButton(const std::string& caption, bool running) = 0;
    virtual void setLogButtonEnabled(bool enabled) = 0;
    virtual void setTotalTime(const std::string& text) = 0;
};

}  // namespace tellaris
