#pragma once

#include <string>

namespace tellaris {

// The controls a run writes besides the location list (CmdStart, CmdLog and txtTime), and what the run
// tells the views that follow it: they never poll the run.
class RunView {
public:
    virtual ~RunView() = default;
    // The run started (Running is set and its sessions are reset) or ended (Running is cleared).
    virtual void runStarted() {}
    virtual void runEnded() {}
    // The state of the location's session changed: admitted, ended, or reset for a run.
    virtual void sessionChanged(int /*location*/) {}
    // A further round or the data file mail began, or the mail ended.
    virtual void phaseChanged() {}
    // "Stop" on red while a run goes on, "Start" on green when it ends.
    virtual void setStartButton(const std::string& caption, bool running) = 0;
    virtual void setLogButtonEnabled(bool enabled) = 0;
    virtual void setTotalTime(const std::string& text) = 0;
};

}  // namespace tellaris
