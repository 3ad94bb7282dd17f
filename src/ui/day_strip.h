#pragma once

#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tellaris {

struct CountsWindowTexts;

// The last StripDays days of one location, today last, one cell each: filled where a DF file of the
// day is on file, an empty frame where it is missing, so that the gaps are seen at a glance and not by
// colour alone. A day's tooltip names it; a click on a day on file asks for it.
class DayStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripDays = 60;

    DayStrip(const std::vector<std::string>& dayFiles, const LocalDateTime& today, const CountsWindowTexts& texts,
             QWidget* parent = nullptr);

    // Cell i is today - (StripDays - 1) + i; the name of its file, empty where the day is missing.
    const std::vector<std::string>& cells() const { return files_; }
    QRect cellRect(int i) const;
    QSize sizeHint() const override;

signals:
    void dayClicked(const std::string& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int cellAt(const QPoint& at) const;
    std::string dayText(int i) const;

    const CountsWindowTexts& texts_;
    std::chrono::sys_days first_;
    std::vector<std::string> files_;
    int captionWidth_ = 0;
};

}  // namespace tellaris
