/*
 * Checks the window that charts a location's day files: its choice of day, legend, totals, strip
 * of the last 60 days, messages and languages, and how the main window opens it. The fixture sets
 * up one location in the table, and writeDay turns an invented logger reply into a real day file
 * through the program's own writer, so reader and writer are tested against each other. The
 * simulated clock decides both the date of a written file and what the window takes for today. A
 * test therefore writes its files first, then sets the clock if it needs another today, and builds
 * the window last.
 */
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QRegularExpression>
#include <filesystem>
#include <map>
#include <set>

#include "datafiles/count_writers.h"
#include "datafiles/last_calls.h"
#include "session/writer_reports.h"
#include "fakes/more/saved_last_calls.h"
#include "fakes/fake_platform.h"
#include "ui/counts_texts_walk.h"
#include "ui/counts_window.h"
#include "ui/counts_window_texts.h"
#include "ui/day_strip.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

// Today's reply of a logger: two head bytes, the interval blocks of eight big-endian counters, two more bytes.
std::string TodayReply(int intervals, int day) {
    // The length is given because the second byte is zero; without it the string would end after
    // the first.
    std::string reply("\xFF\x00", 2);
    for (int i = 1; i <= intervals; ++i) {
        for (int k = 1; k <= 8; ++k) {
            // Makes counts that tell counter, interval and day apart: counter 1, interval 4 of day
            // 16 gives 10 + 4 + 16 = 30. The largest value used here, 80 + 96 + 17 = 193, fits in
            // the low byte, so the high byte stays 0.
            const int value = k * 10 + i + day;
            reply += static_cast<char>(value / 256);
            reply += static_cast<char>(value % 256);
        }
    }
    return reply + std::string(2, '\0');
}

class CountsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        Program& c = t.ctx;
        c.settings.DATAPATH = t.home.folder() + "data/";
        c.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        std::filesystem::create_directories(c.settings.DATAPATH);
        std::filesystem::create_directories(backup());
        // The table is filled by hand, without a book; the test of the main window is the one that
        // loads the same location from a file.
        c.table.LocationCount = 1;
        Location& l = c.table.location(1);
        // The code is also the name of the location's backup folder and the extension of its day
        // files.
        l.LOCATIONCODE = "007";
        l.NAME = "Hall";
        l.PLACE = "Northgate";
        // Channels 1 and 3 name the legend of columns 1 and 2 and of columns 3 and 4, each pair
        // being Out and In.
        l.CHANNEL1 = "Entrance";
        l.CHANNEL3 = "Shop";
    }

    // Writes the DF file of today's counts with the program's own writer.
    ColumnTotals writeDay(int day, int intervals = 96) {
        // The file gets its date from this clock, which stays at 23:59 of that day afterwards. A
        // test that does not set it again runs with the last written day as today.
        t.clock.setWall({2026, 12, day, 23, 59, 0, 0, 6});
        const std::string reply = TodayReply(intervals, day);
        const WriterResult written =
            WriteDayFileToday({BytesOf(reply), "00:00", intervals, 15}, t.ctx.table.location(1), WriterSetupOf(t.ctx));
        // These checks are non-fatal because GoogleTest's fatal ones need a function that returns
        // void.
        EXPECT_EQ(written.code, 1);
        EXPECT_TRUE(written.notices.empty());
        return written.totals;
    }
    std::string backup() const { return t.home.folder() + "backup/007/"; }

    test::TestContext t;
};

