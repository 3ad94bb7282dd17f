#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "datafiles/day_file_list.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace tellaris {

class DayStrip;
struct Program;
struct CountsWindowTexts;
struct DayFile;
class FrmTellaris;

// The counts of one location's days as its DF files in the backup folder hold them: one day at a time,
// a line per output column named by the file's channel names and directions, the interval stamps along
// the time axis and the day's totals below. A file that cannot be read is named with its fault, and a
// location without files says so, each in the middle of the window. Above the chart a strip of the last
// 60 days shows which are on file; a click on one shows it. Close or Escape closes it.
class CountsWindow : public QWidget {
    Q_OBJECT
public:
    CountsWindow(const Program& ctx, int location, QWidget* parent = nullptr);

    // Shows the day of files()[index]; the newest day up to today is shown first.
    void ShowDay(int index);
    void CmdEarlierClick();
    void CmdLaterClick();

    const std::vector<std::string>& files() const { return files_; }
    const std::string& folder() const { return folder_; }
    int dayIndex() const { return index_; }
    QChart* chart() const;

    QPushButton* CmdEarlier = nullptr;
    QPushButton* CmdLater = nullptr;
    QPushButton* CmdClose = nullptr;
    QLabel* lblDay = nullptr;
    QChartView* ChartCounts = nullptr;
    QLabel* lblTotals = nullptr;
    QLabel* lblMessage = nullptr;
    DayStrip* StripDays = nullptr;  // the last 60 days: which are on file

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowChart(const DayFile& file);
    void ShowMessage(const QString& text);

    const CountsWindowTexts& texts_;
    FileSystem& fileSystem_;
    std::string folder_;
    DayFileNames files_;
    int index_ = -1;
};

// Opens the counts window of Location k beside the main window; it goes when it is closed.
CountsWindow* OpenCountsWindow(const Program& ctx, int location, QWidget* parent);

// Lets the main window's list open the counts window of a row: "Counts" in the row's context menu, and a
// double-click on the row. Neither waits, so a run that is going goes on.
void AddCountsWindowOpeners(FrmTellaris& window, const Program& ctx);

}  // namespace tellaris
