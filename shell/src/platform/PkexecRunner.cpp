/*
 * Runs a program behind an authorization command by putting that command in front of the program
 * and its arguments, then reports the outcome once through the callback. With the default
 * {"pkexec"}, running "/usr/bin/tool" with {"-x"} starts pkexec with the arguments
 * {"/usr/bin/tool", "-x"}.
 */
#include "platform/PkexecRunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace korvath::platform {

PkexecRunner::PkexecRunner(QStringList authorization)
    : m_authorization(std::move(authorization))
{
}

bool PkexecRunner::available() const
{
    // Only the first element is looked up on PATH, and an empty command list counts as
    // unavailable.
    return !m_authorization.isEmpty() && !QStandardPaths::findExecutable(m_authorization.first()).isEmpty();
}

void PkexecRunner::run(const QString& program, const QStringList& arguments, QObject* context, Done done)
{
    QStringList command = m_authorization;
    command << program << arguments;
    const QString authorizer = command.takeFirst();
    // The process is parented to context, so deleting context also deletes the process and its
    // connections.
    auto* process = new QProcess(context);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, context, [process, done](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        done({true, {}, status == QProcess::NormalExit && exitCode == 0, exitCode});
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, done](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished, which reports them; only a
        // failed start never reaches finished.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done({false, process->errorString(), false, 0});
    });
    process->start(authorizer, command);
}

}  // namespace korvath::platform
