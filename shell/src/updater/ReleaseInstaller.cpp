/*
 * Installs a release archive over the application directory the program runs from. When this user
 * can write that location, install unpacks the archive on a thread-pool thread into a staging
 * directory beside it, swaps the new tree into place and reports back on the main thread.
 * Otherwise the executable is rerun through PrivilegedRunner with kPrivilegedInstallArgument. In
 * that process, runPrivilegedInstallIfAsked copies the archive once, verifies its minisign
 * signature, unpacks it and swaps it in. swapIntoPlace exchanges the two trees in a single rename
 * where the filesystem allows it, and otherwise moves the old tree aside first. Each step returns
 * an empty string on success, else the reason it stopped.
 */
#include "updater/ReleaseInstaller.h"

#include "platform/PrivilegedRunner.h"
#include "updater/ArchiveUnpacker.h"
#include "updater/Minisign.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include <sys/stat.h>
#include <unistd.h>

namespace korvath::updater {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// access() tests against the process's real user and group ids.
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
    // Hidden and system entries are listed too, so any dotfile beside a single directory makes the
    // staging root itself count as the application directory.
    const QFileInfoList entries =
        QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A lone symlink to a directory is not followed. It falls through, and the staging root is
    // used instead.
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink())
        return entries.first().absoluteFilePath();
    return QDir(unpacked).absolutePath();
}

// what names the tree in messages. A directory passes only if it holds an executable regular file
// named executableName and a kAppDirectoryMarker file.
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
// error. The new tree's own directory gets mode (a temporary directory is private, 0700).
QString unpackRelease(const QString& archivePath, const QString& staging, const InstallLocation& location,
                      QFile::Permissions mode, QString* error)
{
    *error = unpackTarGz(archivePath, staging);
    // unpackTarGz returns an empty string on success, so error doubles as the success flag. On
    // failure, staging may hold partial content, which goes away with the staging directory.
    if (!error->isEmpty())
        return {};
    const QString root = findAppRoot(staging);
    *error = checkAppDirectory(root, location.executableName, "the release");
    if (!error->isEmpty())
        return {};
    // Only the application root gets mode. Everything below it keeps the 0755 or 0644 modes that
    // unpackTarGz wrote. When the archive's content sits at its root, root is staging itself.
    QFile::setPermissions(root, mode);
    return root;
}

