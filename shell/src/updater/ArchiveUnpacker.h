#pragma once

#include <QString>

namespace korvath::updater {

// Unpacks a gzip-compressed tar archive into destination (an existing, empty directory).
// Refuses the whole archive on an absolute path, a ".." component, a link that points outside
// the destination, or an entry that is neither a file, a directory nor a link (devices, fifos,
// sockets). Directories and executables are written with mode 0755, other files with 0644,
// whatever the archive says: no set-id or sticky bits. Returns an empty string on success,
// else the reason; a refused archive may leave partial content in destination, which the
// caller discards.
QString unpackTarGz(const QString& archivePath, const QString& destination);

}  // namespace korvath::updater
