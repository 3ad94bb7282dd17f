/*
 * Passes a caught error's text to the rule's Messages; silent drops errors and warnings alike, but
 * never a ShowMessage text.
 */
#include "platform/error_rule.h"

namespace tellaris {

void ReportError(const ErrorRule& rule, const std::string& text) {
    if (rule.silent) return;
    ShowMessage(rule, text);
}

void ShowMessage(const ErrorRule& rule, const std::string& text) { rule.messages->show(text); }

void ReportWarning(const ErrorRule& rule, const std::string& text) {
    if (!rule.silent) rule.messages->warn(text);
}

}  // namespace tellaris