// Copies the regular file at source to a new file target, reading source exactly once: later
// changes to source do not reach the copy. A link or anything but a regular file is refused.
QString copyOnce(const QString& source, const QString& target)
{
    // O_NOFOLLOW makes the open fail when source is itself a symlink. fstat then inspects the
    // descriptor actually opened, so the type check and the reads concern the same file.
    const int in = ::open(encoded(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return QStringLiteral("cannot open the archive: %1").arg(errnoText(errno));
    struct stat status {};
    QString error;
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        return QStringLiteral("the archive is not a regular file");
    }
    // O_EXCL with O_CREAT fails when anything already exists at target, so an existing file or
    // link there is never written through. Mode 0600 keeps the copy to its owner.
    const int out = ::open(encoded(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return QStringLiteral("cannot copy the archive: %1").arg(errnoText(errno));
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(in, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            error = QStringLiteral("cannot read the archive: %1").arg(errnoText(errno));
            break;
        }
        if (read == 0)
            break;
        // write may accept fewer bytes than asked, so this loop advances written until the chunk
        // is out. For example, a 65536-byte read might be written as 40000 bytes and then 25536.
        for (ssize_t written = 0; written < read;) {
            const ssize_t step = ::write(out, buffer.constData() + written, read - written);
            if (step < 0 && errno == EINTR)
                continue;
            if (step < 0) {
                error = QStringLiteral("cannot copy the archive: %1").arg(errnoText(errno));
                break;
            }
            written += step;
        }
        // This carries a write failure out of the outer read loop as well.
        if (!error.isEmpty())
            break;
    }
    ::close(in);
    // close on the written file can report a delayed write error. It counts as a failure only when
    // no earlier error is already kept.
    if (::close(out) != 0 && error.isEmpty())
        error = QStringLiteral("cannot copy the archive: %1").arg(errnoText(errno));
    return error;
}

QString verifyFile(const QString& path, const MinisignSignature& signature, const MinisignPublicKey& key)
{
    // The private copy is verified, not archivePath, so the bytes checked are the same bytes that
    // get unpacked.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the archive copy: %1").arg(file.errorString());
    return verifyMinisign(key, signature, file);
}

constexpr QFile::Permissions kReleaseDirectoryMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;  // 0755

// The steps of installSignedRelease inside its private staging directory.
QString installFromStaging(const QString& staging, const QString& archivePath, const MinisignSignature& signature,
                           const InstallLocation& installed, const MinisignPublicKey& key)
{
    // The order copy, verify, unpack means the signature is checked before any archive content is
    // unpacked. All of it happens on the copy inside the 0700 staging directory.
    const QString copy = staging + QStringLiteral("/release.tar.gz");
    if (QString error = copyOnce(archivePath, copy); !error.isEmpty())
        return error;
    if (QString error = verifyFile(copy, signature, key); !error.isEmpty())
        return error;
    const QString unpacked = staging + QStringLiteral("/unpacked");
    // unpackRelease then sets the new application root to 0755 before the swap makes it the
    // installed tree.
    if (::mkdir(encoded(unpacked).constData(), 0700) != 0)
        return QStringLiteral("cannot create a directory to unpack into: %1").arg(errnoText(errno));
    QString error;
    const QString root = unpackRelease(copy, unpacked, installed, kReleaseDirectoryMode, &error);
    if (!error.isEmpty())
        return error;
    return swapIntoPlace(root, installed.directory);
}

}  // namespace

// Reports an error only when the installed copy is malformed, or when it is not writable and no
// privileged runner is available. A writable location and an elevation-capable one both return an
// empty string.
QString checkReplaceable(const InstallLocation& location, const platform::PrivilegedRunner& privileged)
{
    if (QString error = checkAppDirectory(location.directory, location.executableName, "the installed copy");
        !error.isEmpty())
        return error;
    const QString parent = QFileInfo(location.directory).absolutePath();
    // Both the parent and the directory must be writable, because the swap renames the directory
    // inside its parent.
    if (writableByUser(parent) && writableByUser(location.directory))
        return {};
    if (!privileged.available())
        return QStringLiteral("%1 is not writable and administrator rights cannot be asked for")
            .arg(location.directory);
    return {};
}

QString installSignedRelease(const QString& archivePath, const QString& signatureBase64,
                             const InstallLocation& installed, const MinisignPublicKey& key)
{
    // This check runs before any staging directory exists, so a wrong location fails without
    // creating anything beside it.
    if (QString error = checkAppDirectory(installed.directory, installed.executableName, "the installed copy");
        !error.isEmpty())
        return error;
    QString error;
    const auto signature = MinisignSignature::parseBase64(signatureBase64, &error);
    if (!signature)
        return error;
    // Beside the installed directory, so the final move is a rename on one filesystem; mkdtemp
    // creates it with mode 0700 for this process's user alone.
    QByteArray pattern =
        encoded(QFileInfo(installed.directory).absolutePath() + QStringLiteral("/.korvath-update-XXXXXX"));
    // mkdtemp replaces the XXXXXX in pattern in place, so pattern then holds the path it created.
    if (!::mkdtemp(pattern.data()))
        return QStringLiteral("cannot create a directory beside the installed one: %1").arg(errnoText(errno));
    const QString staging = QFile::decodeName(pattern);
    error = installFromStaging(staging, archivePath, *signature, installed, key);
    std::error_code ignored;
    // Removal runs on success and failure alike. It takes the archive copy and any leftover tree
    // with it, and its own error is discarded so the install result stands.
    std::filesystem::remove_all(std::filesystem::path(pattern.constData()), ignored);  // never follows links
    return error;
}

InstallLocation InstallLocation::running()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return {executable.absolutePath(), executable.fileName()};
}

QString swapIntoPlace(const QString& replacement, const QString& installed)
{
    const QByteArray from = encoded(replacement);
    const QByteArray to = encoded(installed);
    // RENAME_EXCHANGE swaps both names atomically, so installed always names a complete tree.
    // Afterwards, replacement's path holds the old tree.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        QDir(replacement).removeRecursively();  // now the old tree
        return {};
    }
    const int exchangeError = errno;
    // Only errors meaning the exchange itself is unsupported lead to the fallback. Any other
    // errno, such as a permission error, is returned as it is.
    if (exchangeError != EINVAL && exchangeError != ENOSYS && exchangeError != ENOTSUP)
        return QStringLiteral("%1: %2").arg(QLatin1String(kMoveFailed), errnoText(exchangeError));

    // The filesystem cannot exchange names: move the old tree aside, then the new one in.
    const QString aside = installed + QStringLiteral(".old-%1").arg(QCoreApplication::applicationPid());
    // The aside name adds the process id. For example, "app" with pid 4242 is moved to
    // "app.old-4242".
    if (::rename(to.constData(), encoded(aside).constData()) != 0)
        return QStringLiteral("%1: %2").arg(QLatin1String(kMoveFailed), errnoText(errno));
    // If moving the new tree in fails, the old tree is renamed back. The reported error is the
    // failed move's, saved before the rollback rename can overwrite errno.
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

