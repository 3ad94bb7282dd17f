#pragma once

#include <QTimer>
#include <QWidget>
#include <string>

class QLabel;

namespace tellaris {

struct Program;

// The legend of the states: each state's symbol on its colour, and its name in the window's language.
class RowStateLegend : public QWidget {
    Q_OBJECT
public:
    explicit RowStateLegend(const std::string& language, QWidget* parent = nullptr);
};

// The line below the list: the run's summary at the left, the legend at the right, or the two on
// lines of their own where the list is too narrow for both.
class RunStatusStrip : public QWidget {
    Q_OBJECT
public:
    RunStatusStrip(const Program& ctx, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The summary as it stands; the strip also refreshes it a few times a second.
    void refresh();
    // The legend and the summary in the window's language as the settings now give it.
    void retranslate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    const Program& ctx_;
    QLabel* summary_ = nullptr;
    RowStateLegend* legend_ = nullptr;
    QTimer refresher_;
};

}  // namespace tellaris
