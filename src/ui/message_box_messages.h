#pragma once

#include "platform/messages.h"

class QWidget;

namespace tellaris {

// Messages of the window program: a message box with an OK button that waits for the operator.
class MessageBoxMessages : public Messages {
public:
    explicit MessageBoxMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void show(const std::string& text) override;

private:
    QWidget* parent_;
};

}  // namespace tellaris
