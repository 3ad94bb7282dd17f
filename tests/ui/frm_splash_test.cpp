/*
 * Checks the splash window: its texts and layout, and the ways in which it goes away. A key, a
 * click, the loss of the focus and its timer must each close it, and a second close must do no
 * harm. The tests show the splash, trigger one of these and then check that it is hidden.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "core/version.h"
#include "ui/frm_splash.h"
#include "ui/qt_widgets_app.h"
#include "ui/splash_logo.h"
#include "ui/twips.h"

namespace tellaris {
namespace {

class FrmSplashTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureWidgetsApp(); }
};

TEST_F(FrmSplashTest, ShowsTheProgramNameTwiceAndTheVersion) {
    frmSplash splash("tellaris-night");
    EXPECT_EQ(splash.lblProductName[0]->text(), "tellaris-night");
    EXPECT_EQ(splash.lblProductName[1]->text(), "tellaris-night");
    // The shadow copy lies 30 twips up and left, beneath the name.
    const TwipScale tw(splash);
    EXPECT_EQ(splash.lblProductName[0]->pos(), QPoint(tw.px(1980), tw.px(1230)));
    EXPECT_EQ(splash.lblProductName[1]->pos(), QPoint(tw.px(1950), tw.px(1200)));
    const QObjectList& order = splash.Frame1->children();
    // Qt draws later siblings over earlier ones, so the shadow must come first among the children
    // or it would cover the name.
    EXPECT_LT(order.indexOf(splash.lblProductName[1]), order.indexOf(splash.lblProductName[0]));
    EXPECT_EQ(splash.lblVersion->text(), "Application Version");
    EXPECT_EQ(splash.lblVersion1->text(), QString::fromStdString(VersionText()));
    EXPECT_EQ(splash.size(), tw.size(6090, 4335));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.imgLogo->geometry(), tw.rect(690, 180, 4560, 1005));
    EXPECT_EQ(splash.lblCompany->text(), "Tellaris");
}

TEST_F(FrmSplashTest, KeyPressCloses) {
    frmSplash splash("tellaris");
    splash.show();
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.closedOnce());
}

TEST_F(FrmSplashTest, ClickOnTheFrameCloses) {
    frmSplash splash("tellaris");
    splash.show();
    // The click goes to the frame, a child that lies over the splash, and must still close the
    // window.
    QTest::mouseClick(splash.Frame1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(FrmSplashTest, LosingTheFocusCloses) {
    frmSplash splash("tellaris");
    splash.show();
    splash.activateWindow();
    // Activation comes from the window system with a delay. Without this wait the splash might not
    // have the focus yet, and so could not lose it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(FrmSplashTest, ItsTimerClosesAfterFiveSeconds) {
    frmSplash splash("tellaris");
    splash.show();
    // The interval is checked before the restart below, which sets it to 0.
    EXPECT_EQ(splash.Timer1.interval(), 5000);
    EXPECT_TRUE(splash.Timer1.isActive());
    EXPECT_TRUE(splash.Timer1.isSingleShot());
    splash.Timer1.start(0);  // its tick, without waiting for it
    // Even a timer of 0 ms fires only when events are processed.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(FrmSplashTest, ClosingTwiceDoesNothing) {
    frmSplash splash("tellaris");
    splash.show();
    splash.closeSplash();
    // More than one trigger can reach the same splash, for example a key followed by the loss of
    // the focus, so closing again must change nothing.
    splash.closeSplash();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.closedOnce());
}

}  // namespace
}  // namespace tellaris
