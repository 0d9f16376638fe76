#include "updater/ReleaseInstaller.h"

#include "platform/PrivilegedRunner.h"
#include "updater/ArchiveUnpacker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace korvath::updater {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool writableByUser(const QString& path)
{
    return ::access(encoded(path).constData(), W_OK) == 0;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The release's application directory inside an unpacked archive: the archive either holds the
// directory itself as its only entry, or the directory's content at its root.
QString findAppRoot(const QString& unpacked)
{
    const QFileInfoList entries =
        QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink())
        return entries.first().absoluteFilePath();
    return QDir(unpacked).absolutePath();
}

QString checkAppDirectory(const QString& directory, const QString& executableName, const char* what)
{
    const QFileInfo executable(directory + QLatin1Char('/') + executableName);
    if (!executable.isFile() || !executable.isExecutable())
        return QStringLiteral("%1 has no executable %2").arg(QLatin1String(what), executableName);
    if (!QFileInfo(directory + QLatin1Char('/') + QLatin1String(kAppDirectoryMarker)).isFile())
        return QStringLiteral("%1 is not a self-contained application directory (no %2): %3")
            .arg(QLatin1String(what), QLatin1String(kAppDirectoryMarker), directory);
    return {};
}

// Unpacks into staging and checks the result; returns the new application directory or sets
// error. Runs on a worker thread.
QString unpackRelease(const QString& archivePath, const QString& staging, const InstallLocation& location,
                      QString* error)
{
    *error = unpackTarGz(archivePath, staging);
    if (!error->isEmpty())
        return {};
    const QString root = findAppRoot(staging);
    *error = checkAppDirectory(root, location.executableName, "the release");
    if (!error->isEmpty())
        return {};
    // A temporary directory is private (0700); the new tree takes the installed one's mode.
    QFile::setPermissions(root, QFileInfo(location.directory).permissions());
    return root;
}

}  // namespace

InstallLocation InstallLocation::running()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return {executable.absolutePath(), executable.fileName()};
}

QString swapIntoPlace(const QString& replacement, const QString& installed)
{
    const QByteArray from = encoded(replacement);
    const QByteArray to = encoded(installed);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        QDir(replacement).removeRecursively();  // now the old tree
        return {};
    }
    const int exchangeError = errno;
    if (exchangeError != EINVAL && exchangeError != ENOSYS && exchangeError != ENOTSUP)
        return QStringLiteral("%1: %2").arg(QLatin1String(kMoveFailed), errnoText(exchangeError));

    // The filesystem cannot exchange names: move the old tree aside, then the new one in.
    const QString aside = installed + QStringLiteral(".old-%1").arg(QCoreApplication::applicationPid());
    if (::rename(to.constData(), encoded(aside).constData()) != 0)
        return QStringLiteral("%1: %2").arg(QLatin1String(kMoveFailed), errnoText(errno));
    if (::rename(from.constData(), to.constData()) != 0) {
        const int moveError = errno;
        ::rename(encoded(aside).constData(), to.constData());
        return QStringLiteral("%1: %2").arg(QLatin1String(kMoveFailed), errnoText(moveError));
    }
    QDir(aside).removeRecursively();
    return {};
}

ReleaseInstaller::ReleaseInstaller(InstallLocation location, platform::PrivilegedRunner& privileged, QObject* parent)
    : QObject(parent)
    , m_location(std::move(location))
    , m_privileged(privileged)
{
}

void ReleaseInstaller::install(const QString& archivePath, std::function<void(QString error)> done)
{
    const InstallLocation location = m_location;
    if (const QString error = checkAppDirectory(location.directory, location.executableName, "the installed copy");
        !error.isEmpty()) {
        done(error);
        return;
    }
    const QString parent = QFileInfo(location.directory).absolutePath();
    const bool writable = writableByUser(parent) && writableByUser(location.directory);

    // Beside the installed directory, so the final move is a rename on one filesystem; in the
    // temporary area when the user may not write there (the privileged move copies it over).
    auto staging =
        std::make_shared<QTemporaryDir>(writable ? parent + QStringLiteral("/.korvath-update-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/korvath-update-XXXXXX"));
    if (!staging->isValid()) {
        done(QStringLiteral("cannot create a directory to unpack into: %1").arg(staging->errorString()));
        return;
    }

    QPointer<ReleaseInstaller> self(this);
    QThreadPool::globalInstance()->start([self, staging, archivePath, location, writable, done = std::move(done)] {
        QString error;
        const QString root = unpackRelease(archivePath, staging->path(), location, &error);
        if (error.isEmpty() && writable)
            error = swapIntoPlace(root, location.directory);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, staging, root, error, writable, done] {
            if (!error.isEmpty() || writable)
                return done(error);
            if (!self)
                return done(QStringLiteral("installation was cancelled"));
            // staging rides along until the move has copied it.
            self->moveWithElevation(root, [staging, done](const QString& moveError) { done(moveError); });
        });
    });
}

void ReleaseInstaller::moveWithElevation(const QString& newRoot, std::function<void(QString)> done)
{
    const QStringList arguments{QString::fromLatin1(kPrivilegedMoveArgument), newRoot, m_location.directory};
    m_privileged.run(m_location.executablePath(), arguments, this,
                     [done](const platform::PrivilegedRunner::Outcome& outcome) {
                         if (!outcome.started)
                             return done(QStringLiteral("%1 (%2)").arg(QLatin1String(kMoveFailed), outcome.startError));
                         if (!outcome.succeeded)
                             return done(QStringLiteral("%1 (authorised move ended with status %2)")
                                             .arg(QLatin1String(kMoveFailed))
                                             .arg(outcome.exitCode));
                         done({});
                     });
}

int runPrivilegedMoveIfAsked(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], kPrivilegedMoveArgument) != 0)
        return -1;
    namespace fs = std::filesystem;
    const auto fail = [](const std::string& reason) {
        std::fprintf(stderr, "korvath: %s: %s\n", kMoveFailed, reason.c_str());
        return 1;
    };
    if (argc != 4)
        return fail("expected the new directory and the installed directory");
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    const fs::path target = fs::canonical(argv[3], ec);
    // Whoever authorised this may only replace the directory this very executable lives in.
    if (ec || target != self.parent_path())
        return fail("the installed directory is not the one holding this program");
    const fs::path source(argv[2]);
    if (fs::is_symlink(source) || !fs::is_directory(source))
        return fail("the new directory is missing");

    std::string pattern = (target.parent_path() / ".korvath-update-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return fail(std::string("cannot create a directory beside the installed one: ") + std::strerror(errno));
    const fs::path staging(pattern);
    const fs::path copy = staging / "app";
    fs::copy(source, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (!ec)
        fs::permissions(copy, fs::status(target).permissions(), ec);
    QString error = ec ? QString::fromStdString(ec.message())
                       : swapIntoPlace(QString::fromStdString(copy.string()), QString::fromStdString(target.string()));
    fs::remove_all(staging, ec);
    if (!error.isEmpty())
        return fail(error.toStdString());
    return 0;
}

bool launchInstalledApp(const InstallLocation& location, const QStringList& arguments)
{
    return QProcess::startDetached(location.executablePath(), arguments, location.directory);
}

}  // namespace korvath::updater