TEST_F(CountsWindowTest, ShowsTheLatestDayWithALinePerColumnItsLegendStampsAndTotals) {
    writeDay(16);
    const ColumnTotals totals = writeDay(17);
    CountsWindow window(t.ctx, 1);
    // The files are listed oldest first, and the window opens on index 1, the later of the two.
    ASSERT_EQ(window.files(), (std::vector<std::string>{"DF261216.007", "DF261217.007"}));
    EXPECT_EQ(window.dayIndex(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Counts - Hall [007]"));
    EXPECT_TRUE(window.lblDay->text().startsWith(QStringLiteral("17-12-2026   DF261217.007")));
    EXPECT_TRUE(window.CmdEarlier->isEnabled());
    EXPECT_FALSE(window.CmdLater->isEnabled());
    // The window is not shown in this test, so isVisible would be false for every child; isHidden
    // tells whether the label itself was hidden.
    EXPECT_TRUE(window.lblMessage->isHidden());

    const QList<QAbstractSeries*> series = window.chart()->series();
    ASSERT_EQ(series.size(), 4);
    const QStringList expected = {"Entrance (Out)", "Entrance (In)", "Shop (Out)", "Shop (In)"};
    for (int k = 0; k < 4; ++k) {
        auto* line = qobject_cast<QLineSeries*>(series[k]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->name(), expected[k]);
        EXPECT_EQ(line->count(), 96);
        double sum = 0;
        for (const QPointF& p : line->points()) sum += p.y();
        // Counts are whole numbers, which a double adds exactly, so plain equality is right. For
        // column 1 of day 17 the points run from 28 to 123 and add up to 7248.
        EXPECT_EQ(sum, totals[static_cast<std::size_t>(k)]);
        EXPECT_TRUE(window.lblTotals->text().contains(expected[k] + ": " +
                                                      QString::number(totals[static_cast<std::size_t>(k)])));
    }
    // Interval 1 is counter 1 = 10 + 1 + 17; its line ends at 00:15.
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->at(0).y(), 28);
    const auto axes = window.chart()->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    const QStringList labels = qobject_cast<QCategoryAxis*>(axes[0])->categoriesLabels();
    EXPECT_EQ(labels.front(), QStringLiteral("00:15"));
    EXPECT_TRUE(labels.contains(QStringLiteral("02:00")));
    // Interval 96 of 15 minutes ends at 24:00, but the label keeps to the same day and reads
    // 23:59.
    EXPECT_EQ(labels.back(), QStringLiteral("23:59"));

    window.CmdEarlier->click();
    EXPECT_EQ(window.dayIndex(), 0);
    EXPECT_FALSE(window.CmdEarlier->isEnabled());
    EXPECT_TRUE(window.CmdLater->isEnabled());
    // Still four: the lines of the new day replace the old ones instead of joining them.
    EXPECT_EQ(window.chart()->series().size(), 4);
    // 10 + 1 + 16, one less than on day 17, which proves that the other file was read.
    EXPECT_EQ(qobject_cast<QLineSeries*>(window.chart()->series()[0])->at(0).y(), 27);
}

// The gaps of the last 60 days at a glance; a day on file is one click away.
TEST_F(CountsWindowTest, TheStripOfTheLast60DaysShowsWhichAreOnFileAndAClickShowsOne) {
    writeDay(16);
    writeDay(17);
    const std::string day16 = test::ReadFile(backup() + "DF261216.007");
    // Copies of one day under other names: the strip goes by the date in the name. The three lie
    // inside the 60 days, before them and after today.
    for (const char* name : {"DF261101.007", "DF261010.007", "DF270105.007"}) test::WriteFile(backup() + name, day16);
    t.clock.setWall({2026, 12, 18, 8, 0, 0, 0, 5});
    CountsWindow window(t.ctx, 1);
    window.show();
    const std::vector<std::string>& cells = window.StripDays->cells();
    ASSERT_EQ(cells.size(), 60u);
    // Cell 59 is today, 18-12-2026; cell 0 is 20-10-2026, so 10-10 and the day after today are outside.
    std::vector<std::string> expected(60);
    expected[57] = "DF261216.007";
    expected[58] = "DF261217.007";
    // 01-11-2026 is 47 days before today, and 59 - 47 = 12.
    expected[12] = "DF261101.007";
    EXPECT_EQ(cells, expected);

    // Without a record nobody knows whether the logger still holds a missing day.
    EXPECT_EQ(window.StripDays->fateOf(30), MissingDayFate::Unknown);

    QTest::mouseClick(window.StripDays, Qt::LeftButton, {}, window.StripDays->cellRect(12).center());
    EXPECT_EQ(window.files()[static_cast<std::size_t>(window.dayIndex())], "DF261101.007");
    // Today has no file, so the click must leave the day chosen before on show.
    QTest::mouseClick(window.StripDays, Qt::LeftButton, {}, window.StripDays->cellRect(59).center());
    EXPECT_EQ(window.files()[static_cast<std::size_t>(window.dayIndex())], "DF261101.007") << "a missing day";
}

// The record of the last calls knows which missing days the logger still held at its last download.
TEST_F(CountsWindowTest, TheStripMarksMissingDaysStillInTheLoggerAndLostOnes) {
    writeDay(17);
    t.clock.setWall({2026, 12, 18, 8, 0, 0, 0, 5});
    // The logger held 01-12 to 17-12 when it was read on 17-12 at 02:00. Both ends count as held,
    // as the checks of cells 42 and 41 show.
    const MemoryDays held{
        {2026, 12, 17, 2, 0, 0, 0, 4}, std::chrono::year{2026} / 12 / 1, std::chrono::year{2026} / 12 / 17};
    // The save reports trouble through a result that tests as true, so false is the good case.
    ASSERT_FALSE(SaveLastCalls(*t.ctx.platform.files, t.ctx.platform.program.programFolder, "007",
                               AfterSession(std::nullopt, {2026, 12, 17, 2, 0, 0, 0, 4}, true, {}, held)));
    CountsWindow window(t.ctx, 1);
    // Cell 59 is 18-12-2026, cell 42 is 01-12-2026.
    EXPECT_EQ(window.StripDays->fateOf(50), MissingDayFate::StillInLogger);
    EXPECT_EQ(window.StripDays->fateOf(42), MissingDayFate::StillInLogger);
    EXPECT_EQ(window.StripDays->fateOf(41), MissingDayFate::Lost);
    // The only file is of 17-12, so this day also lies before the first file; fateOf still answers
    // from the logger's memory alone, whereas kindOf tells such days apart.
    EXPECT_EQ(window.StripDays->fateOf(0), MissingDayFate::Lost);
    EXPECT_EQ(window.StripDays->cells()[58], "DF261217.007");
}

// What the strip draws of a day: nothing missed before the first file, a part day not as a whole one,
// and a key whose samples are drawn as the days they stand for.
TEST_F(CountsWindowTest, TheStripTellsPartDaysAndDaysBeforeTheFirstFileAndItsKeyShowsEveryKind) {
    writeDay(14);
    writeDay(16);
    // Two intervals of 15 minutes, which is where the end 00:30 in the tip of cell 58 comes from.
    writeDay(17, 2);  // 00:00 to 00:30 only
    t.clock.setWall({2026, 12, 18, 8, 0, 0, 0, 5});
    CountsWindow window(t.ctx, 1);
    window.show();
    const DayStrip& strip = *window.StripDays;
    // Cell 59 is today, 18-12-2026; 55 is 14-12, the first file.
    EXPECT_EQ(strip.kindOf(0), StripDay::BeforeFirstFile);
    // The day just before the first file, at the edge between days not expected and days missed.
    EXPECT_EQ(strip.kindOf(54), StripDay::BeforeFirstFile);
    EXPECT_EQ(strip.kindOf(55), StripDay::OnFile);
    EXPECT_EQ(strip.kindOf(56), StripDay::Missing);
    EXPECT_EQ(strip.kindOf(57), StripDay::OnFile);
    EXPECT_EQ(strip.kindOf(58), StripDay::PartDay);
    // Today counts as missing as long as it has no file.
    EXPECT_EQ(strip.kindOf(59), StripDay::Missing);
    EXPECT_EQ(strip.dayTip(58), QStringLiteral("17-12-2026: part day 00:00-00:30"));
    EXPECT_EQ(strip.dayTip(10), QStringLiteral("30-10-2026: before the first file"));
    EXPECT_EQ(strip.dayTip(57), QStringLiteral("16-12-2026: on file"));

    // The strip is painted once into an image, and the key samples and day cells are then compared
    // pixel by pixel within it.
    const QImage image = window.StripDays->grab().toImage();
    const auto pixels = [&](const QRect& r) { return image.copy(r); };
    // One cell for each kind that occurs in this strip. No calls are on record here, so kinds that
    // need the logger's memory have no cell and are checked in the key alone.
    const std::map<StripDay, int> cellOf = {
        {StripDay::BeforeFirstFile, 3}, {StripDay::OnFile, 57}, {StripDay::PartDay, 58}, {StripDay::Missing, 56}};
    std::set<QString> words;
    for (StripDay kind : StripDayKinds) {
        const QRect sample = strip.keyCellRect(kind);
        ASSERT_TRUE(image.rect().contains(sample));
        words.insert(strip.keyText(kind));
        if (cellOf.count(kind)) {
            // Image equality covers the size as well, so a sample must be drawn exactly as large
            // as a day.
            EXPECT_EQ(pixels(sample), pixels(strip.cellRect(cellOf.at(kind))));
        }
        for (StripDay other : StripDayKinds) {
            if (other != kind) {
                EXPECT_NE(pixels(sample), pixels(strip.keyCellRect(other)));
            }
        }
    }
    // A set drops duplicates, so equal sizes mean that no two kinds share a text.
    EXPECT_EQ(words.size(), StripDayKinds.size());
    EXPECT_TRUE(words.count(QStringLiteral("missing, still in the logger")));
    // A part day is filled below and empty above; a day before the first file has no frame.
    const QRect part = strip.cellRect(58);
    // Two pixels inside the cell, to stay clear of its frame, in the middle column.
    EXPECT_NE(image.pixelColor(part.center().x(), part.top() + 2),
              image.pixelColor(part.center().x(), part.bottom() - 2));
    const QRect before = strip.cellRect(3);
    EXPECT_NE(image.pixelColor(before.topLeft()), image.pixelColor(strip.cellRect(56).topLeft()));
    EXPECT_GE(strip.width(), strip.keyCellRect(StripDay::BeforeFirstFile).right());
}

// Wherever a language has its own word, the window never shows the English one: walked over the whole
// table of the window's texts, with a file of unnamed columns so that their legend shows too.
TEST_F(CountsWindowTest, EveryTextOfTheWindowIsInItsLanguageWhereATranslationExists) {
    // Without a channel name the legend falls back on the language's word for a column with its
    // number, which is checked at the end of the loop.
    t.ctx.table.location(1).CHANNEL3 = "";
    writeDay(16);
    // A part day, so that its wording is among the tips that are collected.
    writeDay(17, 2);
    t.clock.setWall({2026, 12, 18, 8, 0, 0, 0, 5});
    // Both lists follow the order of the struct's members, so index k is the same text in each
    // language.
    const std::vector<const char*> english = test::AllCountsTexts(CountsTextsFor(Language::English));
    for (const char* language : {"NL", "D", "FR"}) {
        SCOPED_TRACE(language);
        t.ctx.settings.LANGUAGE = language;
        CountsWindow window(t.ctx, 1);
        window.show();
        // Collects what the user can read: title, labels, buttons, legend, the key of the strip
        // and the tips of all 60 days.
        QStringList shown{window.windowTitle()};
        for (const QLabel* label : window.findChildren<QLabel*>()) shown << label->text();
        for (const QPushButton* button : window.findChildren<QPushButton*>()) shown << button->text();
        for (const QAbstractSeries* series : window.chart()->series()) shown << series->name();
        for (StripDay kind : StripDayKinds) shown << window.StripDays->keyText(kind);
        for (int i = 0; i < DayStrip::StripDays; ++i) shown << window.StripDays->dayTip(i);
        const std::vector<const char*> own = test::AllCountsTexts(CountsTextsFor(LanguageOf(language)));
        ASSERT_EQ(own.size(), english.size());
        for (std::size_t k = 0; k < english.size(); ++k) {
            if (std::string(own[k]) == english[k]) continue;  // the same word in both, such as "interval"
            // The English text's words between what is filled in, of three letters or more.
            for (const QString& part :
                 QString::fromUtf8(english[k]).split(QRegularExpression(QStringLiteral("%\\d")))) {
                // Trims brackets and punctuation at both ends. A text like "(day %1 of %2)" would
                // leave "day" and "of", of which the second is then dropped as too short to be
                // telling.
                const QString words = part.trimmed().remove(QRegularExpression(QStringLiteral("^\\W+|\\W+$")));
                if (words.size() < 3) continue;
                // The word boundaries keep an English word from matching inside a longer foreign
                // one, and escaping makes its punctuation literal.
                const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(words) +
                                              QStringLiteral("\\b"));
                for (const QString& text : shown)
                    EXPECT_FALSE(text.contains(word)) << words.toStdString() << " in " << text.toStdString();
            }
        }
        // The checks above would also pass on a window that shows nothing; this one demands that
        // the translated legend is really there.
        EXPECT_TRUE(shown.contains(
            QString::fromUtf8(CountsTextsFor(LanguageOf(language)).column).arg(3) + QStringLiteral(" (") +
            QString::fromUtf8(CountsTextsFor(LanguageOf(language)).directionOut) + QStringLiteral(")")));
    }
}

