#pragma once

#include <QString>
#include <string>

namespace tellaris {

// File and book texts are bytes: shown as UTF-8, or as Latin-1 when they are not valid UTF-8.
QString DisplayText(const std::string& bytes);

}  // namespace tellaris
