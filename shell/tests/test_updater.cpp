/*
 * Unit tests for the updater's parts, each called directly: version parsing and ordering, release
 * manifest parsing and target lookup, publication time display text, minisign key and signature
 * checks, tar.gz unpacking kept inside its destination, and the privileged install step. Fixtures
 * that sign use a freshly generated MinisignKeyPair, so their SetUp asserts the minisign tool is
 * available before any test body runs. Archives are built by writeTarGz from ArchiveEntry lists,
 * so each test states exact paths, entry kinds and modes. main creates a QCoreApplication before
 * running the tests because the tool runs through QProcess.
 */
#include "UpdaterFixture.h"

#include "updater/ArchiveUnpacker.h"
#include "updater/Minisign.h"
#include "updater/ReleaseInstaller.h"
#include "updater/ReleaseManifest.h"
#include "updater/SemanticVersion.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace korvath::updater;
using namespace updater_test;

namespace {

// The pairs check that each field compares as a number, not as text, and that a pre-release sorts
// below its release. Within pre-releases, numeric identifiers compare as numbers (beta.2 <
// beta.11), a longer list wins when the shared prefix is equal, and a numeric identifier sorts
// below an alphanumeric one (alpha.1 < alpha.beta).
TEST(SemanticVersionTest, OrdersByPrecedence)
{
    // Each pair: lower, higher.
    const std::vector<std::pair<const char*, const char*>> ascending = {
        {"0.1.9", "0.1.10"},
        {"0.1.9", "0.2.0"},
        {"0.9.9", "1.0.0"},
        {"1.0.0-alpha", "1.0.0"},
        {"1.0.0-alpha", "1.0.0-alpha.1"},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
        {"1.0.0-beta.2", "1.0.0-beta.11"},
        {"1.0.0-rc.1", "1.0.0"},
        {"2.0.0", "10.0.0"},
    };
    // Both < and > are checked, so the two operators cannot disagree unnoticed.
    for (const auto& [low, high] : ascending) {
        const auto a = SemanticVersion::parse(QString::fromLatin1(low));
        const auto b = SemanticVersion::parse(QString::fromLatin1(high));
        // The ASSERT ends the test before an empty optional would be dereferenced.
        ASSERT_TRUE(a && b) << low << " " << high;
        EXPECT_LT(*a, *b) << low << " < " << high;
        EXPECT_GT(*b, *a) << high << " > " << low;
    }
    // Build metadata after '+' and a leading 'v' are both ignored, so these two texts must parse
    // to equal versions.
    EXPECT_EQ(*SemanticVersion::parse(QStringLiteral("1.2.3+build.7")),
              *SemanticVersion::parse(QStringLiteral("v1.2.3")));
}

TEST(SemanticVersionTest, RejectsWhatIsNotAVersion)
{
    // Refused: fewer or more than three fields, a leading zero in a numeric field or a numeric
    // pre-release identifier, an empty pre-release after the dash, letters, an embedded space, and
    // a major number too large to hold.
    for (const char* text :
         {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "a.b.c", "1.2.3 beta", "99999999999999999999.0.0"})
        EXPECT_FALSE(SemanticVersion::parse(QString::fromLatin1(text))) << text;
}

// Wraps extra JSON members in an object that already has a valid version, so each case varies only
// the fields it tests. fields must be one or more members with no leading comma.
QByteArray manifestJson(const QByteArray& fields)
{
    return "{\"version\":\"0.2.0\"," + fields + "}";
}

TEST(ReleaseManifestTest, ReadsTopLevelAndPerTargetForms)
{
    // Top-level form: one url and signature pair with no platforms object.
    const auto top = parseReleaseManifest(manifestJson(
        R"("notes":"Fixes","pub_date":"2025-01-15T09:05:00Z","url":"https://korvath.app/a.tar.gz","signature":"c2ln")"));
    ASSERT_TRUE(top.manifest) << qPrintable(top.error);
    EXPECT_EQ(top.manifest->versionText, QStringLiteral("0.2.0"));
    EXPECT_EQ(top.manifest->notes, QStringLiteral("Fixes"));
    // A top-level pair is not tied to any target, so artifactFor returns it for this build's keys.
    const auto any = top.manifest->artifactFor(buildTargetKeys());
    ASSERT_TRUE(any);
    EXPECT_EQ(any->url, QUrl(QStringLiteral("https://korvath.app/a.tar.gz")));
    EXPECT_EQ(any->signature, QStringLiteral("c2ln"));

    // Per-target form without notes or pub_date; both optional fields must come back empty rather
    // than failing the parse.
    const auto perTarget =
        parseReleaseManifest(manifestJson(R"("platforms":{"darwin-aarch64":{"url":"https://h/mac","signature":"m"},)"
                                          R"("linux-x86_64-tar.gz":{"url":"https://h/suffixed","signature":"s"}})"));
    ASSERT_TRUE(perTarget.manifest) << qPrintable(perTarget.error);
    EXPECT_FALSE(perTarget.manifest->notes);
    EXPECT_FALSE(perTarget.manifest->pubDate);
    // The suffixed key is accepted when the plain one is missing; the plain one wins otherwise.
    const QStringList keys{QStringLiteral("linux-x86_64"), QStringLiteral("linux-x86_64-tar.gz")};
    EXPECT_EQ(perTarget.manifest->artifactFor(keys)->url, QUrl(QStringLiteral("https://h/suffixed")));
    const auto both =
        parseReleaseManifest(manifestJson(R"("platforms":{"linux-x86_64":{"url":"https://h/plain","signature":"p"},)"
                                          R"("linux-x86_64-tar.gz":{"url":"https://h/suffixed","signature":"s"}})"));
    // With both keys present, the first key in the list wins.
    EXPECT_EQ(both.manifest->artifactFor(keys)->url, QUrl(QStringLiteral("https://h/plain")));
    // No entry for this target and no top-level pair: nothing to download.
    EXPECT_FALSE(perTarget.manifest->artifactFor({QStringLiteral("linux-riscv64")}));
}

// buildTargetKeys yields exactly two keys: the platform key and the same key with "-tar.gz"
// appended. The architecture part is pinned only on x86_64 builds.
TEST(ReleaseManifestTest, BuildTargetKeysNameThisPlatform)
{
    const QStringList keys = buildTargetKeys();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys[0].startsWith(QStringLiteral("linux-")));
#if defined(__x86_64__)
    EXPECT_EQ(keys[0], QStringLiteral("linux-x86_64"));
#endif
    EXPECT_EQ(keys[1], keys[0] + QStringLiteral("-tar.gz"));
}

TEST(ReleaseManifestTest, RefusesInvalidManifests)
{
    // Each body must fail with no manifest and a non-empty error. The cases are: not JSON, not an
    // object, no version, an unparsable version, pub_date values that are not RFC 3339 (wrong
    // layout, impossible day, hour 25, missing offset), no download pair, a url without a
    // signature, a file: URL, a platform entry without a signature, and platforms given as an
    // array.
    const std::vector<QByteArray> bodies = {
        "not json",
        "[]",
        R"({"url":"https://h/a","signature":"s"})",
        R"({"version":"next","url":"https://h/a","signature":"s"})",
        manifestJson(R"("pub_date":"15.01.2025","url":"https://h/a","signature":"s")"),
        manifestJson(R"("pub_date":"2025-02-30T10:00:00Z","url":"https://h/a","signature":"s")"),
        manifestJson(R"("pub_date":"2025-01-15T25:00:00Z","url":"https://h/a","signature":"s")"),
        manifestJson(R"("pub_date":"2025-01-15T10:00:00","url":"https://h/a","signature":"s")"),
        manifestJson(R"("notes":"x")"),
        manifestJson(R"("url":"https://h/a")"),
        manifestJson(R"("url":"file:///etc/passwd","signature":"s")"),
        manifestJson(R"("platforms":{"linux-x86_64":{"url":"https://h/a"}})"),
        manifestJson(R"("platforms":[])"),
    };
    for (const QByteArray& body : bodies) {
        const auto parsed = parseReleaseManifest(body);
        EXPECT_FALSE(parsed.manifest) << body.constData();
        EXPECT_FALSE(parsed.error.isEmpty()) << body.constData();
    }
}

TEST(ReleaseManifestTest, WritesPublicationTimesInDisplayForm)
{
    // Display form as the pairs show: the hour has no leading zero, fraction digits are kept
    // without trailing zeros but at least one stays (none gives ".0", ".250" gives ".25"), and the
    // offset is printed with seconds. The third case shows that a lower-case 't' separator is
    // accepted and nine fraction digits are kept.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2025-01-15T09:05:00Z", "2025-01-15 9:05:00.0 +00:00:00"},
        {"2025-01-15T19:05:07.250+03:00", "2025-01-15 19:05:07.25 +03:00:00"},
        {"2024-12-31t00:00:00.123456789-05:30", "2024-12-31 0:00:00.123456789 -05:30:00"},
    };
    for (const auto& [input, shown] : cases) {
        const auto time = PublicationTime::parse(QString::fromLatin1(input));
        ASSERT_TRUE(time) << input;
        EXPECT_EQ(time->toDisplayText(), QString::fromLatin1(shown)) << input;
    }
}

// The archive file and publicKey are rebuilt for each test from a new key pair, so no signature
// carries over between tests.
class MinisignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keys.ok) << "the minisign tool is needed (scripts/setup.sh installs it)";
        archivePath = dir.filePath(QStringLiteral("release.tar.gz"));
        // 200000 'k' bytes plus "end" gives a 200003-byte file, so both algorithms sign more than
        // a trivial input.
        ASSERT_TRUE(writeFile(archivePath, QByteArray(200000, 'k') + "end"));
        QString error;
        const auto key = MinisignPublicKey::parse(keys.publicKeyConfig(), &error);
        ASSERT_TRUE(key) << qPrintable(error);
        publicKey = *key;
    }

    // Base64-encodes the raw signature file, the form a manifest carries, and checks the data from
    // an in-memory buffer. Returns the parse error or verifyMinisign's text; an empty string means
    // the signature holds.
    QString verify(const QByteArray& signatureFile, const QByteArray& data, const MinisignPublicKey& key)
    {
        QString error;
        const auto signature = MinisignSignature::parseBase64(QString::fromLatin1(signatureFile.toBase64()), &error);
        if (!signature)
            return error;
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return verifyMinisign(key, *signature, buffer);
    }

    QTemporaryDir dir;
    MinisignKeyPair keys;
    QString archivePath;
    MinisignPublicKey publicKey;
};

TEST_F(MinisignTest, AcceptsSignaturesOfBothAlgorithms)
{
    const QByteArray data = readFile(archivePath);
    EXPECT_EQ(verify(keys.sign(archivePath), data, publicKey), QString());
    // The legacy flag asks the tool for its other algorithm; the same public key must accept both.
    EXPECT_EQ(verify(keys.sign(archivePath, /*legacy=*/true), data, publicKey), QString());
}

TEST_F(MinisignTest, ReadsTheKeyLineAndTheKeyId)
{
    QString error;
    // The .pub file holds a comment line followed by the bare base64 key line.
    const QList<QByteArray> lines = readFile(keys.pubPath()).split('\n');
    // parse also takes the key line alone, without the comment, and must yield the same key bytes.
    const auto bare = MinisignPublicKey::parse(QString::fromLatin1(lines[1]), &error);
    ASSERT_TRUE(bare) << qPrintable(error);
    EXPECT_EQ(bare->key, publicKey.key);
    // The comment line names the key id as minisign prints it.
    EXPECT_TRUE(lines[0].endsWith(keyIdText(publicKey.keyId).toLatin1())) << lines[0].constData();
}

TEST(MinisignKeyIdText, MatchesTheToolsPrintedForm)
{
    // Little-endian bytes, printed as one upper-case hex number without leading zeros.
    EXPECT_EQ(keyIdText({0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}), QStringLiteral("EFCDAB8967452301"));
    // Here 0x0a is the most significant byte, so the number reads 0A000000000000FF and drops its
    // leading zero, giving 15 digits.
    EXPECT_EQ(keyIdText({0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0a}), QStringLiteral("A000000000000FF"));
    // Only the lowest byte is set, so every higher zero byte disappears and just "10" remains.
    EXPECT_EQ(keyIdText({0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), QStringLiteral("10"));
}

TEST_F(MinisignTest, RefusesWrongKeyChangedDataAndForgedComment)
{
    const QByteArray data = readFile(archivePath);
    const QByteArray signature = keys.sign(archivePath);

    MinisignKeyPair otherKeys;
    QString error;
    const auto otherKey = MinisignPublicKey::parse(otherKeys.publicKeyConfig(), &error);
    ASSERT_TRUE(otherKey);
    // When the key ids differ, the error must name the key id before any signature math is done.
    EXPECT_TRUE(verify(signature, data, *otherKey).contains(QStringLiteral("key id"))) << "wrong key";

    // Same key id, other key material: the signature itself must fail.
    MinisignPublicKey impostor = *otherKey;
    impostor.keyId = publicKey.keyId;
    EXPECT_FALSE(verify(signature, data, impostor).isEmpty()) << "impostor key";

    QByteArray flipped = data;
    // Flipping the lowest bit of one byte in the middle must break both the default and the legacy
    // signatures.
    flipped[1000] = char(flipped[1000] ^ 0x01);
    EXPECT_EQ(verify(signature, flipped, publicKey), QStringLiteral("signature does not match the archive"));
    EXPECT_FALSE(verify(keys.sign(archivePath, true), flipped, publicKey).isEmpty()) << "legacy, flipped byte";

    QByteArray forged = signature;
    // The trusted comment has its own signature, so one added character must fail with that
    // dedicated error even though the data signature still holds.
    forged.replace("trusted comment: release", "trusted comment: release!");
    // Makes sure the replaced text was present, so the forged case really differs from the genuine
    // signature.
    ASSERT_NE(forged, signature);
    EXPECT_EQ(verify(forged, data, publicKey), QStringLiteral("trusted comment signature does not match"));
}

TEST_F(MinisignTest, RefusesMalformedSignatures)
{
    QString error;
    // Refused: text that is not base64, an empty string, and base64 of data that is not a
    // signature file.
    EXPECT_FALSE(MinisignSignature::parseBase64(QStringLiteral("not base64 !"), &error));
    EXPECT_FALSE(MinisignSignature::parseBase64(QString(), &error));
    EXPECT_FALSE(MinisignSignature::parseBase64(QString::fromLatin1(QByteArray("hello").toBase64()), &error));
    const QByteArray signature = keys.sign(archivePath);
    // Searching back from size - 2 skips the final newline, so left() cuts off the whole last line
    // and leaves a signature file missing its last part.
    QByteArray truncated = signature.left(signature.lastIndexOf('\n', signature.size() - 2));
    EXPECT_FALSE(MinisignSignature::parse(truncated, &error));
    // A public key string far too short to hold an id and key bytes.
    EXPECT_FALSE(MinisignPublicKey::parse(QStringLiteral("RWQ="), &error));
}

class UnpackTest : public ::testing::Test {
protected:
    // Packs entries into a.tar.gz in the temporary directory, creates "out", and returns
    // unpackTarGz's error text, empty on success.
    QString unpack(const std::vector<ArchiveEntry>& entries)
    {
        const QString archive = work.filePath(QStringLiteral("a.tar.gz"));
        EXPECT_TRUE(writeTarGz(archive, entries));
        QDir(work.path()).mkpath(QStringLiteral("out"));
        return unpackTarGz(archive, out());
    }
    QString out() const { return work.filePath(QStringLiteral("out")); }

    QTemporaryDir work;
};

TEST_F(UnpackTest, UnpacksFilesDirectoriesAndInnerLinks)
{
    using K = ArchiveEntry::Kind;
    // Covers a "./" prefix, a relative symlink, a hard link that names its target by archive path,
    // and a symlink that climbs and comes back down yet stays inside the tree. The executable
    // carries the setuid bit (04755).
    EXPECT_EQ(unpack({{QStringLiteral("app"), K::Directory, {}, 0755},
                      {QStringLiteral("app/korvath"), K::File, "#!/bin/sh\n", 04755},
                      {QStringLiteral("./app/lib/libx.so.1"), K::File, "lib"},
                      {QStringLiteral("app/lib/libx.so"), K::Symlink, "libx.so.1"},
                      {QStringLiteral("app/lib/copy"), K::Hardlink, "app/lib/libx.so.1"},
                      {QStringLiteral("app/up"), K::Symlink, "lib/../korvath"}}),
              QString());
    const QFileInfo executable(out() + QStringLiteral("/app/korvath"));
    EXPECT_TRUE(executable.isExecutable());
    // Reading through the symlink must reach the regular file's content.
    EXPECT_EQ(readFile(out() + QStringLiteral("/app/lib/libx.so")), QByteArray("lib"));
    EXPECT_EQ(readFile(out() + QStringLiteral("/app/lib/copy")), QByteArray("lib"));
    // Set-id bits never survive.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(executable.filePath()).constData(), &info), 0);
    // 07000 masks the setuid, setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07000, 0u);
}

TEST_F(UnpackTest, RefusesEntriesThatLeaveTheDestination)
{
    using K = ArchiveEntry::Kind;
    // Each case must be refused. In "chain of links", b's target "a/.." leaves the destination
    // only because a points to ".", so the check has to follow links that were created earlier in
    // the same archive.
    const std::vector<std::pair<const char*, std::vector<ArchiveEntry>>> cases = {
        {"parent path", {{QStringLiteral("app/../../evil"), K::File, "x"}}},
        {"leading parent", {{QStringLiteral("../evil"), K::File, "x"}}},
        {"absolute path", {{QStringLiteral("/tmp/korvath-evil"), K::File, "x"}}},
        {"absolute link", {{QStringLiteral("app/etc"), K::Symlink, "/etc"}}},
        {"climbing link", {{QStringLiteral("app/up"), K::Symlink, "../.."}}},
        {"chain of links", {{QStringLiteral("a"), K::Symlink, "."}, {QStringLiteral("b"), K::Symlink, "a/.."}}},
        {"hard link outside", {{QStringLiteral("app/passwd"), K::Hardlink, "../../etc/passwd"}}},
        {"absolute hard link", {{QStringLiteral("app/passwd"), K::Hardlink, "/etc/passwd"}}},
    };
    for (const auto& [name, entries] : cases) {
        // Clearing out before each case stops a link left by one case from changing the result of
        // the next.
        QDir(out()).removeRecursively();
        EXPECT_FALSE(unpack(entries).isEmpty()) << name;
    }
    // The escape must not have happened: nothing is written beside out or in /tmp.
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("evil"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/korvath-evil")));
}

TEST_F(UnpackTest, RefusesDamagedArchives)
{
    const QString archive = work.filePath(QStringLiteral("broken.tar.gz"));
    ASSERT_TRUE(writeFile(archive, "definitely not gzip"));
    QDir(work.path()).mkpath(QStringLiteral("out"));
    // Plain text under a .tar.gz name must give an error instead of an empty tree.
    EXPECT_FALSE(unpackTarGz(archive, out()).isEmpty());
}

// The administrator's side of an update, called directly (the tests do not run it as root).
class PrivilegedInstallTest : public ::testing::Test {
protected:
    // Builds an installed copy under opt with an old executable, VERSION 0.1.9 and the
    // app-directory marker file. The refusal cases show that install needs the marker both here
    // and in the release.
    void SetUp() override
    {
        ASSERT_TRUE(keys.ok) << "the minisign tool is needed (scripts/setup.sh installs it)";
        QString error;
        key = MinisignPublicKey::parse(keys.publicKeyConfig(), &error);
        ASSERT_TRUE(key) << qPrintable(error);
        installed = {work.filePath(QStringLiteral("opt/Korvath")), QStringLiteral("korvath")};
        ASSERT_TRUE(QDir().mkpath(installed.directory));
        ASSERT_TRUE(writeFile(installed.executablePath(), "old"));
        QFile::setPermissions(installed.executablePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(writeFile(installed.directory + QStringLiteral("/VERSION"), "0.1.9"));
        ASSERT_TRUE(writeFile(installed.directory + QLatin1Char('/') + QLatin1String(kAppDirectoryMarker), ""));
    }

    // A minimal valid release tree: directory, executable, VERSION 0.2.0 and the marker. Extra
    // entries are appended after these four.
    static std::vector<ArchiveEntry> release(std::vector<ArchiveEntry> extra = {})
    {
        using K = ArchiveEntry::Kind;
        std::vector<ArchiveEntry> entries = {
            {QStringLiteral("Korvath"), K::Directory, {}, 0755},
            {QStringLiteral("Korvath/korvath"), K::File, "new", 0755},
            {QStringLiteral("Korvath/VERSION"), K::File, "0.2.0"},
            {QStringLiteral("Korvath/") + QLatin1String(kAppDirectoryMarker), K::File, {}},
        };
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    }

    // Writes a signed archive of entries; returns the base64 text of its signature.
    QString signedArchive(const std::vector<ArchiveEntry>& entries)
    {
        EXPECT_TRUE(writeTarGz(archive(), entries));
        return QString::fromLatin1(keys.sign(archive()).toBase64());
    }
    QString archive() const { return work.filePath(QStringLiteral("release.tar.gz")); }
    // Runs the install step on the current archive with the given signature text; key was asserted
    // in SetUp. Returns the error text, empty on success.
    QString install(const QString& signature) { return installSignedRelease(archive(), signature, installed, *key); }
    QStringList besideInstalled() const
    {
        // Lists everything in opt, hidden entries included, so a staging or backup directory left
        // behind shows up.
        return QDir(work.filePath(QStringLiteral("opt")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    unsigned modeOf(const QString& relative) const
    {
        struct stat info {};
        const QByteArray path = QFile::encodeName(installed.directory + QLatin1Char('/') + relative);
        // lstat reads a link's own mode instead of its target's; 07777 keeps the permission and
        // special bits. 0xFFFF stands for a missing path, since no mode masked with 07777 can
        // equal it.
        return ::lstat(path.constData(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFu;
    }

    QTemporaryDir work;
    MinisignKeyPair keys;
    std::optional<MinisignPublicKey> key;
    InstallLocation installed;
};

TEST_F(PrivilegedInstallTest, InstallsTheSignedArchiveWithPlainModes)
{
    using K = ArchiveEntry::Kind;
    // Entries with special bits, a private mode, a world-writable mode and a sticky directory.
    const QString signature = signedArchive(release({
        {QStringLiteral("Korvath/setuid"), K::File, "x", 04755},
        {QStringLiteral("Korvath/setgid"), K::File, "x", 02711},
        {QStringLiteral("Korvath/private"), K::File, "x", 0600},
        {QStringLiteral("Korvath/writable"), K::File, "x", 0666},
        {QStringLiteral("Korvath/sticky"), K::Directory, {}, 01777},
    }));
    ASSERT_EQ(install(signature), QString());
    EXPECT_EQ(readFile(installed.directory + QStringLiteral("/VERSION")), QByteArray("0.2.0"));
    // Expected after install: special bits are gone, entries with any execute bit become 0755 and
    // the rest 0644. For example 02711 becomes 0755, and 0600 and 0666 both become 0644.
    const std::vector<std::pair<const char*, unsigned>> modes = {
        {".", 0755},       {"korvath", 0755},  {"setuid", 0755}, {"setgid", 0755},
        {"private", 0644}, {"writable", 0644}, {"sticky", 0755}, {"VERSION", 0644},
    };
    for (const auto& [name, mode] : modes)
        EXPECT_EQ(modeOf(QString::fromLatin1(name)), mode) << name;
    // Only the installed directory may remain in opt once the swap is done.
    EXPECT_EQ(besideInstalled(), QStringList{QStringLiteral("Korvath")});
}

TEST_F(PrivilegedInstallTest, RefusesWhatItCannotTrust)
{
    using K = ArchiveEntry::Kind;
    // afterSigning runs between signing and installing, to change files behind the signature's
    // back. reason is a substring the error must contain.
    struct Case {
        const char* name;
        std::vector<ArchiveEntry> entries;
        std::function<void()> afterSigning;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"archive replaced after the caller verified it", release(),
         [this] {
             // The archive is rewritten after signing, so the signature made for the first archive
             // no longer matches.
             writeTarGz(archive(), release({{QStringLiteral("Korvath/planted"), K::File, "x", 0755}}));
         },
         "signature"},
        {"a link in place of the archive", release(),
         [this] {
             // The genuine archive stays reachable through a symlink at the expected path; install
             // must still refuse to open it through the link.
             QFile::rename(archive(), archive() + QStringLiteral(".real"));
             QFile::link(archive() + QStringLiteral(".real"), archive());
         },
         "cannot open the archive"},
        {"fifo", release({{QStringLiteral("Korvath/pipe"), K::Fifo, {}, 0644}}), {}, "not a file, directory or link"},
        {"device",
         release({{QStringLiteral("Korvath/null"), K::CharDevice, {}, 0666}}),
         {},
         "not a file, directory or link"},
        {"link out of the tree",
         release({{QStringLiteral("Korvath/etc"), K::Symlink, "../../etc"}}),
         {},
         "points outside"},
        {"release without the marker", {release()[0], release()[1], release()[2]}, {}, "self-contained"},
        {"installed copy without the marker", release(),
         [this] { QFile::remove(installed.directory + QLatin1Char('/') + QLatin1String(kAppDirectoryMarker)); },
         "self-contained"},
    };
    // Each case is signed fresh, so a signature from one case is never reused in another.
    for (const Case& c : cases) {
        const QString signature = signedArchive(c.entries);
        if (c.afterSigning)
            c.afterSigning();
        const QString error = install(signature);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << qPrintable(error);
        // Every refusal must leave the old VERSION in place and nothing beside the installed
        // directory.
        EXPECT_EQ(readFile(installed.directory + QStringLiteral("/VERSION")), QByteArray("0.1.9")) << c.name;
        EXPECT_EQ(besideInstalled(), QStringList{QStringLiteral("Korvath")}) << c.name;
        // Resets for the next case: removes the archive, any renamed copy, and restores the marker
        // the last case deletes.
        QFile::remove(archive());
        QFile::remove(archive() + QStringLiteral(".real"));
        writeFile(installed.directory + QLatin1Char('/') + QLatin1String(kAppDirectoryMarker), "");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The minisign tool runs through QProcess, which wants an application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