TEST_F(CountsWindowTest, ADamagedFileIsNamedWithItsFaultAndTheOtherDaysStillShow) {
    writeDay(16);
    std::string damaged = test::ReadFile(backup() + "DF261216.007");
    damaged.replace(damaged.find("\"01:00\","), 8, "\"01:00\",x");
    test::WriteFile(backup() + "DF261218.007", damaged);
    // The newest file is the empty one, so the window opens on a fault and each step back reaches
    // the next case.
    test::WriteFile(backup() + "DF261219.007", "");
    t.clock.setWall({2026, 12, 20, 8, 0, 0, 0, 1});  // every file is of a day before today
    CountsWindow window(t.ctx, 1);
    window.show();
    ASSERT_EQ(window.files().size(), 3u);
    EXPECT_FALSE(window.lblMessage->isHidden());
    EXPECT_EQ(window.lblMessage->text(),
              QStringLiteral("This DF file cannot be shown: DF261219.007: the file is empty"));
    EXPECT_TRUE(window.chart()->series().isEmpty());
    // The axes must go as well, or the chart would keep the time scale of another day under the
    // message.
    EXPECT_TRUE(window.chart()->axes().isEmpty());

    window.CmdEarlier->click();
    EXPECT_EQ(window.lblMessage->text(),
              QStringLiteral(
                  "This DF file cannot be shown: DF261218.007 line 11: a count that is not a whole number: 'x30'"));
    EXPECT_TRUE(window.chart()->series().isEmpty());
    EXPECT_TRUE(window.lblTotals->text().isEmpty());

    window.CmdEarlier->click();
    EXPECT_TRUE(window.lblMessage->isHidden());
    // A day that can be read after two that cannot: message and chart change places again, with
    // nothing left over from the faults.
    EXPECT_EQ(window.chart()->series().size(), 4);
    window.grab();  // paints without a fault
}

