/*
 * Checks the window that shows the program's log: its text, caret, captions, layout and closing.
 * The window reads the log while it is constructed, so each test writes the file and sets the
 * language or switch first. A missing file, an empty file and a long one are told apart by the
 * message shown, the text and the caret's position.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "fakes/fake_platform.h"
#include "ui/frm_log.h"
#include "ui/qt_widgets_app.h"
#include "ui/twips.h"

namespace tellaris {
namespace {

class FrmLogTest : public ::testing::Test {
protected:
    // Widgets cannot be built before the application object exists.
    void SetUp() override { test::EnsureWidgetsApp(); }
    void writeLog(const std::string& bytes) { t.home.write("Quillon.log", bytes); }
    test::TestContext t;
};

TEST_F(FrmLogTest, MissingLogGivesTheErrorAndAnEmptyWindowInEnglish) {
    // Dutch has captions of its own, as the language test below shows, so English here proves that
    // a missing log leaves the captions untranslated.
    t.ctx.settings.LANGUAGE = "NL";
    FrmLog log(t.ctx);
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].find("Quillon.log"), std::string::npos);
    EXPECT_TRUE(log.txtTekst->toPlainText().isEmpty());
    EXPECT_EQ(log.windowTitle(), "Review log");
    EXPECT_EQ(log.CmdSluiten->text(), "Close");
}

TEST_F(FrmLogTest, MissingLogIsSilentWithTheAutoStartSwitch) {
    t.ctx.settings.SwitchA = true;
    FrmLog log(t.ctx);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_TRUE(log.txtTekst->toPlainText().isEmpty());
}

TEST_F(FrmLogTest, EmptyLogOpensWithTheCaretAtTheStart) {
    writeLog("");
    FrmLog log(t.ctx);
    EXPECT_TRUE(t.messages.shown.empty());
    // Empty text has no last character to stand before, so the caret stays at 0 and does not go to
    // -1.
    EXPECT_EQ(log.txtTekst->textCursor().position(), 0);
}

TEST_F(FrmLogTest, LongLogShowsAllLinesWithTheCaretBeforeTheLastCharacter) {
    std::string bytes;
    for (int i = 1; i <= 400; ++i) bytes += "10:00:00:000   line " + std::to_string(i) + "\r\n";
    writeLog(bytes);
    FrmLog log(t.ctx);
    const QString shown = log.txtTekst->toPlainText();
    EXPECT_TRUE(shown.startsWith("10:00:00:000   line 1\n"));
    EXPECT_TRUE(shown.endsWith("line 400\n"));
    EXPECT_EQ(shown.count('\n'), 400);
    EXPECT_EQ(log.txtTekst->textCursor().position(), shown.size() - 1);
    EXPECT_TRUE(log.txtTekst->isReadOnly());
}

TEST_F(FrmLogTest, CaptionsByLanguageWithGermanAsD) {
    // The log has to exist here, because without it the captions stay English whatever the
    // language.
    writeLog("x\r\n");
    // German answers to D alone: DL, an unlisted language and an empty setting fall back to
    // English.
    const struct {
        const char* language;
        const char* window;
        const char* close;
    } cases[] = {{"D", "Dateneinträge einsehen", "Schließen"},
                 {"NL", "Logfile bekijken", "Sluiten"},
                 {"DL", "Review log", "Close"},
                 {"FR", "Review log", "Close"},
                 {"", "Review log", "Close"}};
    for (const auto& c : cases) {
        t.ctx.settings.LANGUAGE = c.language;
        FrmLog log(t.ctx);
        EXPECT_EQ(log.windowTitle(), QString::fromUtf8(c.window)) << c.language;
        EXPECT_EQ(log.CmdSluiten->text(), QString::fromUtf8(c.close)) << c.language;
    }
}

TEST_F(FrmLogTest, BytesThatAreNotUtf8AreShownAsLatin1) {
    // The byte f6 is ö in Latin-1 but not valid UTF-8 at this place. The second line would be
    // valid UTF-8 by itself, yet the first one decides for the whole file.
    writeLog("K\xf6ln - 012\r\nZ\xc3\xbcrich\r\n");
    FrmLog log(t.ctx);
    // Each file decides on its own: this one is not valid UTF-8 as a whole.
    EXPECT_TRUE(log.txtTekst->toPlainText().startsWith(QString::fromUtf8("Köln - 012\n")));
}

TEST_F(FrmLogTest, SizesAndPlacesFromTheDesign) {
    writeLog("");
    FrmLog log(t.ctx);
    // A twip is 1/1440 inch. At 96 dpi 15 twips make a pixel, so 8985 by 5340 twips come to 599 by
    // 356 pixels; taking the scale from the window keeps the test valid at other resolutions.
    const TwipScale tw(log);
    EXPECT_EQ(log.size(), tw.size(8985, 5340));
    EXPECT_EQ(log.pos(), QPoint(tw.px(1000), tw.px(1000)));
    EXPECT_EQ(log.txtTekst->geometry(), tw.rect(60, 60, 8865, 4755));
    EXPECT_EQ(log.CmdSluiten->geometry(), tw.rect(7770, 4890, 1155, 375));
    EXPECT_EQ(log.txtTekst->font().family(), "Arial");
    EXPECT_DOUBLE_EQ(log.txtTekst->font().pointSizeF(), 8.25);
    EXPECT_TRUE(log.isModal());
}

TEST_F(FrmLogTest, CloseButtonClosesAndReopeningReadsTheFileAfresh) {
    writeLog("first\r\n");
    {
        FrmLog log(t.ctx);
        log.show();
        log.CmdSluiten->click();
        // Closing hides the window; the object itself lives until the end of this block.
        EXPECT_FALSE(log.isVisible());
    }
    writeLog("second\r\n");
    FrmLog again(t.ctx);
    EXPECT_EQ(again.txtTekst->toPlainText(), "second\n");
}

}  // namespace
}  // namespace tellaris
