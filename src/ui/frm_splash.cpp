/*
 * Builds a frameless start-up window with name, version and contact lines, and closes it at the
 * first of several events: five seconds gone, a key, a mouse press on the frame or a label, or the
 * loss of the focus. All of them end in closeSplash, which acts only once. The labels are made by
 * addLabel, which places them inside Frame1 and has their mouse presses sent to eventFilter.
 */
#include "ui/frm_splash.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "core/version.h"
#include "ui/display_text.h"
#include "ui/splash_logo.h"
#include "ui/twips.h"

namespace tellaris {

namespace {

QFont ArialFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// Only colours the text blue. A press on it closes the window as on any other label and opens
// nothing.
void MakeLink(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
}

}  // namespace

frmSplash::frmSplash(const std::string& programFileName, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    const TwipScale tw(*this);
    setFixedSize(tw.size(6090, 4335));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setGeometry(tw.rect(60, 60, 5970, 4260));
    Frame1->installEventFilter(this);

    imgLogo = new SplashLogo(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(tw.rect(690, 180, 4560, 1005));

    // The shadow copy first, so that it lies beneath the name: a raised look.
    const QString name = DisplayText(programFileName);
    // Placed 30 twips further up and to the left than the name itself.
    lblProductName[1] = addLabel(name, 1950, 1200, 20.25, true);
    lblProductName[0] = addLabel(name, 1980, 1230, 20.25, true);
    QPalette shadow = lblProductName[1]->palette();
    shadow.setColor(QPalette::WindowText, shadow.color(QPalette::HighlightedText));
    lblProductName[1]->setPalette(shadow);

    lblVersion = addLabel(QStringLiteral("Application Version"), 570, 1860, 12, true);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned up to just before the version number, also where a wider font stands in for Arial.
    const int versionRight = tw.px(2880);
    // Keeps the right edge fixed. At 15 twips to a pixel the label spans 38 to 192: a text 140
    // wide keeps left 38 and is widened to 154, while one 170 wide starts at 22, and both end at
    // 192.
    lblVersion->setGeometry(std::min(tw.px(570), versionRight - lblVersion->width()), lblVersion->y(),
                            std::max(lblVersion->width(), versionRight - tw.px(570)), lblVersion->height());
    lblVersion1 = addLabel(QString::fromStdString(VersionText()), 3000, 1890, 12, true);
    lblVersion1->setAlignment(Qt::AlignCenter);

    addLabel(QStringLiteral("Copyright \u00a9 Tellaris. All rights reserved."), 360, 2430, 8.25, false);

    addLabel(QStringLiteral("Made by"), 360, 2730, 8.25, true);
    lblCompany = addLabel(QStringLiteral("Tellaris"), 360, 3000, 8.25, false);
    addLabel(QStringLiteral("Telephone: on request"), 360, 3270, 8.25, false);
    MakeLink(addLabel(QStringLiteral("www.tellaris.example"), 360, 3510, 8.25, false));
    MakeLink(addLabel(QStringLiteral("info@tellaris.example"), 360, 3750, 8.25, false));

    addLabel(QStringLiteral("Support"), 3150, 2730, 8.25, true);
    addLabel(QStringLiteral("Tellaris support desk"), 3150, 3000, 8.25, false);
    addLabel(QStringLiteral("Telephone: on request"), 3150, 3270, 8.25, false);
    MakeLink(addLabel(QStringLiteral("www.tellaris.example/support"), 3150, 3510, 8.25, false));
    MakeLink(addLabel(QStringLiteral("support@tellaris.example"), 3150, 3750, 8.25, false));

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The box is made from the size alone, centred, and only its corner is used for the move.
        QRect box(QPoint(), size());
        box.moveCenter(screen->geometry().center());
        move(box.topLeft());
    }

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(5000);
    connect(&Timer1, &QTimer::timeout, this, &frmSplash::closeSplash);
    // The five seconds run from the construction, not from the moment the window is shown.
    Timer1.start();
}

// Left and top are twips within Frame1, which must exist already and owns the label. The font is
// set before adjustSize, or the label would be sized for the default font and could cut the text
// off.
QLabel* frmSplash::addLabel(const QString& text, int left, int top, double pointSize, bool bold) {
    const TwipScale tw(*this);
    auto* label = new QLabel(text, Frame1);
    label->setFont(ArialFont(pointSize, bold));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    label->move(tw.px(left), tw.px(top));
    label->installEventFilter(this);
    return label;
}

void frmSplash::closeSplash() {
    // Set before close(), because closing can change the activation and lead back here through
    // changeEvent; that second call then returns at once.
    if (closed_) return;
    closed_ = true;
    Timer1.stop();
    close();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // The base class is not called, so Escape takes the same way out as any other key.
    event->accept();
    closeSplash();
}

void frmSplash::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // The loss of focus counts only after the window has been active once. Without that, an
        // activation change before it first gets the focus would close it straight away.
        if (isActiveWindow())
            wasActive_ = true;
        else if (wasActive_)
            closeSplash();  // the focus went elsewhere, a start-up message box for one
    }
    QDialog::changeEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        closeSplash();
        // The press ends here and doesn't reach the label or frame. Events of other kinds go on to
        // the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tellaris