TEST_F(CountsWindowTest, ALocationWithoutDayFilesSaysWhereItLooked) {
    // This folder replaces the one under the backup path and is never made here. A folder that
    // does not exist counts as one without files, unlike one that refuses to be listed.
    t.ctx.table.location(1).SUBBAKPATH = "elsewhere";
    CountsWindow window(t.ctx, 1);
    EXPECT_TRUE(window.files().empty());
    EXPECT_EQ(window.lblMessage->text(),
              QString::fromStdString("No DF files of location 007 in " + t.home.folder() + "elsewhere/"));
    EXPECT_FALSE(window.CmdEarlier->isEnabled());
    EXPECT_FALSE(window.CmdLater->isEnabled());
}

// A folder that cannot be listed may well hold files: the window says why, and no strip of missing days.
TEST_F(CountsWindowTest, ABackupFolderThatCannotBeListedSaysWhy) {
    // Makes the simulated file system fail when it lists exactly this path, so the closing slash
    // is part of the key.
    t.files.failing["list " + backup()] = "Permission denied";
    CountsWindow window(t.ctx, 1);
    EXPECT_TRUE(window.files().empty());
    EXPECT_EQ(window.lblMessage->text(),
              QString::fromStdString("the backup folder cannot be read: " + backup() + ": Permission denied"));
    EXPECT_TRUE(window.StripDays->isHidden());
}

