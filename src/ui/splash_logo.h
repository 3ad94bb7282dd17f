#pragma once

#include <QFrame>

namespace tellaris {

// The program's logo, drawn rather than loaded: a row of rising count bars beside the word mark.
class SplashLogo : public QFrame {
    Q_OBJECT
public:
    explicit SplashLogo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tellaris
