#pragma once

#include <QString>

namespace tellaris {

// The order a header click sorts a column's texts in: empty texts first, then whole numbers by their
// value ("-1", "2", "10"), then logger clocks ("DD-MM-YYYY  hh:mm") by their moment, then every other
// text in natural order: runs of digits by their value, the rest without regard to case, so that
// "logger 2" comes before "logger 10".
bool ListTextLess(const QString& a, const QString& b);

}  // namespace tellaris
