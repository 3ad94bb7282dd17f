#pragma once

#include <string>

namespace tellaris {

struct ReportContext;

// What the log viewer window shows, UTF-8 captions and the log file's bytes.
struct LogViewerContent {
    std::string windowCaption = "Review log";
    std::string closeCaption = "Close";
    std::string text;
};

// Reads Quillon.log for the viewer. When it cannot be read the error goes through the common rule and the
// viewer opens empty with its English captions; otherwise the captions follow LANGUAGE ("D" is German).
LogViewerContent LoadLogViewer(const ReportContext& ctx);

}  // namespace tellaris
