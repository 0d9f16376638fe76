/*
 * Starts the launcher detached with the URL as its single argument. A start failure returns a
 * fixed message; success returns nullopt.
 */
#include "commands/BrowserLauncher.h"

#include <QProcess>

namespace korvath::commands {

std::optional<QString> openUrlInDefaultBrowser(const QString& launcher, const QString& url)
{
    if (!QProcess::startDetached(launcher, {url}))
        return QStringLiteral("Varsayılan tarayıcı başlatılamadı.");
    return std::nullopt;
}

} // namespace korvath::commands
