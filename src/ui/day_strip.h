#pragma once

#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "datafiles/last_calls.h"
#include "platform/clock.h"

namespace tellaris {

struct CountsWindowTexts;

// The last StripDays days of one location, today last, one cell each: filled where a DF file of the
// day is on file, an empty frame where it is missing, so that the gaps are seen at a glance and not by
// colour alone; where the record of the last calls knows it, a missing day still in the logger has a
// dot and a lost one a stroke. A day's tooltip names it; a click on a day on file asks for it.
class DayStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripDays = 60;

    DayStrip(const std::vector<std::string>& dayFiles, const LocalDateTime& today, const LastCalls* record,
             const std::string& language, const CountsWindowTexts& texts, QWidget* parent = nullptr);

    // Cell i is today - (StripDays - 1) + i; the name of its file, empty where the day is missing.
    const std::vector<std::string>& cells() const { return files_; }
    MissingDayFate fateOf(int i) const { return fates_[static_cast<std::size_t>(i)]; }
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
    std::vector<MissingDayFate> fates_;
    std::string language_;
    int captionWidth_ = 0;
};

}  // namespace tellaris