TEST_F(CountsWindowTest, TheDayReadsDayMonthYearInTheHeadingAndTheChartTitle) {
    writeDay(17);
    CountsWindow window(t.ctx, 1);
    // The heading counts days from 1, while dayIndex starts at 0.
    EXPECT_TRUE(window.lblDay->text().startsWith(QStringLiteral("17-12-2026   DF261217.007   (day 1 of 1)")))
        << window.lblDay->text().toStdString();
    EXPECT_EQ(window.chart()->title(), QStringLiteral("Hall Northgate - 17-12-2026"));
}

TEST_F(CountsWindowTest, CloseAndEscapeCloseIt) {
    writeDay(17);
    CountsWindow window(t.ctx, 1);
    window.show();
    EXPECT_EQ(window.CmdClose->text(), QStringLiteral("Close"));
    window.CmdClose->click();
    EXPECT_FALSE(window.isVisible());

    // The same object is shown again. It lives on the stack, so closing may hide it but must not
    // delete it.
    window.show();
    window.CmdLater->setFocus();
    // Sent to a button rather than to the window, so Escape has to work from a child too.
    QTest::keyClick(window.CmdLater, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    // A key with Escape's modifiers is no Escape.
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CountsWindowTest, ALocationWithoutDataSaysSoInTheMiddleInTheWindowsLanguage) {
    struct Case {
        const char* language;
        const char* title;
        // The start of the message; the folder that was searched follows it and is added in the
        // check.
        const char* message;
        const char* close;
    };
    const Case cases[] = {
        {"", "Counts - Hall [007]", "No DF files of location 007 in ", "Close"},
        {"FR", "Comptages - Hall [007]", "Aucun fichier DF du site 007 dans ", "Fermer"},
        {"NL", "Tellingen - Hall [007]", "Geen DF-bestanden van locatie 007 in ", "Sluiten"},
        {"D", "Zählungen - Hall [007]", "Keine DF-Dateien vom Standort 007 in ", "Schließen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        t.ctx.settings.LANGUAGE = c.language;
        CountsWindow window(t.ctx, 1);
        // Needed for the checks below: isVisible is true only when the parents are shown, and the
        // geometry is settled by the layout.
        window.show();
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window.lblMessage->text(), QString::fromUtf8(c.message) + QString::fromStdString(backup()));
        EXPECT_EQ(window.CmdClose->text(), QString::fromUtf8(c.close));
        EXPECT_TRUE(window.lblMessage->isVisible());
        EXPECT_FALSE(window.ChartCounts->isVisible());
        EXPECT_TRUE(window.lblMessage->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(window.lblMessage->alignment() & Qt::AlignVCenter);
        // The alignment centres the text inside the label; this makes sure that the label itself
        // covers the middle of the window.
        EXPECT_TRUE(window.lblMessage->geometry().contains(window.rect().center()));
    }
}

TEST_F(CountsWindowTest, TheMainWindowOpensItByDoubleClickOnARow) {
    writeDay(16);
    // Load reads the locations from this book, so it repeats the code whose folder already holds
    // the day file.
    t.home.write("Orvelle.ini", "BREVANT\n[LOCATION]\nLOCATIONCODE=007\nNAME=Hall\nPLACE=Northgate\n");
    FrmTellaris main(t.ctx);
    main.Load();
    // Qt sends customContextMenuRequested on a real right click only under this policy. The test
    // emits the signal itself further on, so the policy needs its own check.
    EXPECT_EQ(main.LsvLokatie->contextMenuPolicy(), Qt::CustomContextMenu);
    const QModelIndex row = main.LsvLokatie->model()->index(0, 0);
    emit main.LsvLokatie->doubleClicked(row);
    // The counts windows are children of the main window, which is how they are found here and why
    // they end with it.
    const auto windows = main.findChildren<CountsWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->files(), std::vector<std::string>{"DF261216.007"});
    EXPECT_TRUE(windows[0]->isVisible());
    windows[0]->close();

    // The row's context menu pops up without waiting and opens another.
    emit main.LsvLokatie->customContextMenuRequested(main.LsvLokatie->visualRect(row).center());
    auto* menu = main.LsvLokatie->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    // Found by its object name, which does not change with the language as its text does.
    auto* counts = menu->findChild<QAction*>(QStringLiteral("ActCounts"));
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->text(), QStringLiteral("Counts..."));
    counts->trigger();
    int shown = 0;
    // The window closed above may still be among the children, so only visible ones are counted,
    // each adding 1.
    for (CountsWindow* w : main.findChildren<CountsWindow*>()) shown += w->isVisible();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tellaris
