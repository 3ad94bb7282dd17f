#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "platform/scoped_service.h"
#include "ui/qt_run_view.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tellaris {

struct Program;
class LocationListModel;
class LocationSortProxy;
class RunStatusStrip;

// The operator's main window: the location list with its check boxes, the buttons and the total time.
// Row k of the core's list is Location k whatever order the sorted view shows.
class FrmTellaris : public QWidget {
    Q_OBJECT
public:
    explicit FrmTellaris(Program& ctx, QWidget* parent = nullptr);
    ~FrmTellaris() override;

    // The load sequence: centred normal size, texts by language, book and list, title, column widths.
    void Load();
    void SetScherm();

    void CmdSelectAllClick();
    void CmdSelectNoneClick();
    void CmdStartClick();
    void CmdLogClick();
    void CmdCloseClick();
    // A click on the header of list column c (1-based).
    void LsvLokatieColumnClick(int column);

    // The Location shown at view row r (0-based) in the order the view shows; 0 when there is none.
    int LocationAtViewRow(int row) const;

    std::array<bool, 50> SortAscending{};

    QGroupBox* Frame1 = nullptr;
    QTreeView* LsvLokatie = nullptr;
    QPushButton* CmdSelectAll = nullptr;
    QPushButton* CmdSelectNone = nullptr;
    QLabel* lblTime = nullptr;
    QLineEdit* txtTime = nullptr;
    QPushButton* CmdLog = nullptr;
    QPushButton* CmdStart = nullptr;
    QPushButton* CmdClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyLayout();

    Program& ctx_;
    LocationListModel* model_ = nullptr;
    LocationSortProxy* proxy_ = nullptr;
    std::unique_ptr<QtRunView> runView_;
    std::optional<ScopedService<RunView>> showRuns_;  // the run's controls are this window's while it lives
    // The run's summary and the legend of the row states, in the list's frame below the list.
    RunStatusStrip* runStatus_ = nullptr;
    // The window closes when the run it asked to end has returned.
    bool closeWhenRunEnds_ = false;
};

}  // namespace tellaris
