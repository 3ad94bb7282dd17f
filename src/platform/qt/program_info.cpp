/*
 * Works out the program's name and folder from the running executable, which Qt can tell only once
 * the application object exists.
 */
#include "platform/program_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace tellaris {

ProgramInfo CurrentProgramInfo() {
    ProgramInfo info;
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // Only the last extension is cut: "app.v2.bin" gives "app.v2".
    info.programFileName = exe.completeBaseName().toStdString();
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read while starting up, before any other thread
    const char* home = std::getenv("TELLARIS_HOME");
    QString folder = (home && *home) ? QDir(QString::fromLocal8Bit(home)).absolutePath() : exe.absolutePath();
    // The root folder "/" already ends with the slash.
    if (!folder.endsWith('/')) folder += '/';
    info.programFolder = folder.toLocal8Bit().toStdString();
    return info;
}

}  // namespace tellaris
