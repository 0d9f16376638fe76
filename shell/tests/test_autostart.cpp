/*
 * Tests the XDG autostart entry: how autostartExecLine quotes the program path, how XdgAutostart
 * writes and removes a .desktop file in a given directory, and how AutostartService offers enable,
 * disable and is_enabled through the bridge. Each service test points XdgAutostart at a
 * QTemporaryDir, registers the service with a Bridge whose caller check always passes, and calls
 * commands by name with callAndWait.
 */
#include "BridgeCall.h"

#include "bridge/Bridge.h"
#include "platform/XdgAutostart.h"
#include "services/AutostartService.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvath;
using platform::XdgAutostart;
using services::AutostartService;

namespace {

TEST(AutostartExecLineTest, QuotesThePathAsDesktopEntriesRequire)
{
    EXPECT_EQ(platform::autostartExecLine("/opt/korvath/korvath"), QStringLiteral("\"/opt/korvath/korvath\" --hidden"));
    // The path is put in double quotes. Each double quote, dollar sign, backtick and backslash
    // gets a backslash, every backslash is then doubled again, and a percent sign is doubled, so a
    // single backslash in the path becomes four.
    EXPECT_EQ(platform::autostartExecLine("/home/a b/100%/k\"$`\\x"),
              QStringLiteral("\"/home/a b/100%%/k\\\\\"\\\\$\\\\`\\\\\\\\x\" --hidden"));
}

TEST(AutostartServiceTest, EnableWritesTheEntryAndDisableRemovesIt)
{
    QTemporaryDir dir;
    const QString autostartDir = dir.filePath("config/autostart");  // created on demand
    // The directory does not exist yet, and the space in the program path tests the quoting of the
    // written Exec line.
    XdgAutostart entry("/opt/Korvath Beta/korvath", autostartDir);
    AutostartService service(entry);
    bridge::Bridge bridge([] { return true; });
    service.registerWith(bridge);
    const auto query = [&] { return callAndWait(bridge, "autostart:is_enabled", {}); };

    EXPECT_EQ(query().value, QVariant(false));
    EXPECT_TRUE(callAndWait(bridge, "autostart:disable", {}).ok);  // nothing to remove is fine

    for (int round = 0; round < 2; ++round) {  // enabling twice is fine
        const auto enabled = callAndWait(bridge, "autostart:enable", {});
        EXPECT_TRUE(enabled.ok) << enabled.value.toString().toStdString();
    }
    EXPECT_EQ(query().value, QVariant(true));
    const QString entryFile = autostartDir + "/Korvath.desktop";
    EXPECT_EQ(entry.entryPath(), entryFile);
    // Read as INI to check the keys of the "Desktop Entry" group; the raw bytes are then checked
    // for the exact Exec line and the localized Comment[tr] key.
    QSettings desktopEntry(entryFile, QSettings::IniFormat);
    desktopEntry.beginGroup("Desktop Entry");
    EXPECT_EQ(desktopEntry.value("Type").toString(), "Application");
    EXPECT_EQ(desktopEntry.value("Name").toString(), "Korvath");
    EXPECT_EQ(desktopEntry.value("Comment").toString(), "Start Korvath in the system tray after login");
    QFile raw(entryFile);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray content = raw.readAll();
    EXPECT_TRUE(content.contains("\nExec=\"/opt/Korvath Beta/korvath\" --hidden\n"));
    EXPECT_TRUE(content.contains("\nComment[tr]=Oturum açıldığında Korvath sistem tepsisinde başlatılır\n"));

    EXPECT_TRUE(callAndWait(bridge, "autostart:disable", {}).ok);
    EXPECT_FALSE(QFile::exists(entryFile));
    EXPECT_EQ(query().value, QVariant(false));
}

TEST(AutostartServiceTest, ReportsAFolderThatCannotBeCreated)
{
    QTemporaryDir dir;
    // A regular file named "file" takes the path, so the autostart directory under it cannot be
    // made. enable must then fail with a non-empty message and leave is_enabled false.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostart entry("/usr/bin/korvath", dir.filePath("file/autostart"));
    AutostartService service(entry);
    bridge::Bridge bridge([] { return true; });
    service.registerWith(bridge);
    const auto answer = callAndWait(bridge, "autostart:enable", {});
    EXPECT_FALSE(answer.ok);
    EXPECT_FALSE(answer.value.toString().isEmpty());
    EXPECT_EQ(callAndWait(bridge, "autostart:is_enabled", {}).value, QVariant(false));
}

TEST(AutostartServiceTest, FollowsXdgConfigHome)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    // The default directory is the autostart folder under XDG_CONFIG_HOME.
    EXPECT_EQ(XdgAutostart::defaultAutostartDirectory(), dir.path() + "/autostart");
}

}  // namespace

int main(int argc, char** argv)
{
    // Created before any test runs and kept until RUN_ALL_TESTS returns.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
