#pragma once

#include "platform/run_view.h"

class QLineEdit;
class QPushButton;

namespace tellaris {

// The run's view of the main window's buttons and total-time box.
class QtRunView : public RunView {
public:
    QtRunView(QPushButton& start, QPushButton& reviewLog, QLineEdit& totalTime);

    void setStartButton(const std::string& caption, bool running) override;
    void setLogButtonEnabled(bool enabled) override;
    void setTotalTime(const std::string& text) override;

private:
    QPushButton& start_;
    QPushButton& reviewLog_;
    QLineEdit& totalTime_;
};

}  // namespace tellaris
