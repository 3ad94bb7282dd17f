#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QTreeView>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include "fakes/more/saved_last_calls.h"
#include "fakes/fake_platform.h"
#include "datafiles/last_calls.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "ui/counts_window.h"
#include "ui/counts_texts_walk.h"
#include "ui/counts_window_texts.h"
#include "status/delivery_texts.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

// Words of the window's own English texts: none may be left in another language.
const QRegularExpression EnglishWord(QStringLiteral(
    "\\b(failed|failure|waiting|running|stopped|called|again|newest|nights?|old|today|missing|none|last|dated|"
    "after|files?|round|mailing|replies|stayed|damaged|receiving|ask|saving|connection|with|call|not|location|"
    "memory|still|wrong|earlier|later|days?|totals|counts?|end|to|up|of|the|no|on|show|problems|only|late|fresh|"
    "state|time|set)\\b"));

// The captions the window keeps as specified (English for FR), which are not its own texts.
const QSet<QString> SpecifiedCaptions = {"CmdSelectAll", "CmdSelectNone", "CmdLog", "CmdStart",
                                         "CmdClose",     "lblTime",       "txtTime"};

class WindowLanguageTest : public ::testing::TestWithParam<const char*> {
protected:
    // Hall with gaps and a day after today, Shop with nothing; records of the last calls; then a run that failed Hall,
    // called Shop again, stopped Kiosk, never reached Depot, and failed Gate through each kind of reason.
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.LANGUAGE = GetParam();
        t.ctx.settings.DATAPATH = t.home.folder() + "data/";
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        std::string book = "BREVANT\n";
        for (const char* name : {"Hall", "Shop", "Kiosk", "Depot", "Gate"})
            book += std::string("[LOCATION]\nLOCATIONCODE=") + name + "\nNAME=" + name + "\n";
        t.home.write("Orvelle.ini", book);
        for (const char* day : {"261210", "261216", "270105"})
            t.home.write(std::string("backup/Hall/DF") + day + ".Hall", "\"Hall\"\r\n");
        // Hall's last calls on record, Kiosk's damaged, the others' none yet.
        t.home.write("LastCalls/calls.Hall",
                     "attempt 2026-12-18 02:00:13\noutcome FAILED\nreason Receiving date/time failed!\nsuccess "
                     "2026-12-16 02:01:05\ndownload 2026-12-16 02:01:00\noldest 2026-12-08\nnewest 2026-12-16\n");
        t.home.write("LastCalls/calls.Shop", "attempt 2026-12-18 02:00:13\noutcome OK\ndownload 2026-12-18 02:00:10\n");
        t.home.write("LastCalls/calls.Kiosk", "outcome maybe\n");
        // Hall's last call failed, and its memory held days from 01-12-2026 on.
        LastCalls hall =
            AfterSession(std::nullopt, {2026, 12, 18, 2, 14, 0, 0, 5}, false, ReasonOf(ReasonKind::ReceiveClock),
                         MemoryDays{{}, std::chrono::year{2026} / 12 / 1, {}});
        ASSERT_FALSE(SaveLastCalls(*t.ctx.platform.files, t.ctx.platform.program.programFolder, "Hall", hall));
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->resize(1400, 600);
        window->show();
    }

    void failedRun() {
        t.ctx.run.session(1).failure = {Step::ReceiveClock, ReasonOf(ReasonKind::ReceiveClock)};
        SetOutcome(t.ctx, 1, Outcome::Failed);
        t.ctx.run.session(2).failure = {Step::CheckClock, ReasonOf(ReasonKind::ClockStillWrong)};
        SetOutcome(t.ctx, 2, Outcome::CalledAgain);
        t.ctx.run.session(3).Active = true;
        t.ctx.run.session(3).AdmittedRound = 1;
        t.ctx.run.session(4).Active = true;
        t.ctx.run.session(5).failure = {Step::WaitConnected, AskBlockReason(512)};
        SetOutcome(t.ctx, 5, Outcome::Failed);
        t.ctx.run.Rounds = 2;
        t.ctx.run.Round = 1;
    }

    // Every text of the window's own that a user sees or hovers: cells and tooltips of every row,
    // labels and buttons but the specified captions, and the counts window of a location without files.
    QStringList shownTexts() {
        QStringList texts;
        const QAbstractItemModel* model = window->LsvLokatie->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const int state = model->columnCount() - 1;
            texts << model->index(r, state).data().toString() << model->index(r, state).data(Qt::ToolTipRole).toString()
                  << model->index(r, 0).data(Qt::ToolTipRole).toString();
        }
        texts << model->headerData(model->columnCount() - 1, Qt::Horizontal).toString();
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (!SpecifiedCaptions.contains(label->objectName())) texts << label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (!SpecifiedCaptions.contains(button->objectName())) texts << button->text() << button->toolTip();
        CountsWindow counts(t.ctx, 2);  // its message in the middle; Hall's files are only names
        counts.show();
        texts << counts.windowTitle();
        for (const QLabel* label : counts.findChildren<QLabel*>()) texts << label->text();
        for (const QAbstractButton* button : counts.findChildren<QAbstractButton*>())
            if (button->objectName() != QStringLiteral("CmdClose")) texts << button->text();
        // The strip of days paints its caption and names its days in tooltips.
        const CountsWindowTexts& strip = CountsTextsFor(LanguageOf(GetParam()));
        for (const char* text : test::AllCountsTexts(strip)) texts << QString::fromUtf8(text);
        for (MissingDayFate fate : {MissingDayFate::StillInLogger, MissingDayFate::Lost, MissingDayFate::Unknown})
            texts << QString::fromStdString(MissingDayText("17-12-2026", fate, LanguageOf(GetParam())));
        return texts;
    }

    // The text is put in lower case because the pattern is, so FAILED is found as "failed". The
    // search is for whole words: "without" does not count as "with". A translation can therefore
    // not use a word spelled like a listed one, even where it is native, such as Dutch "of" or
    // French "on". The pattern has no Unicode option, so to \b an accented letter is not part of a
    // word, and a word can fall apart at its accent.
    void expectNoEnglish(const QStringList& texts) {
        for (const QString& text : texts) {
            const QRegularExpressionMatch english = EnglishWord.match(text.toLower());
            EXPECT_FALSE(english.hasMatch())
                << "\"" << english.captured().toStdString() << "\" in " << text.toStdString();
        }
    }

    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

