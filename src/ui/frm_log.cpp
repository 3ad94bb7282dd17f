/*
 * Builds the log window in fixed places, loads the log once and puts the caret near its end so
 * that the newest lines are in view. The captions come with the loaded content, so they are set
 * last.
 */
#include "ui/frm_log.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "session/program.h"
#include "report/log_viewer.h"
#include "ui/display_text.h"
#include "ui/twips.h"

namespace tellaris {

FrmLog::FrmLog(Program& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("FrmLog"));
    setModal(true);
    const TwipScale tw(*this);
    setFixedSize(tw.size(8985, 5340));
    move(tw.px(1000), tw.px(1000));

    txtTekst = new QPlainTextEdit(this);
    txtTekst->setObjectName(QStringLiteral("txtTekst"));
    txtTekst->setGeometry(tw.rect(60, 60, 8865, 4755));
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    txtTekst->setFont(font);
    txtTekst->setReadOnly(true);
    // Read-only still shows the caret, so that the place the window opens at is visible.
    txtTekst->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    CmdSluiten = new QPushButton(this);
    CmdSluiten->setObjectName(QStringLiteral("CmdSluiten"));
    CmdSluiten->setGeometry(tw.rect(7770, 4890, 1155, 375));
    connect(CmdSluiten, &QPushButton::clicked, this, &QDialog::accept);

    const LogViewerContent content = LoadLogViewer(ctx);
    QString text = DisplayText(content.text);
    // The editor counts a line break as one character. With the pairs made single, the length of
    // text matches the editor's positions; otherwise the caret position below could lie past the
    // end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtTekst->setPlainText(text);
    QTextCursor caret = txtTekst->textCursor();
    // One before the end: for "ab" and a line break, 3 characters, the caret goes to 2, behind the
    // b and not on the empty line below. An empty log gives 0.
    caret.setPosition(std::max<int>(0, static_cast<int>(text.size()) - 1));
    txtTekst->setTextCursor(caret);
    // Scrolls to the caret, so it has to follow setTextCursor.
    txtTekst->ensureCursorVisible();

    setWindowTitle(QString::fromStdString(content.windowCaption));
    CmdSluiten->setText(QString::fromStdString(content.closeCaption));
}

}  // namespace tellaris
