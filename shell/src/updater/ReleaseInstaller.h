#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvath::platform {
class PrivilegedRunner;
}

namespace korvath::updater {

struct MinisignPublicKey;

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

// The argument that runs the privileged installation instead of the application (see
// runPrivilegedInstallIfAsked). It is followed by the archive's path, the base64 text of its
// signature and the installed directory.
inline constexpr char kPrivilegedInstallArgument[] = "--korvath-install-update";

// The text of a failed move, as the user-facing logs expect it.
inline constexpr char kMoveFailed[] = "Failed to move the new app into place";

// Puts the new tree at installed's place in one step where the filesystem allows it (an
// exchange of the two names), else by two renames that are undone on failure. The old tree
// is removed afterwards. Returns an empty string on success.
QString swapIntoPlace(const QString& replacement, const QString& installed);

// Whether an update could replace location at all: a self-contained application directory
// that the user may write to, or else one the privileged runner can reach. Empty when it can,
// else the reason. Asked before anything is downloaded.
QString checkReplaceable(const InstallLocation& location, const platform::PrivilegedRunner& privileged);

// The administrator's side of an update. Nothing the caller hands over is trusted: the archive
// is copied once into a new directory beside the installed one that only this process may
// write to, that copy's signature is checked against key, and only that copy is unpacked
// (entries checked, modes normalised) and swapped in. Only a self-contained application
// directory is replaced. Returns an empty string on success; on failure the installed
// directory is untouched and nothing is left beside it.
QString installSignedRelease(const QString& archivePath, const QString& signatureBase64,
                             const InstallLocation& installed, const MinisignPublicKey& key);

// Unpacks a verified archive and puts it in place of the installed application. Unpacking runs
// on a worker thread. When the location is not writable by the user, this executable is started
// with administrator rights (the system's authorization prompt) and installs the archive itself
// with installSignedRelease.
class ReleaseInstaller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseInstaller)

public:
    ReleaseInstaller(InstallLocation location, platform::PrivilegedRunner& privileged, QObject* parent = nullptr);

    // archivePath has been verified against signatureBase64. done receives an empty string on
    // success, else the reason. The installed directory is untouched on failure.
    void install(const QString& archivePath, const QString& signatureBase64, std::function<void(QString error)> done);

private:
    void installWithElevation(const QString& archivePath, const QString& signatureBase64,
                              std::function<void(QString)> done);

    InstallLocation m_location;
    platform::PrivilegedRunner& m_privileged;
};

// Called first thing in main: when the arguments ask for the privileged installation, performs
// it with installSignedRelease against publicKey (the build's own key, base64 of the key file)
// and returns the exit status; otherwise returns -1 and the application starts normally. Only
// the directory holding this executable can be replaced this way.
int runPrivilegedInstallIfAsked(int argc, char** argv, const QString& publicKey);

// Starts the installed executable again as a new process with the given arguments.
bool launchInstalledApp(const InstallLocation& location, const QStringList& arguments);

}  // namespace korvath::updater
