/*
 * Tests the checks on the private directory used for single-instance coordination, and the start
 * race between launches. The test executable doubles as the application. Started with --instance,
 * it runs one launch that prints whether it became the running instance or forwarded its
 * arguments. The running one then prints each link it receives. The race test starts several such
 * children at once in a fresh directory and parses their output. The other tests call the
 * directory check and the default-directory lookup in-process, with the environment variables
 * swapped.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvath;
using platform::privateDirectoryProblem;
using platform::SingleInstance;

namespace {

// Mode 0700.
constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST(PrivateDirectoryTest, AcceptsOnlyARealDirectoryOfTheOwnerClosedToOthers)
{
    QTemporaryDir root;
    const auto makeDir = [&](const QString& name, QFile::Permissions permissions) {
        const QString path = root.filePath(name);
        QDir().mkdir(path);
        QFile::setPermissions(path, permissions);
        return path;
    };
    struct Case {
        const char* what;
        std::function<QString()> make;  // returns the path to check
        // The expected owner is passed in, so a foreign directory is simulated by claiming another
        // uid instead of needing a second account.
        uint owner;
        const char* problem;  // part of the answer; nullptr when the directory is accepted
    };
    const uint me = ::getuid();
    // Owner-only modes 0700 and 0500 pass. Any group or other bit, a symbolic link even to a
    // private directory, a plain file and a missing path each fail with the quoted phrase
    // somewhere in the answer.
    const std::vector<Case> cases = {
        {"owner only", [&] { return makeDir("private", kOwnerOnly); }, me, nullptr},
        {"owner read and enter only", [&] { return makeDir("readonly", QFile::ReadOwner | QFile::ExeOwner); }, me,
         nullptr},
        {"someone else's", [&] { return makeDir("foreign", kOwnerOnly); }, me + 1, "belongs to another user"},
        {"group may read", [&] { return makeDir("group-read", kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup); }, me,
         "open to other users"},
        {"others may enter", [&] { return makeDir("other-enter", kOwnerOnly | QFile::ExeOther); }, me,
         "open to other users"},
        {"group may write", [&] { return makeDir("group-write", kOwnerOnly | QFile::WriteGroup); }, me,
         "open to other users"},
        {"everyone may write", [&] { return makeDir("open", kOwnerOnly | QFile::WriteOther | QFile::ReadOther); }, me,
         "open to other users"},
        {"link to a private directory",
         [&] {
             const QString link = root.filePath("link");
             QFile::link(makeDir("target", kOwnerOnly), link);
             return link;
         },
         me, "symbolic link"},
        {"a file",
         [&] {
             QFile file(root.filePath("file"));
             file.open(QIODevice::WriteOnly);
             file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
             return file.fileName();
         },
         me, "not a directory"},
        {"missing", [&] { return root.filePath("missing"); }, me, "not a directory"},
    };
    for (const auto& [what, make, owner, problem] : cases) {
        // make() runs here, so each path is created just before its own check.
        const auto answer = privateDirectoryProblem(make(), owner);
        if (!problem)
            EXPECT_EQ(answer, std::nullopt) << what << ": " << answer.value_or(QString()).toStdString();
        else
            EXPECT_TRUE(answer && answer->contains(QLatin1String(problem)))
                << what << ": " << answer.value_or(QStringLiteral("accepted")).toStdString();
    }
}

// Runs `body` with XDG_RUNTIME_DIR and TMPDIR as given (empty: unset), then restores both.
void withDirectories(const QByteArray& runtimeDir, const QByteArray& tmpDir, const std::function<void()>& body)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const auto set = [](const char* name, const QByteArray& value) {
        // An empty value means unset both when applying and when restoring. A variable that was
        // set but empty therefore comes back unset.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("XDG_RUNTIME_DIR", runtimeDir);
    set("TMPDIR", tmpDir);
    // An ASSERT inside body only returns from the lambda, so the restore below still runs.
    body();
    set("XDG_RUNTIME_DIR", savedRuntime);
    set("TMPDIR", savedTmp);
}

TEST(SingleInstanceDirectoryTest, WithoutARuntimeDirectoryMakesAPrivateOneAndRefusesATakenOne)
{
    QTemporaryDir tmp;
    // Without XDG_RUNTIME_DIR, the directory goes under TMPDIR with the user's uid in its name.
    const QString expected = tmp.filePath(QStringLiteral("com.vrenn.korvath.beta-%1").arg(::getuid()));
    withDirectories({}, QFile::encodeName(tmp.path()), [&] {
        const auto created = SingleInstance::defaultDirectory();
        EXPECT_EQ(created.path, expected);
        EXPECT_EQ(created.problem, QString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &info), 0);
        // Masking with 07777 drops the file-type bits, so only the permission bits are compared,
        // and they must be exactly 0700.
        EXPECT_EQ(info.st_mode & 07777, 0700u);

        // Left open by someone (or made by another user beforehand): refused, not repaired.
        QFile::setPermissions(expected, kOwnerOnly | QFile::WriteOther | QFile::ExeOther);
        // The lookup reports the loose directory and leaves its mode as it found it.
        EXPECT_TRUE(SingleInstance::defaultDirectory().problem.contains(QLatin1String("open to other users")));
    });
    // The runtime directory is checked too.
    QTemporaryDir runtime;
    // Group read and enter on the runtime directory itself is enough for it to be rejected. The
    // answer still carries that path alongside the problem.
    QFile::setPermissions(runtime.path(), kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup);
    withDirectories(QFile::encodeName(runtime.path()), QFile::encodeName(tmp.path()), [&] {
        const auto answer = SingleInstance::defaultDirectory();
        EXPECT_EQ(answer.path, runtime.path());
        EXPECT_TRUE(answer.problem.contains(QLatin1String("open to other users")));
    });
}

// The test executable started as one launch of the application (see main).
std::unique_ptr<QProcess> launch(const QString& directory, const QString& link, int expectedForwards)
{
    auto process = std::make_unique<QProcess>();
    // The child's stderr goes straight to the test's output, and only stdout is captured and
    // parsed.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Five arguments with --instance second are what main recognises as a launch.
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--instance"), directory, link, QString::number(expectedForwards)});
    return process;
}

TEST(SingleInstanceTest, OfLaunchesRacingExactlyOneRunsAndTheOthersHandItTheirLinks)
{
    constexpr int kLaunches = 4;
    // Three rounds, each in a fresh directory, give the race several chances to go wrong.
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> launches;
        for (int i = 0; i < kLaunches; ++i)
            launches.push_back(launch(dir.path(), QStringLiteral("korvath://invite/%1").arg(i), kLaunches - 1));
        QStringList running;
        QStringList received;
        int forwarded = 0;
        for (int i = 0; i < kLaunches; ++i) {
            auto& process = launches.at(i);
            // The 20000 ms wait exceeds the running child's 15 s limit, so a child that never gets
            // all its links still ends within it.
            ASSERT_TRUE(process->waitForFinished(20000)) << "launch " << i << " did not end";
            const QStringList lines =
                QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            ASSERT_FALSE(lines.isEmpty()) << "launch " << i;
            if (lines.first() == QLatin1String("running")) {
                running << QString::number(i);
                // Lines after the first read "got <link>", and section(' ', 1) keeps just the
                // link.
                for (const QString& line : lines.mid(1))
                    received << line.section(' ', 1);
            } else {
                EXPECT_EQ(lines.first(), QLatin1String("forwarded")) << "launch " << i;
                forwarded += lines.first() == QLatin1String("forwarded");
            }
        }
        ASSERT_EQ(running.size(), 1) << "round " << round << ": running " << running.join(',').toStdString();
        EXPECT_EQ(forwarded, kLaunches - 1);
        EXPECT_EQ(received.size(), kLaunches - 1) << received.join(' ').toStdString();
        // The running launch must not receive its own link, since it ran rather than forwarded it.
        EXPECT_FALSE(received.contains(QStringLiteral("korvath://invite/") + running.first()));
    }
}

TEST(SingleInstanceTest, TheLockOfAKilledInstanceDoesNotBlockTheNextStart)
{
    QTemporaryDir dir;
    auto first = launch(dir.path(), QStringLiteral("korvath://first"), 1);
    // Reading "running" first proves the child holds the instance before it is killed.
    ASSERT_TRUE(first->waitForReadyRead(10000));
    ASSERT_EQ(first->readLine().trimmed(), "running");
    // On Unix, kill sends SIGKILL, so the child gets no chance to release anything as it ends.
    first->kill();
    first->waitForFinished();

    SingleInstance next(dir.path());
    // A new instance in the same directory must report Running rather than forward to the dead
    // one.
    EXPECT_EQ(next.start({QStringLiteral("korvath")}, 500), SingleInstance::Start::Running);
}

// One launch: starts the single instance in `directory` with the arguments {"korvath", link}
// and prints "running", "forwarded" or "failed". The running one then prints "got <link>" for
// every forwarded launch until it has `expected` of them (or 15 s have passed).
int runLaunch(const QString& directory, const QString& link, int expected)
{
    SingleInstance instance(directory);
    const auto start = instance.start({QStringLiteral("korvath"), link});
    std::printf("%s\n",
                start == SingleInstance::Start::Running         ? "running"
                    : start == SingleInstance::Start::Forwarded ? "forwarded"
                                                                : "failed");
    // Flushing matters because stdout into a pipe is block-buffered. The parent reads the first
    // line while the child is still alive, and a killed child would lose any unflushed output.
    std::fflush(stdout);
    if (start != SingleInstance::Start::Running)
        return 0;
    int got = 0;
    // args[0] is the program name and args.value(1) is the forwarded link. The loop quits once the
    // expected number of links has arrived.
    QObject::connect(&instance, &SingleInstance::openRequested, [&got, expected](const QStringList& args) {
        std::printf("got %s\n", qPrintable(args.value(1)));
        std::fflush(stdout);
        if (++got == expected)
            QCoreApplication::quit();
    });
    // This gives an upper bound when fewer forwards arrive than expected.
    QTimer::singleShot(15000, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A child started by launch() never reaches gtest; it runs one launch and exits with that
    // launch's result.
    if (args.size() == 5 && args.at(1) == QLatin1String("--instance"))
        return runLaunch(args.at(2), args.at(3), args.at(4).toInt());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
