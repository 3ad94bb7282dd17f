/*
 * Tries UTF-8 first and falls back to Latin-1, which has a character for each byte and so cannot
 * fail.
 */
#include "ui/display_text.h"

#include <QStringDecoder>

namespace tellaris {

QString DisplayText(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Stateless makes a sequence cut off at the end count as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(view);
}

}  // namespace tellaris
