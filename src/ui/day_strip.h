#pragma once

#include <QWidget>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "datafiles/day_file_list.h"
#include "datafiles/last_calls.h"
#include "datafiles/part_day.h"
#include "platform/clock.h"

namespace tellaris {

struct CountsWindowTexts;

// What the strip shows of one day, each with its own shape so that none is told by colour alone.
enum class StripDay { OnFile, PartDay, Missing, StillInLogger, Lost, BeforeFirstFile };
constexpr std::array<StripDay, 6> StripDayKinds = {StripDay::OnFile,  StripDay::PartDay,
                                                   StripDay::Missing, StripDay::StillInLogger,
                                                   StripDay::Lost,    StripDay::BeforeFirstFile};

// The last StripDays days of one location, today last, one cell each: filled where a DF file of the day
// holds the whole day, half filled where it holds a part of it, an empty frame where it is missing, with
// a dot where the record of the last calls says the logger still holds it and a stroke where it is lost;
// the days before the location's first file are only a dash, as nothing was missed then. Below the cells
// a tick marks each Monday with its day and a line each first of a month with its month; a key of the
// kinds follows. A day's tooltip names it; a click on a day on file asks for it.
class DayStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripDays = 60;

    DayStrip(FileSystem& fileSystem, const DayFileNames& dayFiles, const LocalDateTime& today, const LastCalls* record,
             Language language, const CountsWindowTexts& texts, QWidget* parent = nullptr);

    // Cell i is today - (StripDays - 1) + i; the name of its file, empty where the day is missing.
    const std::vector<std::string>& cells() const { return files_; }
    MissingDayFate fateOf(int i) const { return fates_[static_cast<std::size_t>(i)]; }
    StripDay kindOf(int i) const;
    QRect cellRect(int i) const;
    // The sample cell of the key for kind, and the key's word for it.
    QRect keyCellRect(StripDay kind) const;
    QString keyText(StripDay kind) const;
    QString dayTip(int i) const;
    QSize sizeHint() const override;

signals:
    void dayClicked(const std::string& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int cellAt(const QPoint& at) const;
    std::chrono::year_month_day dayOf(int i) const;
    void paintCell(QPainter& p, const QRect& cell, StripDay kind) const;
    int rowHeight() const;

    const CountsWindowTexts& texts_;
    std::chrono::sys_days first_;
    std::vector<std::string> files_;
    std::vector<MissingDayFate> fates_;
    std::vector<std::optional<DaySpan>> parts_;
    int beforeFirst_ = 0;  // the cells before the location's first file
    Language language_;
    int captionWidth_ = 0;
    std::array<int, StripDayKinds.size()> keyX_{};
    int keyWidth_ = 0;
};

}  // namespace tellaris
