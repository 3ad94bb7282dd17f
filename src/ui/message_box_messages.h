#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/messages.h"

namespace tellaris {

// Messages of the window program: a message box with an OK button that waits for the operator.
class MessageBoxMessages : public Messages {
public:
    explicit MessageBoxMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void show(const std::string& text) override;

private:
    QPointer<QWidget> parent_;  // null again once the window is gone: the box then stands alone
};

}  // namespace tellaris
