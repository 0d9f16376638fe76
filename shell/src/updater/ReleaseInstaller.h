#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvath::platform {
class PrivilegedRunner;
}

namespace korvath::updater {

// Where the running application lives: a directory of its own holding the executable and a
// marker file that says the directory may be replaced as a whole.
struct InstallLocation {
    QString directory;
    QString executableName;

    QString executablePath() const { return directory + QLatin1Char('/') + executableName; }

    // The running process's location.
    static InstallLocation running();
};

// Marks a directory as a self-contained application directory. A release archive carries it,
// and an installation without it (a build tree, a shared bin directory) is never replaced.
inline constexpr char kAppDirectoryMarker[] = ".korvath-app-dir";

// The argument that runs the privileged move instead of the application (see
// runPrivilegedMoveIfAsked).
inline constexpr char kPrivilegedMoveArgument[] = "--korvath-move-update-into-place";

// The text of a failed move, as the user-facing logs expect it.
inline constexpr char kMoveFailed[] = "Failed to move the new app into place";

// Puts the new tree at installed's place in one step where the filesystem allows it (an
// exchange of the two names), else by two renames that are undone on failure. The old tree
// is removed afterwards. Returns an empty string on success.
QString swapIntoPlace(const QString& replacement, const QString& installed);

// Unpacks a verified archive and puts it in place of the installed application. Unpacking runs
// on a worker thread. When the location is not writable by the user, the move is done by this
// executable started with administrator rights (the system's authorization prompt).
class ReleaseInstaller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseInstaller)

public:
    ReleaseInstaller(InstallLocation location, platform::PrivilegedRunner& privileged, QObject* parent = nullptr);

    // done receives an empty string on success, else the reason. The installed directory is
    // untouched on failure.
    void install(const QString& archivePath, std::function<void(QString error)> done);

private:
    void moveWithElevation(const QString& newRoot, std::function<void(QString)> done);

    InstallLocation m_location;
    platform::PrivilegedRunner& m_privileged;
};

// Called first thing in main: when the arguments ask for the privileged move, performs it and
// returns the exit status; otherwise returns -1 and the application starts normally. Only the
// directory holding this executable can be replaced this way.
int runPrivilegedMoveIfAsked(int argc, char** argv);

// Starts the installed executable again as a new process with the given arguments.
bool launchInstalledApp(const InstallLocation& location, const QStringList& arguments);

}  // namespace korvath::updater
