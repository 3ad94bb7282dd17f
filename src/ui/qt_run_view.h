#pragma once

#include <QObject>

#include "platform/run_view.h"

class QLineEdit;
class QPushButton;

namespace tellaris {

// The run's view of the main window's buttons and total-time box; what the run tells its views it
// passes on as signals, to the rows, the summary and the state column.
class QtRunView : public QObject, public RunView {
    Q_OBJECT
public:
    QtRunView(QPushButton& start, QPushButton& reviewLog, QLineEdit& totalTime);

    void setStartButton(const std::string& caption, bool running) override;
    void setLogButtonEnabled(bool enabled) override;
    void setTotalTime(const std::string& text) override;
    void runStarted() override { emit started(); }
    void runEnded() override { emit ended(); }
    void sessionChanged(int location) override { emit sessionStateChanged(location); }
    void phaseChanged() override { emit phaseBegan(); }
    // The window filled the list from the book: the views read what its locations delivered.
    void listFilled() { emit locationsLoaded(); }

signals:
    void started();
    void ended();
    void sessionStateChanged(int location);
    void phaseBegan();
    void locationsLoaded();

private:
    QPushButton& start_;
    QPushButton& reviewLog_;
    QLineEdit& totalTime_;
};

}  // namespace tellaris
