#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tellaris {

struct Program;

// The log viewer: the whole session log with its newest lines in view, shown modal.
class FrmLog : public QDialog {
    Q_OBJECT
public:
    explicit FrmLog(Program& ctx, QWidget* parent = nullptr);

    QPlainTextEdit* txtTekst = nullptr;
    QPushButton* CmdSluiten = nullptr;
};

}  // namespace tellaris
