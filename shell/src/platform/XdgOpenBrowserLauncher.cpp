/*
 * Starts the configured program detached, with the URL as its only argument, and reports only
 * whether the process could be started.
 */
#include "platform/XdgOpenBrowserLauncher.h"

#include <QProcess>

namespace korvath::platform {

XdgOpenBrowserLauncher::XdgOpenBrowserLauncher(QString program)
    : m_program(std::move(program))
{
}

bool XdgOpenBrowserLauncher::open(const QString& url)
{
    return QProcess::startDetached(m_program, {url});
}

}  // namespace korvath::platform