void ReleaseInstaller::install(const QString& archivePath, const QString& signatureBase64,
                               std::function<void(QString error)> done)
{
    // Copied so that the worker lambda captures the location by value and never touches this
    // object from another thread.
    const InstallLocation location = m_location;
    if (const QString error = checkAppDirectory(location.directory, location.executableName, "the installed copy");
        !error.isEmpty()) {
        done(error);
        return;
    }
    const QString parent = QFileInfo(location.directory).absolutePath();
    // Either path being unwritable sends the install through elevation, because the swap needs
    // both.
    if (!writableByUser(parent) || !writableByUser(location.directory)) {
        // The privileged side checks and unpacks the archive itself: an unpacked tree in a place
        // this user can write could be changed before it is copied.
        installWithElevation(archivePath, signatureBase64, std::move(done));
        return;
    }

    // Beside the installed directory, so the final move is a rename on one filesystem.
    auto staging = std::make_shared<QTemporaryDir>(parent + QStringLiteral("/.korvath-update-XXXXXX"));
    if (!staging->isValid()) {
        done(QStringLiteral("cannot create a directory to unpack into: %1").arg(staging->errorString()));
        return;
    }
    // staging is a shared_ptr captured by both lambdas. The QTemporaryDir, which removes its tree
    // when destroyed, therefore lives until done has run on the main thread.
    QThreadPool::globalInstance()->start([staging, archivePath, location, done = std::move(done)] {
        QString error;
        const QString root =
            unpackRelease(archivePath, staging->path(), location, QFileInfo(location.directory).permissions(), &error);
        if (error.isEmpty())
            error = swapIntoPlace(root, location.directory);
        // With the application object as context, the functor is queued to that object's thread,
        // so done always runs on the main thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [staging, error, done] { done(error); });
    });
}

void ReleaseInstaller::installWithElevation(const QString& archivePath, const QString& signatureBase64,
                                            std::function<void(QString)> done)
{
    // These four arguments give the elevated process the argc of 5 that
    // runPrivilegedInstallIfAsked requires. argv[1] is the flag, then the archive, the signature
    // and the directory.
    const QStringList arguments{QString::fromLatin1(kPrivilegedInstallArgument), archivePath, signatureBase64,
                                m_location.directory};
    m_privileged.run(m_location.executablePath(), arguments, this,
                     [done](const platform::PrivilegedRunner::Outcome& outcome) {
                         // A failed start reports the runner's start error. A process that ran but
                         // did not succeed reports its exit code.
                         if (!outcome.started)
                             return done(QStringLiteral("%1 (%2)").arg(QLatin1String(kMoveFailed), outcome.startError));
                         if (!outcome.succeeded)
                             return done(QStringLiteral("%1 (authorised installation ended with status %2)")
                                             .arg(QLatin1String(kMoveFailed))
                                             .arg(outcome.exitCode));
                         done({});
                     });
}

int runPrivilegedInstallIfAsked(int argc, char** argv, const QString& publicKey)
{
    // Returns -1 when not asked, so startup continues normally. It returns 0 on success, and 1
    // after printing the reason to stderr.
    if (argc < 2 || std::strcmp(argv[1], kPrivilegedInstallArgument) != 0)
        return -1;
    namespace fs = std::filesystem;
    const auto fail = [](const QString& reason) {
        std::fprintf(stderr, "korvath: %s: %s\n", kMoveFailed, qPrintable(reason));
        return 1;
    };
    if (argc != 5)
        return fail(QStringLiteral("expected the archive, its signature and the installed directory"));
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    // Both paths are made canonical, so links or ".." in argv[4] cannot make another directory
    // compare equal to the executable's parent.
    const fs::path target = fs::canonical(argv[4], ec);
    // Whoever authorised this may only replace the directory this very executable lives in.
    if (ec || target != self.parent_path())
        return fail(QStringLiteral("the installed directory is not the one holding this program"));
    QString error;
    // The key comes from the publicKey parameter, never from the command-line arguments.
    const auto key = MinisignPublicKey::parse(publicKey, &error);
    if (!key)
        return fail(error);
    // The executable name is taken from the running binary, so the installed and new trees are
    // checked for this program's own file name.
    const InstallLocation installed{QString::fromStdString(target.string()),
                                    QString::fromStdString(self.filename().string())};
    // The archive path is decoded as a local 8-bit filename, and the signature as Latin-1 base64
    // text.
    error = installSignedRelease(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]), installed, *key);
    if (!error.isEmpty())
        return fail(error);
    return 0;
}

bool launchInstalledApp(const InstallLocation& location, const QStringList& arguments)
{
    // The process starts detached with the application directory as its working directory. The
    // result tells only whether it started.
    return QProcess::startDetached(location.executablePath(), arguments, location.directory);
}

}  // namespace korvath::updater
