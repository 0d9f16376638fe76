/*
 * End-to-end tests of the updater service driven through the bridge. Commands are invoked by name
 * with an id, replies arrive through the replied signal and are stored per id, and progress
 * payloads arrive through eventEmitted. SetUp creates a fake installed copy whose executable is a
 * shell script that writes its version into the file given as its first argument, so a restart
 * shows which version started. Each test serves a manifest and a signed archive from a loopback
 * HTTP server and registers an UpdaterService whose environment points at them. Warnings are
 * captured by a Qt message handler installed in SetUp and restored in TearDown, so tests can check
 * the log lines.
 */
#include "UpdaterFixture.h"

#include "bridge/Bridge.h"
#include "platform/PkexecRunner.h"
#include "updater/ReleaseInstaller.h"
#include "updater/UpdaterService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace korvath;
using namespace korvath::updater;
using namespace updater_test;

namespace {

// User-facing reply texts; answers are compared against them exactly, so they must match the
// service's texts character for character.
const QString kCheckFailed = QStringLiteral("Güncelleme kontrolü yapılamadı.");
const QString kLookupFailed = QStringLiteral("Güncelleme bilgisi alınamadı.");
const QString kNoNewRelease = QStringLiteral("Şu anda yeni bir güncelleme bulunamadı.");
const QString kInstallFailed = QStringLiteral("Güncelleme indirilemedi veya kurulamadı.");
const QString kConfigUnreadable = QStringLiteral("Updater yapılandırması okunamadı.");

// Collects warnings, to check the log lines operators rely on.
QStringList g_warnings;
// Keeps only QtWarningMsg messages; other types are dropped, not passed on to the previous
// handler.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// done turns true when a reply for the id arrives. answers[id] default-constructs an entry with
// done false until then, which is what waitUntil polls.
struct Answer {
    bool done = false;
    bool ok = false;
    QVariant value;
};

class UpdaterFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keys.ok) << "the minisign tool is needed (scripts/setup.sh installs it)";
        installDir = root.filePath(QStringLiteral("opt/Korvath"));
        ASSERT_TRUE(QDir().mkpath(installDir));
        // The script writes "0.1.9" into the file named by its first argument, the same way the
        // release's script writes "0.2.0".
        ASSERT_TRUE(writeFile(installDir + QStringLiteral("/korvath"), "#!/bin/sh\necho \"0.1.9\" > \"$1\"\n"));
        QFile::setPermissions(installDir + QStringLiteral("/korvath"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(writeFile(installDir + QStringLiteral("/VERSION"), "0.1.9"));
        ASSERT_TRUE(writeFile(installDir + QLatin1Char('/') + QLatin1String(kAppDirectoryMarker), ""));
        // This path is passed as that argument when the installed app is relaunched.
        startedMarker = root.filePath(QStringLiteral("started"));

        connect(bridge.get());
        g_warnings.clear();
        // The previous handler is kept so TearDown can put it back.
        previousHandler = qInstallMessageHandler(collectWarnings);
    }

    void TearDown() override { qInstallMessageHandler(previousHandler); }

    void connect(bridge::Bridge* target)
    {
        // Replies are stored by id; the same id is not reused because lastId only grows.
        QObject::connect(target, &bridge::Bridge::replied, [this](int id, bool ok, const QVariant& value) {
            answers[id] = {true, ok, value};
        });
        QObject::connect(target, &bridge::Bridge::eventEmitted, [this](const QString& name, const QVariant& payload) {
            // Only progress events are collected; other event names are ignored.
            if (name == QLatin1String(kProgressEvent))
                events << payload.toMap();
        });
    }

    // Builds an environment with the loopback endpoint, the given public key text, current version
    // 0.1.9 and the fake install location. The restart hook launches the installed executable with
    // the marker path and records whether the launch worked. Each call replaces updaterService.
    void registerCommands(const QString& publicKey)
    {
        UpdaterEnvironment env;
        env.settings.endpoint = server.url(QStringLiteral("/latest.json"));
        env.settings.publicKey = publicKey;
        env.settings.currentVersion = QStringLiteral("0.1.9");
        env.location = {installDir, QStringLiteral("korvath")};
        env.restart = [this](const InstallLocation& location) {
            restarted = launchInstalledApp(location, {startedMarker});
        };
        env.privileged = std::make_shared<platform::PkexecRunner>();
        env.downloadCache = cacheDir();
        updaterService = std::make_unique<UpdaterService>(std::move(env));
        updaterService->registerWith(*bridge);
    }

    Answer invoke(const char* command, int waitMs = 10000)
    {
        // Sends the next id with empty arguments and waits up to waitMs. When time runs out the
        // returned answer has done false.
        const int id = ++lastId;
        bridge->invoke(id, QString::fromLatin1(command), QJsonObject());
        waitUntil([&] { return answers[id].done; }, waitMs);
        return answers[id];
    }

    // A release tree as the build would pack it, with enough incompressible data to arrive
    // in several chunks.
    std::vector<ArchiveEntry> releaseEntries() const
    {
        using K = ArchiveEntry::Kind;
        // 300 KiB of pseudo-random data from the fixed seed 7, so every build of the tree is
        // identical. fillRange writes size / 4 = 76800 32-bit words, and the random bytes keep the
        // compressed archive large enough to arrive in several chunks.
        QByteArray data(300 * 1024, Qt::Uninitialized);
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        return {{QStringLiteral("Korvath"), K::Directory, {}, 0755},
                {QStringLiteral("Korvath/korvath"), K::File, "#!/bin/sh\necho \"0.2.0\" > \"$1\"\n", 0755},
                {QStringLiteral("Korvath/VERSION"), K::File, "0.2.0"},
                {QStringLiteral("Korvath/") + QLatin1String(kAppDirectoryMarker), K::File, {}},
                {QStringLiteral("Korvath/data.bin"), K::File, data}};
    }

    // Serves a signed archive of entries and a manifest for it.
    void publish(const std::vector<ArchiveEntry>& entries, MinisignKeyPair& signer, bool withContentLength = true)
    {
        // Packs and signs the archive with signer. The bytes go to archiveBytes so tests can
        // compare lengths with them, and the archive is routed with or without a Content-Length
        // header.
        const QString archive = root.filePath(QStringLiteral("release.tar.gz"));
        ASSERT_TRUE(writeTarGz(archive, entries));
        const QByteArray signature = signer.sign(archive);
        ASSERT_FALSE(signature.isEmpty());
        archiveBytes = readFile(archive);
        server.route(QStringLiteral("/release.tar.gz"), {200, archiveBytes, withContentLength});
        const QJsonObject entry{{QStringLiteral("url"), server.url(QStringLiteral("/release.tar.gz"))},
                                {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}};
        // The manifest carries version 0.2.0, notes, pub_date and one platform entry under this
        // build's first target key.
        const QJsonObject manifest{{QStringLiteral("version"), QStringLiteral("0.2.0")},
                                   {QStringLiteral("notes"), QStringLiteral("New things")},
                                   {QStringLiteral("pub_date"), QStringLiteral("2025-01-15T09:05:00Z")},
                                   {QStringLiteral("platforms"), QJsonObject{{buildTargetKeys().first(), entry}}}};
        server.route(QStringLiteral("/latest.json"), {200, QJsonDocument(manifest).toJson()});
    }

    QString cacheDir() const { return root.filePath(QStringLiteral("cache")); }
    // Files kept in the download cache, hidden ones included.
    QStringList keptDownloads() const { return QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden); }
    // Counts the archive GET lines the server has recorded, to tell a fresh download from a reused
    // one.
    qsizetype archiveRequests() const { return server.requests.count(QStringLiteral("GET /release.tar.gz")); }

    QStringList installedFiles() const
    {
        QStringList files;
        // Name-sorted "name=content" pairs, so a before/after comparison catches any change to a
        // top-level file.
        for (const QFileInfo& info : QDir(installDir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            files << info.fileName() + QLatin1Char('=') + QString::fromLatin1(readFile(info.filePath()));
        return files;
    }

    bool sawWarning(const QString& prefix) const
    {
        return std::any_of(g_warnings.begin(), g_warnings.end(),
                           [&](const QString& w) { return w.startsWith(prefix); });
    }

    QTemporaryDir root;
    MinisignKeyPair keys;
    LoopbackHttpServer server;
    // The bridge is built with a callable that always returns true.
    std::unique_ptr<bridge::Bridge> bridge = std::make_unique<bridge::Bridge>([] { return true; });
    std::unique_ptr<UpdaterService> updaterService;
    QString installDir;
    QString startedMarker;
    QByteArray archiveBytes;
    QHash<int, Answer> answers;
    QList<QVariantMap> events;
    int lastId = 0;
    bool restarted = false;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(UpdaterFlowTest, NoReleaseAnswersNullAtOnce)
{
    registerCommands(keys.publicKeyConfig());
    // The same-version manifest names a url that is never fetched, because no newer release
    // exists.
    const QByteArray sameVersion = R"({"version":"0.1.9","url":"https://h/a","signature":"s"})";
    const QByteArray olderVersion = R"({"version":"0.1.8","platforms":{}})";
    for (const LoopbackHttpServer::Route& route :
         {LoopbackHttpServer::Route{204, {}}, {200, sameVersion}, {200, olderVersion}}) {
        server.route(QStringLiteral("/latest.json"), route);
        QElapsedTimer clock;
        clock.start();
        const Answer answer = invoke("check_for_app_update");
        ASSERT_TRUE(answer.done) << route.status;
        EXPECT_TRUE(answer.ok);
        EXPECT_TRUE(answer.value.isNull()) << route.body.constData();
        EXPECT_LT(clock.elapsed(), 2000);
        const Answer install = invoke("install_app_update");
        EXPECT_FALSE(install.ok);
        EXPECT_EQ(install.value.toString(), kNoNewRelease);
    }
    // No download starts in any of the three cases, so no progress event is sent.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(UpdaterFlowTest, CheckDescribesANewerRelease)
{
    publish(releaseEntries(), keys);
    registerCommands(keys.publicKeyConfig());
    const Answer answer = invoke("check_for_app_update");
    ASSERT_TRUE(answer.ok) << qPrintable(answer.value.toString());
    const QVariantMap info = answer.value.toMap();
    EXPECT_EQ(info.value(QStringLiteral("version")).toString(), QStringLiteral("0.2.0"));
    EXPECT_EQ(info.value(QStringLiteral("currentVersion")).toString(), QStringLiteral("0.1.9"));
    EXPECT_EQ(info.value(QStringLiteral("notes")).toString(), QStringLiteral("New things"));
    EXPECT_EQ(info.value(QStringLiteral("pubDate")).toString(), QStringLiteral("2025-01-15 9:05:00.0 +00:00:00"));
    // Exactly four fields, with pubDate in the display form PublicationTime produces.
    EXPECT_EQ(info.size(), 4);
    // A check downloads nothing.
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("GET /latest.json")});
}

TEST_F(UpdaterFlowTest, FailedChecksRejectWithTheirTexts)
{
    registerCommands(keys.publicKeyConfig());
    // A server error, a missing manifest, a manifest with no download pair, a bad pub_date and a
    // manifest with no entry for this target. Each must fail the check with kCheckFailed and the
    // install lookup with kLookupFailed.
    for (const LoopbackHttpServer::Route& route :
         {LoopbackHttpServer::Route{500, "oops"},
          {404, {}},
          {200, "{\"version\":\"0.2.0\"}"},
          {200, R"({"version":"0.2.0","pub_date":"yesterday","url":"https://h/a","signature":"s"})"},
          {200, R"({"version":"0.2.0","platforms":{"darwin-aarch64":{"url":"https://h/a","signature":"s"}}})"}}) {
        server.route(QStringLiteral("/latest.json"), route);
        const Answer check = invoke("check_for_app_update");
        EXPECT_FALSE(check.ok) << route.status << " " << route.body.constData();
        EXPECT_EQ(check.value.toString(), kCheckFailed);
        const Answer install = invoke("install_app_update");
        EXPECT_EQ(install.value.toString(), kLookupFailed);
    }
    // The warnings keep the underlying reason after a fixed prefix, so the log tells the cases
    // apart.
    EXPECT_TRUE(sawWarning(QStringLiteral("updater check failed: update server answered with status 500")));
    EXPECT_TRUE(sawWarning(QStringLiteral("updater install lookup failed: ")));
    EXPECT_TRUE(sawWarning(QStringLiteral("updater check failed: manifest pub_date is not an RFC 3339 time")));
}

TEST_F(UpdaterFlowTest, UnusableConfigurationIsRefused)
{
    // A public key that does not parse makes both commands reject with the configuration text
    // before any request is sent.
    registerCommands(QStringLiteral("not a key"));
    EXPECT_EQ(invoke("check_for_app_update").value.toString(), kConfigUnreadable);
    EXPECT_EQ(invoke("install_app_update").value.toString(), kConfigUnreadable);
    EXPECT_TRUE(sawWarning(QStringLiteral("updater configuration invalid: ")));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(UpdaterFlowTest, ServerThatNeverAnswersIsCutOffAfterTwelveSeconds)
{
    // With no route, the server keeps the request open without answering.
    registerCommands(keys.publicKeyConfig());  // no route: the server holds the request
    QElapsedTimer clock;
    clock.start();
    // The 20 s wait exceeds the expected cutoff, so the reply has time to arrive.
    const Answer answer = invoke("check_for_app_update", 20000);
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(answer.value.toString(), QStringLiteral("Güncelleme kontrolü zaman aşımına uğradı."));
    // The reply must come at about 12 s; the 11.9 s to 15 s window allows for timer and scheduling
    // slack.
    EXPECT_GE(clock.elapsed(), 11900);
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(sawWarning(QStringLiteral("updater check timed out: ")));
}

TEST_F(UpdaterFlowTest, InstallsSignedReleaseWithProgressAndStartsIt)
{
    publish(releaseEntries(), keys);
    registerCommands(keys.publicKeyConfig());
    // Invoked without invoke(), because on success no reply is expected: the test waits for the
    // new version to start instead.
    const int id = ++lastId;
    bridge->invoke(id, QStringLiteral("install_app_update"), QJsonObject());
    // The started script creates its marker before it writes the version into it.
    ASSERT_TRUE(waitUntil([&] { return !readFile(startedMarker).trimmed().isEmpty() || answers[id].done; }));
    // After a successful install the app has been restarted with no reply sent; a reply here means
    // the install failed, and its text is shown.
    EXPECT_FALSE(answers[id].done) << qPrintable(answers[id].value.toString());
    EXPECT_TRUE(restarted);
    EXPECT_EQ(readFile(startedMarker).trimmed(), QByteArray("0.2.0"));  // the new version started
    EXPECT_EQ(readFile(installDir + QStringLiteral("/VERSION")), QByteArray("0.2.0"));
    // Nothing is left beside the installed directory.
    EXPECT_EQ(
        QDir(root.filePath(QStringLiteral("opt"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Korvath")});

    // Events are started (0 bytes, null chunk), then progress, then finished (null
    // downloadedBytes). At least four events means at least two progress payloads.
    ASSERT_GE(events.size(), 4);
    const qint64 total = archiveBytes.size();
    EXPECT_EQ(events.first().value(QStringLiteral("kind")).toString(), QStringLiteral("started"));
    EXPECT_EQ(events.first().value(QStringLiteral("downloadedBytes")).toLongLong(), 0);
    EXPECT_TRUE(events.first().value(QStringLiteral("chunkLength")).isNull());
    EXPECT_EQ(events.last().value(QStringLiteral("kind")).toString(), QStringLiteral("finished"));
    EXPECT_TRUE(events.last().value(QStringLiteral("downloadedBytes")).isNull());
    // Each downloadedBytes must equal the running sum of chunkLength values, and the sum must
    // equal the archive size. Each progress payload has exactly five keys.
    qint64 sum = 0;
    const QList<QVariantMap> progress = events.mid(1, events.size() - 2);
    EXPECT_GT(progress.size(), 1) << "the archive arrives in several chunks";
    for (const QVariantMap& payload : progress) {
        EXPECT_EQ(payload.value(QStringLiteral("kind")).toString(), QStringLiteral("progress"));
        EXPECT_EQ(payload.value(QStringLiteral("version")).toString(), QStringLiteral("0.2.0"));
        EXPECT_EQ(payload.value(QStringLiteral("contentLength")).toLongLong(), total);
        sum += payload.value(QStringLiteral("chunkLength")).toLongLong();
        EXPECT_EQ(payload.value(QStringLiteral("downloadedBytes")).toLongLong(), sum);
        EXPECT_EQ(payload.size(), 5);
    }
    EXPECT_EQ(sum, total);
    // The archive request asks for bytes, and the check ran again first.
    EXPECT_EQ(server.requests,
              (QStringList{QStringLiteral("GET /latest.json"), QStringLiteral("GET /release.tar.gz")}));
    EXPECT_TRUE(server.requestHeads.last().contains("Accept: application/octet-stream"));
}

TEST_F(UpdaterFlowTest, DownloadWithoutLengthReportsUnknownTotal)
{
    // Without Content-Length the total is unknown.
    publish(releaseEntries(), keys, /*withContentLength=*/false);
    registerCommands(keys.publicKeyConfig());
    bridge->invoke(++lastId, QStringLiteral("install_app_update"), QJsonObject());
    ASSERT_TRUE(waitUntil([&] { return !readFile(startedMarker).trimmed().isEmpty(); }));
    // At least three events: started, one or more progress, finished.
    ASSERT_GE(events.size(), 3);
    for (const QVariantMap& payload : events)
        EXPECT_TRUE(payload.value(QStringLiteral("contentLength")).isNull());
}

TEST_F(UpdaterFlowTest, WrongSignatureEndsInErrorAndLeavesInstallationUntouched)
{
    MinisignKeyPair otherKeys;
    // The archive is signed with a key that is not the configured one.
    publish(releaseEntries(), otherKeys);
    registerCommands(keys.publicKeyConfig());
    const QStringList before = installedFiles();
    const Answer answer = invoke("install_app_update");
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(answer.value.toString(), kInstallFailed);
    ASSERT_FALSE(events.isEmpty());
    // The final error event has every numeric field null.
    EXPECT_EQ(events.last(),
              (QVariantMap{{QStringLiteral("kind"), QStringLiteral("error")},
                           {QStringLiteral("version"), QStringLiteral("0.2.0")},
                           {QStringLiteral("contentLength"), QVariant::fromValue(nullptr)},
                           {QStringLiteral("chunkLength"), QVariant::fromValue(nullptr)},
                           {QStringLiteral("downloadedBytes"), QVariant::fromValue(nullptr)}}));
    // finished comes before error: the archive is fully downloaded before its signature is
    // checked.
    EXPECT_EQ(events[events.size() - 2].value(QStringLiteral("kind")).toString(), QStringLiteral("finished"));
    EXPECT_EQ(installedFiles(), before);
    EXPECT_FALSE(restarted);
    // The warning shows the key id mismatch was caught, as in the unit tests.
    EXPECT_TRUE(sawWarning(QStringLiteral("updater download/install failed: signature key id")));
}

TEST_F(UpdaterFlowTest, PathTraversalArchiveIsRefused)
{
    std::vector<ArchiveEntry> entries = releaseEntries();
    // An entry that climbs two levels up from the app directory, out of the unpack destination.
    entries.push_back({QStringLiteral("Korvath/../../escaped"), ArchiveEntry::Kind::File, "x"});
    publish(entries, keys);
    registerCommands(keys.publicKeyConfig());
    const QStringList before = installedFiles();
    const Answer answer = invoke("install_app_update");
    EXPECT_EQ(answer.value.toString(), kInstallFailed);
    EXPECT_EQ(events.last().value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    EXPECT_EQ(installedFiles(), before);
    // The entry must not have been written anywhere, even outside the install directory.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("escaped"))));
    EXPECT_FALSE(restarted);
    EXPECT_TRUE(sawWarning(QStringLiteral("updater download/install failed: archive entry climbs out")));
}

TEST_F(UpdaterFlowTest, ReleaseWithoutTheExecutableIsRefused)
{
    std::vector<ArchiveEntry> entries = releaseEntries();
    // Index 1 is the executable in releaseEntries' order.
    entries.erase(entries.begin() + 1);  // Korvath/korvath
    publish(entries, keys);
    registerCommands(keys.publicKeyConfig());
    const QStringList before = installedFiles();
    EXPECT_EQ(invoke("install_app_update").value.toString(), kInstallFailed);
    EXPECT_EQ(installedFiles(), before);
}

TEST_F(UpdaterFlowTest, LocationThatCannotBeReplacedIsRefusedBeforeTheDownload)
{
    // Without the marker, the installed copy cannot be swapped out.
    QFile::remove(installDir + QLatin1Char('/') + QLatin1String(kAppDirectoryMarker));
    publish(releaseEntries(), keys);
    registerCommands(keys.publicKeyConfig());
    EXPECT_EQ(invoke("install_app_update").value.toString(), kInstallFailed);
    // The refusal comes before any archive request, so only the manifest was fetched.
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("GET /latest.json")});
    EXPECT_EQ(events.size(), 1);  // "error" only
    EXPECT_TRUE(
        sawWarning(QStringLiteral("updater download/install failed: the installed copy is not a self-contained")));
}

TEST_F(UpdaterFlowTest, VerifiedDownloadIsKeptUntilItIsInstalled)
{
    // A release that fails to install: the next attempt uses the kept download.
    std::vector<ArchiveEntry> broken = releaseEntries();
    broken.erase(broken.begin() + 1);  // Korvath/korvath
    publish(broken, keys);
    registerCommands(keys.publicKeyConfig());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        events.clear();
        EXPECT_EQ(invoke("install_app_update").value.toString(), kInstallFailed) << attempt;
        // The archive is requested only once across both attempts, and one file stays in the
        // cache.
        EXPECT_EQ(archiveRequests(), 1) << attempt;
        EXPECT_EQ(keptDownloads().size(), 1) << attempt;
    }
    // The kept copy skips straight to the end of the download.
    EXPECT_EQ(events.first().value(QStringLiteral("kind")).toString(), QStringLiteral("finished"));

    // A kept file that no longer matches its signature is dropped and downloaded again.
    ASSERT_TRUE(writeFile(QDir(cacheDir()).filePath(keptDownloads().constFirst()), "tampered"));
    EXPECT_EQ(invoke("install_app_update").value.toString(), kInstallFailed);
    // The mismatching copy forces a second archive request.
    EXPECT_EQ(archiveRequests(), 2);

    // A fixed release (a new signature) is downloaded afresh, installed, and nothing is kept.
    publish(releaseEntries(), keys);
    bridge->invoke(++lastId, QStringLiteral("install_app_update"), QJsonObject());
    ASSERT_TRUE(waitUntil([&] { return !readFile(startedMarker).trimmed().isEmpty(); }));
    // The new signature does not match the kept download, so a third request is made; after the
    // install the cache is empty.
    EXPECT_EQ(archiveRequests(), 3);
    EXPECT_EQ(readFile(installDir + QStringLiteral("/VERSION")), QByteArray("0.2.0"));
    EXPECT_TRUE(keptDownloads().isEmpty());
}

TEST(SwapIntoPlaceTest, ExchangesDirectoriesAndRemovesTheOldOne)
{
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("app"));
    const QString replacement = root.filePath(QStringLiteral("new"));
    ASSERT_TRUE(QDir().mkpath(installed) && QDir().mkpath(replacement));
    ASSERT_TRUE(writeFile(installed + QStringLiteral("/v"), "old"));
    ASSERT_TRUE(writeFile(replacement + QStringLiteral("/v"), "new"));
    // Empty text means success: the replacement now sits at the installed path and its old path is
    // gone.
    EXPECT_EQ(swapIntoPlace(replacement, installed), QString());
    EXPECT_EQ(readFile(installed + QStringLiteral("/v")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(replacement));

    // A failed move names itself and leaves the installed directory as it was.
    const QString error = swapIntoPlace(root.filePath(QStringLiteral("missing")), installed);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to move the new app into place"))) << qPrintable(error);
    EXPECT_EQ(readFile(installed + QStringLiteral("/v")), QByteArray("new"));
}

}  // namespace

int main(int argc, char** argv)
{
    // As in the unit tests, an application object is created before the tests run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
