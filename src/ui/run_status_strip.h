#pragma once

#include <QWidget>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tellaris {

class DeliveryBoard;

struct Program;
class QtRunView;

// The legend of the states: each state's symbol on its colour, and its name in the window's language.
class RowStateLegend : public QWidget {
    Q_OBJECT
public:
    explicit RowStateLegend(const std::string& language, QWidget* parent = nullptr);
};

// The line below the list: the filter of problem rows and the button that checks them, then the run's
// summary, and the legend at the right, or on a line of its own where the list is too narrow for all.
class RunStatusStrip : public QWidget {
    Q_OBJECT
public:
    // Follows every change of the run's state that runs tells.
    RunStatusStrip(const Program& ctx, const QtRunView& runs, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Once a run is over the summary counts the rows that ended "OK" still behind, as board has them.
    void followDeliveries(const DeliveryBoard& board) { board_ = &board; }
    // The summary as it stands now.
    void refresh();
    // The legend, the summary, the filter and the button in the window's language as the settings now give it.
    void retranslate();
    QCheckBox* problemsOnly() const { return problemsOnly_; }
    QPushButton* checkProblems() const { return checkProblems_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    int controlsWidth() const;

    const Program& ctx_;
    QCheckBox* problemsOnly_ = nullptr;
    QPushButton* checkProblems_ = nullptr;
    QLabel* summary_ = nullptr;
    RowStateLegend* legend_ = nullptr;
    const DeliveryBoard* board_ = nullptr;
};

}  // namespace tellaris
