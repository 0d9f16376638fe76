/*
 * Routes every Qt log message through one handler that formats it as a timestamped line and writes
 * it to a process-wide sink chosen by installLogging. The sink pointer is guarded by a mutex
 * because messages can arrive from any thread. Fatal messages are also copied to standard error
 * and then abort the process.
 */
#include "app/Logging.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace korvath {

namespace {

QMutex sinkMutex;
FILE* sinkFile = nullptr;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    }
    return "log";
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Example: a warning in category korvath.app becomes "<ISO time with milliseconds> warning
    // korvath.app: <text>" plus a newline.
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + levelName(type)
        + ' ' + (context.category ? context.category : "default") + ": " + message.toUtf8() + '\n';
    {
        QMutexLocker lock(&sinkMutex);
        if (sinkFile) {
            std::fwrite(line.constData(), 1, size_t(line.size()), sinkFile);
            // Flushing after each line keeps the log complete up to the last message, even if the
            // process then aborts.
            std::fflush(sinkFile);
        }
    }
    if (type == QtFatalMsg) {
        if (sinkFile != stderr)
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::abort();
    }
}

}  // namespace

void installLogging(const QByteArray& sink)
{
    {
        QMutexLocker lock(&sinkMutex);
        // If fopen fails, the sink stays null and messages are dropped.
        if (sink == "stderr")
            sinkFile = stderr;
        else if (!sink.isEmpty())
            sinkFile = std::fopen(sink.constData(), "a");
        else
            sinkFile = nullptr;
    }
    // Installed after the sink is set, so the handler never sees a half-chosen sink.
    qInstallMessageHandler(handleMessage);
}

}  // namespace korvath
