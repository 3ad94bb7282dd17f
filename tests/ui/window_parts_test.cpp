/*
 * Checks unit conversion, text decoding, window geometry and the run view's button states. The
 * first three groups compare returned values with fixed numbers and build no widgets. The last
 * test drives real widgets through QtRunView and reads the painted colour back, so
 * EnsureWidgetsApp has to run before the first widget exists, as Qt widgets need an application
 * object.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "ui/display_text.h"
#include "ui/main_window_layout.h"
#include "ui/qt_run_view.h"
#include "ui/twips.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

TEST(Twips, FifteenTwipsAreOnePixelAt96DpiAndScaleWithTheScreen) {
    EXPECT_EQ(TwipsToPixels(1395, 96), 93);
    EXPECT_EQ(TwipsToPixels(15, 96), 1);
    // 1395 * 144 / 1440 is 139.5, so this pins rounding to nearest with halves going up.
    EXPECT_EQ(TwipsToPixels(1395, 144), 140);  // a display scaled to 150%
    EXPECT_EQ(PixelsToTwips(93, 96), 1395);
    // 140 pixels give 1400 and not the 1395 they came from, so a round trip may shift a value by a
    // fraction of a pixel.
    EXPECT_EQ(PixelsToTwips(140, 144), 1400);
}

TEST(DisplayText, ShowsUtf8AndFallsBackToLatin1) {
    EXPECT_EQ(DisplayText("Z\xc3\xbcrich"), QString::fromUtf8("Zürich"));
    EXPECT_EQ(DisplayText("Z\xfcrich"), QString::fromUtf8("Zürich"));
    // The explicit length keeps the zero byte; a bare literal would end at "a".
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);
    EXPECT_EQ(DisplayText("caf\xc3"), QString::fromUtf8("cafÃ"));  // a cut sequence is not UTF-8
}

TEST(MainWindowLayout, FollowsTheResizeRules) {
    const MainWindowLayout l = LayoutForOuterSize(20000, 10000);
    // Margins are fixed: 20000 - 200 and 10000 - 950 here, 400 and 1200 for the list.
    EXPECT_EQ(l.frame, QRect(0, 0, 19800, 9050));
    EXPECT_EQ(l.list, QRect(90, 180, 19600, 8800));
    EXPECT_EQ(l.selectAll, QRect(30, 9100, 1695, 405));
    EXPECT_EQ(l.selectNone, QRect(1770, 9100, 1695, 405));
    EXPECT_EQ(l.timeLabel, QRect(3510, 9200, 1125, 285));
    EXPECT_EQ(l.timeBox, QRect(4650, 9150, 1305, 315));
    // The right-hand buttons hang from the right edge, 20000 - 1600, then step left by 1470, a
    // width of 1395 plus a gap of 75.
    EXPECT_EQ(l.close, QRect(18400, 9100, 1395, 435));
    EXPECT_EQ(l.start, QRect(16930, 9100, 1395, 435));
    EXPECT_EQ(l.reviewLog, QRect(15460, 9100, 1395, 435));
}

TEST(MainWindowLayout, TinyWindowGivesNoNegativeSizes) {
    // 300 x 1100 exceeds the frame's margins of 200 and 950 but not the list's 400 and 1200, so
    // both subtractions are tested on their own.
    for (const auto& [w, h] : {std::pair{0, 0}, {150, 900}, {300, 1100}}) {
        const MainWindowLayout l = LayoutForOuterSize(w, h);
        for (const QRect& r : {l.frame, l.list, l.selectAll, l.close}) {
            EXPECT_GE(r.width(), 0) << w << "x" << h;
            EXPECT_GE(r.height(), 0) << w << "x" << h;
        }
    }
}

TEST(MainWindowLayout, NormalSizeKeepsTheDesignButtonRowInsideTheWindow) {
    const MainWindowLayout l =
        LayoutForOuterSize(NormalClientWidth + DesignFrameWidth, NormalClientHeight + DesignFrameHeight);
    for (const QRect& r : {l.selectAll, l.reviewLog, l.start, l.close}) {
        EXPECT_LE(r.bottom(), NormalClientHeight);
        EXPECT_LE(r.right(), NormalClientWidth);
    }
    const MainWindowLayout smallest =
        LayoutForOuterSize(MinimumClientWidth + DesignFrameWidth, MinimumClientHeight + DesignFrameHeight);
    // These are the neighbours where the left-anchored and right-anchored groups meet, so they
    // would overlap first.
    EXPECT_GE(smallest.reviewLog.left(), smallest.timeBox.right());
    EXPECT_GT(smallest.list.height(), 0);
}

// The colour the button is painted in, away from its caption.
QColor ButtonColour(QPushButton& button) {
    button.resize(93, 29);
    return button.grab().toImage().pixelColor(6, 4);
}

TEST(QtRunView, StartBecomesStopOnRedAndBackOnGreen) {
    test::EnsureWidgetsApp();
    QPushButton start, log;
    QLineEdit time;
    // The view acts on these widgets, so they are declared first and outlive it.
    QtRunView view(start, log, time);
    view.setStartButton("Stop", true);
    view.setLogButtonEnabled(false);
    EXPECT_EQ(start.text(), "Stop");
    EXPECT_EQ(ButtonColour(start), QColor(255, 0, 0));
    EXPECT_FALSE(log.isEnabled());
    view.setStartButton("Start", false);
    view.setLogButtonEnabled(true);
    view.setTotalTime("00:00:03:250");
    EXPECT_EQ(start.text(), "Start");
    EXPECT_EQ(ButtonColour(start), QColor(0, 128, 0));
    EXPECT_TRUE(log.isEnabled());
    EXPECT_EQ(time.text(), "00:00:03:250");
}

}  // namespace
}  // namespace tellaris
