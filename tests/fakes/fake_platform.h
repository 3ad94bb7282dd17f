#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "session/program.h"
#include "fakes/fake_clock.h"
#include "platform/event_pump.h"
#include "platform/messages.h"
#include "fakes/more/faulty_file_system.h"
#include "platform/run_view.h"

namespace tellaris::test {

class RecordingMessages : public Messages {
public:
    void show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Runs a hook each time events are let run, so a test can deliver data or press Stop there.
class FakeEventPump : public EventPump {
public:
    void processEvents() override {
        ++count;
        if (hook) hook();
    }
    // Nothing arrives on the fake clock until the time point unless pending says something will: the
    // clock moves there, then events run.
    void waitForEventsUntil(double until) override {
        waits.push_back(until);
        if (clock && !(pending && pending()) && until > clock->runSeconds())
            clock->advance(until - clock->runSeconds());
        processEvents();
    }
    std::function<void()> hook;
    int count = 0;
    FakeClock* clock = nullptr;
    std::function<bool()> pending;  // the hook would deliver something now
    std::vector<double> waits;      // the time points of every wait, in order
};

class RecordingRunView : public RunView {
public:
    void setStartButton(const std::string& caption, bool isRunning) override {
        startCaption = caption;
        running = isRunning;
    }
    void setLogButtonEnabled(bool enabled) override { logEnabled = enabled; }
    void setTotalTime(const std::string& text) override { totalTime = text; }
    void runStarted() override { told.push_back("started"); }
    void runEnded() override { told.push_back("ended"); }
    void sessionChanged(int location) override { told.push_back("session " + std::to_string(location)); }
    void phaseChanged() override { told.push_back("phase"); }

    std::string startCaption = "Start";
    bool running = false;
    bool logEnabled = true;
    std::string totalTime;
    std::vector<std::string> told;  // what the run told its views, in order
};

// A fresh temporary folder, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as text with a trailing '/'.
    std::string folder() const { return path_.string() + "/"; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Writes bytes to a file, creating its parent folders.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
// The real file system, for a test that looks at files as the program does.
PosixFileSystem& RealFiles();

// An Program wired to fakes, with its program folder in a temporary folder.
struct TestContext {
    TestContext();

    TempDir home;
    FakeClock clock;
    FaultyFileSystem files;
    InlineSaveQueue saves{files};
    RecordingMessages messages;
    FakeEventPump events;
    RecordingRunView runView;
    Program ctx;
};

}  // namespace tellaris::test