TEST_P(WindowLanguageTest, BeforeDuringAndAfterARunTheWindowSpeaksItsLanguageOnly) {
    EXPECT_FALSE(window->grab().toImage().isNull());
    expectNoEnglish(shownTexts());
    failedRun();
    t.ctx.run.Running = true;
    expectNoEnglish(shownTexts());
    t.ctx.run.Running = false;
    EXPECT_FALSE(window->grab().toImage().isNull());
    const QStringList after = shownTexts();
    expectNoEnglish(after);
    EXPECT_TRUE(after.join('\n').contains(
        QString::fromStdString(ReasonText(ReasonOf(ReasonKind::ClockStillWrong), LanguageOf(GetParam())))));
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguageTest, ::testing::Values("NL", "D", "FR"),
                         [](const ::testing::TestParamInfo<const char*>& tested) { return std::string(tested.param); });

// Every reason a step gives has its text and its few words in each language, made from its kind.
TEST(ReasonTextTest, EveryReasonOfTheStepsIsTranslated) {
    for (const Language language : {Language::Dutch, Language::German, Language::French}) {
        for (const ReasonKind kind : StepReasonKinds()) {
            const Reason reason = kind == ReasonKind::AskBlock ? AskBlockReason(4096) : ReasonOf(kind);
            for (const std::string& shown : {ReasonText(reason, language), ReasonWord(reason, language)}) {
                EXPECT_FALSE(shown.empty()) << ReasonKey(reason);
                EXPECT_NE(shown, ReasonText(reason)) << ReasonKey(reason);
                EXPECT_FALSE(EnglishWord.match(QString::fromStdString(shown).toLower()).hasMatch())
                    << static_cast<int>(language) << ": " << shown;
            }
        }
    }
    EXPECT_EQ(ReasonText(AskBlockReason(4096), Language::German),
              "Anfrage des Speicherblocks ab Adresse 4096 fehlgeschlagen");
    EXPECT_EQ(ReasonText(ReasonOf(ReasonKind::ReceiveClock), LanguageOf("")), "Receiving date/time failed!");
    EXPECT_EQ(ReasonText(ReasonOf(ReasonKind::ReceiveClock), LanguageOf("DL")), "Receiving date/time failed!");
    EXPECT_EQ(ReasonText(UnforeseenReason("socket gone"), Language::Dutch), "socket gone")
        << "an unforeseen error's own text";
}

}  // namespace
}  // namespace tellaris
