/*
 * Shows the text in a modal box and returns only when the operator has dismissed it.
 */
#include "ui/message_box_messages.h"

#include <QMessageBox>

#include "ui/display_text.h"

namespace tellaris {

void MessageBoxMessages::show(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tellaris"), DisplayText(text), QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace tellaris
