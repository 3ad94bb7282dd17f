#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/language.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tellaris {

class DeliveryBoard;

struct Program;
class QtRunView;

// The legend of the states: each board state's symbol on its colour, and its name in the window's
// language, on as many lines as its width needs.
class RowStateLegend : public QWidget {
    Q_OBJECT
public:
    explicit RowStateLegend(Language language, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int oneLineWidth() const;
    int lineHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the entries in lines of width (only measures unless place); returns the height they take.
    int arrange(int width, bool place) const;
    void arrange(int width);

    std::vector<QWidget*> entries_;
};

// The lines below the list: the filter of problem rows and the button that checks them, then the run's
// summary, and the legend at the right, or on lines of its own where the list is too narrow for all;
// the fleet's counts by their deliveries on a line of their own.
class RunStatusStrip : public QWidget {
    Q_OBJECT
public:
    // Follows every change of the run's state that runs tells.
    RunStatusStrip(const Program& ctx, const QtRunView& runs, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The fleet's line follows board; once a run is over the summary counts the rows that ended "OK"
    // still behind, as board has them.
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
    int lineHeight() const;
    // Whether the controls, the widest summary and the whole legend fit one line of width.
    bool oneLine(int width) const;

    const Program& ctx_;
    QCheckBox* problemsOnly_ = nullptr;
    QPushButton* checkProblems_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* fleet_ = nullptr;
    RowStateLegend* legend_ = nullptr;
    const DeliveryBoard* board_ = nullptr;
};

}  // namespace tellaris
