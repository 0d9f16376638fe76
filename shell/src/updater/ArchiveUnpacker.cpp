#include "updater/ArchiveUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace korvath::updater {

namespace {

struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

// Lexically normalised relative path, or an empty string when it is absolute or climbs out.
QString normalisedInside(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return {};
    QStringList kept;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (kept.isEmpty())
                return {};
            kept.removeLast();
            continue;
        }
        kept << part;
    }
    return kept.isEmpty() ? QStringLiteral(".") : kept.join(QLatin1Char('/'));
}

bool hasParentComponent(const QString& path)
{
    return path.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

QString archiveError(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown archive error");
}

// Checks one entry before anything of it is written.
QString checkEntry(archive_entry* entry)
{
    const QString path = QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                              : archive_entry_pathname(entry));
    if (path.isEmpty())
        return QStringLiteral("archive entry without a name");
    if (path.startsWith(QLatin1Char('/')))
        return QStringLiteral("archive entry has an absolute path: %1").arg(path);
    if (hasParentComponent(path))
        return QStringLiteral("archive entry climbs out with \"..\": %1").arg(path);

    if (const char* hardlink = archive_entry_hardlink(entry)) {
        const QString target = QString::fromUtf8(hardlink);
        if (target.startsWith(QLatin1Char('/')) || hasParentComponent(target))
            return QStringLiteral("archive hard link points outside: %1 -> %2").arg(path, target);
        return {};
    }
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return {};
    case AE_IFLNK: {
        const QString target = QString::fromUtf8(archive_entry_symlink(entry));
        const QString parent = QFileInfo(path).path();
        if (target.isEmpty() || normalisedInside(parent + QLatin1Char('/') + target).isEmpty())
            return QStringLiteral("archive link points outside: %1 -> %2").arg(path, target);
        return {};
    }
    default:
        return QStringLiteral("archive entry is not a file, directory or link: %1").arg(path);
    }
}

// The mode a release entry is written with: what a release needs and nothing more, whatever the
// archive says. No set-id, sticky or group/world-writable bits ever reach the disk.
mode_t normalisedMode(archive_entry* entry)
{
    if (archive_entry_filetype(entry) == AE_IFDIR || (archive_entry_perm(entry) & 0111) != 0)
        return 0755;
    return 0644;
}

// After unpacking, every link must still resolve inside the destination (a chain of links can
// leave it even when each target looks harmless on its own).
QString checkLinksResolveInside(const QString& destination)
{
    const QString root = QFileInfo(destination).canonicalFilePath();
    QDirIterator it(destination, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            continue;
        const QString resolved = info.canonicalFilePath();
        // A dangling link is harmless as long as its target was inside (checked per entry).
        if (resolved.isEmpty())
            continue;
        if (resolved != root && !resolved.startsWith(root + QLatin1Char('/')))
            return QStringLiteral("archive link resolves outside: %1")
                .arg(QDir(root).relativeFilePath(info.filePath()));
    }
    return {};
}

}  // namespace

QString unpackTarGz(const QString& archivePath, const QString& destination)
{
    std::unique_ptr<archive, ReadDeleter> reader(archive_read_new());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK)
        return QStringLiteral("archive cannot be opened: %1").arg(archiveError(reader.get()));

    std::unique_ptr<archive, WriteDeleter> writer(archive_write_disk_new());
    // libarchive's own guards as a second line behind checkEntry: no "..", never write through
    // a link. Entries are written under the destination's absolute path, so absolute paths
    // are refused by checkEntry instead. Owners are not restored.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                       | ARCHIVE_EXTRACT_SECURE_SYMLINKS);

    // The link guard also checks the destination's own path, so it must contain no links.
    const QString canonical = QFileInfo(destination).canonicalFilePath();
    if (canonical.isEmpty())
        return QStringLiteral("unpack destination does not exist: %1").arg(destination);
    const QString root = canonical + QLatin1Char('/');
    int entries = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return QStringLiteral("archive is damaged: %1").arg(archiveError(reader.get()));
        if (const QString refused = checkEntry(entry); !refused.isEmpty())
            return refused;

        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        archive_entry_set_perm(entry, normalisedMode(entry));
        archive_entry_set_pathname(entry, QFile::encodeName(root + name).constData());
        if (const char* hardlink = archive_entry_hardlink(entry))
            archive_entry_set_hardlink(entry, QFile::encodeName(root + QString::fromUtf8(hardlink)).constData());

        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            return QStringLiteral("cannot unpack %1: %2").arg(name, archiveError(writer.get()));
        if (archive_entry_size(entry) > 0) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            int read = ARCHIVE_OK;
            while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
                if (archive_write_data_block(writer.get(), block, size, offset) < ARCHIVE_WARN)
                    return QStringLiteral("cannot write %1: %2").arg(name, archiveError(writer.get()));
            }
            if (read != ARCHIVE_EOF)
                return QStringLiteral("archive is damaged at %1: %2").arg(name, archiveError(reader.get()));
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            return QStringLiteral("cannot finish %1: %2").arg(name, archiveError(writer.get()));
        ++entries;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return QStringLiteral("cannot finish unpacking: %1").arg(archiveError(writer.get()));
    if (entries == 0)
        return QStringLiteral("archive is empty");
    return checkLinksResolveInside(destination);
}

}  // namespace korvath::updater
