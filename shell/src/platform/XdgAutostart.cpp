/*
 * Writes and removes an XDG autostart desktop entry, and the file's presence alone is the enabled
 * state. enable builds the file text with entryContent, which embeds the Exec value from
 * autostartExecLine, which is in turn built on quoteExecArgument. The file goes in the configured
 * directory under the product name. isEnabled only checks that the file exists, so any file with
 * that name counts as enabled. disable removes the file when it is present and treats an absent
 * file as success.
 */
#include "platform/XdgAutostart.h"

#include "app/ShellTexts.h"
#include "config/Identity.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace korvath::platform {

namespace {

constexpr char kHiddenArgument[] = "--hidden";

// Desktop entry Exec quoting: the argument in double quotes with " ` $ \ escaped by a
// backslash, then the string-value escaping of the file (\ doubled) and %% for a literal %.
QString quoteExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // The first layer escapes the characters that are special inside a double-quoted Exec
        // argument. For example, /opt/a$b becomes /opt/a\$b.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The backslashes are doubled after the first pass so that the backslashes it added are
    // doubled too. /opt/a\$b becomes /opt/a\\$b, and the function returns "/opt/a\\$b". A %
    // becomes %% last, because neither earlier step produces one.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString entryContent(const QString& executablePath)
{
    const QString name = QString::fromLatin1(identity::kProductName);
    // Version, Icon and the GNOME flag are fixed. Only Name, the two Comment lines and Exec depend
    // on the product name and the executable path.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Comment=%2\n"
                          "Comment[tr]=%3\n"
                          "Exec=%4\n"
                          "Icon=korvath\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        // The session settings show the entry in the desktop's language, not the app's: both go in.
        .arg(name, shellText(ShellText::AutostartComment, ShellLanguage::English).arg(name),
             shellText(ShellText::AutostartComment, ShellLanguage::Turkish).arg(name),
             autostartExecLine(executablePath));
}

}  // namespace

QString autostartExecLine(const QString& executablePath)
{
    return quoteExecArgument(executablePath) + u' ' + QString::fromLatin1(kHiddenArgument);
}

XdgAutostart::XdgAutostart(QString executablePath, QString autostartDirectory)
    : m_executablePath(std::move(executablePath))
    , m_autostartDirectory(std::move(autostartDirectory))
{
}

QString XdgAutostart::defaultAutostartDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostart::entryPath() const
{
    return m_autostartDirectory + u'/' + QString::fromLatin1(identity::kProductName) + QStringLiteral(".desktop");
}

bool XdgAutostart::isEnabled() const
{
    return QFile::exists(entryPath());
}

std::optional<QString> XdgAutostart::enable()
{
    // The path is checked before anything touches the disk, so a relative path fails without
    // creating the directory.
    if (!QDir::isAbsolutePath(m_executablePath))
        return QStringLiteral("autostart needs the executable's absolute path");
    // mkpath also succeeds when the directory already exists, so enabling twice simply rewrites
    // the entry.
    if (!QDir().mkpath(m_autostartDirectory))
        return QStringLiteral("cannot create %1").arg(m_autostartDirectory);
    // QSaveFile writes to a temporary file and replaces the entry only on commit. A failed write
    // therefore leaves any earlier entry as it was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(entryContent(m_executablePath).toUtf8()) < 0 || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(entryPath(), file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostart::disable()
{
    QFile file(entryPath());
    // The existence check comes first so that a missing entry counts as already disabled, not as a
    // failed removal.
    if (file.exists() && !file.remove())
        return QStringLiteral("cannot remove %1: %2").arg(entryPath(), file.errorString());
    return std::nullopt;
}

}  // namespace korvath::platform
