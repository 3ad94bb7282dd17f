#pragma once

#include <QDialog>
#include <QTimer>
#include <string>

class QFrame;
class QLabel;

namespace tellaris {

class SplashLogo;

// The window shown while the program starts: logo, product name, version, notice and contacts.
// It closes on a key press, a click, losing the focus or its own timer; closing it again does nothing.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    // programFileName: the executable's name without extension, shown as the product name.
    explicit frmSplash(const std::string& programFileName, QWidget* parent = nullptr);

    void closeSplash();
    bool closedOnce() const { return closed_; }

    QFrame* Frame1 = nullptr;
    SplashLogo* imgLogo = nullptr;
    QLabel* lblProductName[2] = {nullptr, nullptr};
    QLabel* lblVersion = nullptr;
    QLabel* lblVersion1 = nullptr;
    QLabel* lblCompany = nullptr;
    QTimer Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(const QString& text, int left, int top, double pointSize, bool bold);

    bool closed_ = false;
    bool wasActive_ = false;
};

}  // namespace tellaris
