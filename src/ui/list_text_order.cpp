/*
 * Gives each text one of four kinds and compares two texts by kind first, then by the rule of the
 * kind they share. Numbers and digit runs are compared as strings of digits, so a long one cannot
 * overflow an integer. Where two differently written texts mean the same, the plain text order
 * decides, so only identical texts tie.
 */
#include "ui/list_text_order.h"

#include <QRegularExpression>
#include <optional>

namespace tellaris {

namespace {

// The order of these values is the sort order of the kinds: ListTextLess compares them with <.
enum class Kind { Empty, Number, Clock, Text };

bool IsWholeNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    return number.match(text).hasMatch();
}

// "DD-MM-YYYY  hh:mm" as "YYYYMMDDhhmm", which orders as the moments do.
std::optional<QString> ClockKey(const QString& text) {
    static const QRegularExpression clock(QStringLiteral("^([0-9]{2})-([0-9]{2})-([0-9]{4}) +([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = clock.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(3) + m.captured(2) + m.captured(1) + m.captured(4) + m.captured(5);
}

// The clock test looks at the form alone: 99-99-2024 00:00 is a Clock too.
Kind KindOf(const QString& text) {
    if (text.isEmpty()) return Kind::Empty;
    if (IsWholeNumber(text)) return Kind::Number;
    if (ClockKey(text)) return Kind::Clock;
    return Kind::Text;
}

// Compares digit strings by value, of any length: without leading zeros the longer is the larger.
int CompareDigits(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == QLatin1Char('0')) a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0')) b = b.mid(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int CompareNumbers(const QString& a, const QString& b) {
    const bool negativeA = a.startsWith(QLatin1Char('-'));
    const bool negativeB = b.startsWith(QLatin1Char('-'));
    if (negativeA != negativeB) return negativeA ? -1 : 1;
    const int magnitude = CompareDigits(QStringView(a).mid(negativeA ? 1 : 0), QStringView(b).mid(negativeB ? 1 : 0));
    // Below zero the larger magnitude is the smaller number: for -10 and -2 the magnitudes give 1,
    // turned into -1, so -10 comes first.
    return negativeA ? -magnitude : magnitude;
}

// The end of the run of digits or of other characters that starts at from, which must lie inside
// the text. The result is always past from, so the loop in CompareNatural moves on.
qsizetype RunEnd(const QString& text, qsizetype from) {
    const bool digits = text[from].isDigit();
    qsizetype end = from;
    while (end < text.size() && text[end].isDigit() == digits) ++end;
    return end;
}

int CompareNatural(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const qsizetype endA = RunEnd(a, i);
        const qsizetype endB = RunEnd(b, j);
        const QStringView runA = QStringView(a).mid(i, endA - i);
        const QStringView runB = QStringView(b).mid(j, endB - j);
        const bool digitsA = runA.front().isDigit();
        const bool digitsB = runB.front().isDigit();
        int order;
        if (digitsA != digitsB) {
            order = digitsA ? -1 : 1;
        } else {
            order = digitsA ? CompareDigits(runA, runB) : runA.compare(runB, Qt::CaseInsensitive);
        }
        if (order != 0) return order;
        i = endA;
        j = endB;
    }
    // One text ran out with all runs equal so far; the shorter comes first, as "log" before
    // "log2".
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Texts alike but for case or leading zeros still have one fixed order.
    return a.compare(b);
}

}  // namespace

bool ListTextLess(const QString& a, const QString& b) {
    const Kind kindA = KindOf(a);
    const Kind kindB = KindOf(b);
    if (kindA != kindB) return kindA < kindB;
    switch (kindA) {
        case Kind::Empty: return false;
        case Kind::Number: {
            const int order = CompareNumbers(a, b);
            // 007 and 7 are equal in value; the text order then puts 007 first.
            return order != 0 ? order < 0 : a < b;
        }
        case Kind::Clock: {
            const QString keyA = *ClockKey(a);
            const QString keyB = *ClockKey(b);
            return keyA != keyB ? keyA < keyB : a < b;
        }
        case Kind::Text: return CompareNatural(a, b) < 0;
    }
    return false;
}

}  // namespace tellaris
