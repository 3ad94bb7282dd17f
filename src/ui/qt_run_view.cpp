/*
 * Writes what the run reports into the window's own buttons and time box, converting each text
 * with DisplayText on the way.
 */
#include "ui/qt_run_view.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/display_text.h"

namespace tellaris {

namespace {

// A solid face in the button's own colour; the style's gradient would tint it instead.
constexpr const char* StartStyle =
    "QPushButton { background-color: rgb(0, 128, 0); border: 2px outset rgb(0, 128, 0); }"
    "QPushButton:pressed { border-style: inset; }";
constexpr const char* StopStyle =
    "QPushButton { background-color: rgb(255, 0, 0); border: 2px outset rgb(255, 0, 0); }"
    "QPushButton:pressed { border-style: inset; }";

}  // namespace

// Only references are kept, so the three controls must live as long as this view is used.
QtRunView::QtRunView(QPushButton& start, QPushButton& reviewLog, QLineEdit& totalTime)
    : start_(start), reviewLog_(reviewLog), totalTime_(totalTime) {}

// The caption and the colour are set together but are independent: running alone picks red or
// green, whatever the caption says.
void QtRunView::setStartButton(const std::string& caption, bool running) {
    start_.setText(DisplayText(caption));
    start_.setStyleSheet(QString::fromLatin1(running ? StopStyle : StartStyle));
}

void QtRunView::setLogButtonEnabled(bool enabled) { reviewLog_.setEnabled(enabled); }

void QtRunView::setTotalTime(const std::string& text) { totalTime_.setText(DisplayText(text)); }

}  // namespace tellaris
