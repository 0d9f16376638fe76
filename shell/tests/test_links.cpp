/*
 * Checks URL parsing and normalisation, then drives the open_external_url bridge command end to
 * end. The fixture writes a small shell script into a temporary directory and hands it to the
 * browser launcher as the program to run. When the script is launched it leaves a record file that
 * shows exactly which arguments the service passed on. Each service is built over that launcher
 * and registered with one bridge. Tests call the command through the bridge, then inspect the
 * answer and whether the record appeared.
 */
#include "BridgeCall.h"

#include "bridge/Bridge.h"
#include "links/ExternalLinkService.h"
#include "links/WebUrl.h"
#include "platform/XdgOpenBrowserLauncher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvath;
using namespace korvath::links;

namespace {

TEST(WebUrlTest, ParsesAndNormalisesLikeABrowser)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"http://Example.COM", "http://example.com/"},
        {"HTTPS://example.com:443/a b?q=1#f", "https://example.com/a%20b?q=1#f"},
        {"http://example.com:8080", "http://example.com:8080/"},
        {"  http://x.com/\t\n  ", "http://x.com/"},
        {"http://ex\tample.com/p", "http://example.com/p"},
        {"http:example.com", "http://example.com/"},
        {"https:\\\\example.com\\a\\b?x=\\", "https://example.com/a/b?x=%5C"},
        {"http://b\xC3\xBC"
         "cher.de/T\xC3\xBCrkiye",
         "http://xn--bcher-kva.de/T%C3%BCrkiye"},
        {"http://127.1/", "http://127.0.0.1/"},
        {"https://[0:0::1]:8443/x", "https://[::1]:8443/x"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"https:///x", "https://x/"},
    };
    for (const auto& [input, expected] : cases) {
        const auto url = parseAbsoluteUrl(QString::fromUtf8(input));
        ASSERT_TRUE(url) << input;
        EXPECT_EQ(serializeUrl(*url), QString::fromUtf8(expected)) << input;
    }
    // Empty input, plain words, a relative path, a scheme with no host, a space inside the host,
    // an unclosed IPv6 bracket and a missing scheme must all fail to parse.
    for (const char* invalid :
         {"", "not a url", "/relative/path", "http://", "https://", "http://exa mple.com/", "http://[::1", "://x"})
        EXPECT_FALSE(parseAbsoluteUrl(QString::fromUtf8(invalid))) << invalid;
}

// ---- open_external_url through the bridge, with a script in place of xdg-open ---------------

class ExternalLinkServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        launcher = dir.filePath("launcher.sh");
        QFile script(launcher);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Records its arguments, one per line, then renames the file into place.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        script.close();
        // Owner execute permission lets the launcher run the script directly as its program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        useLauncher(launcher);
    }

    void useLauncher(const QString& program)
    {
        // The service holds a reference to the launcher, so it is destroyed before that launcher
        // is replaced. The member order below, browser before service, gives the same destruction
        // order at fixture teardown.
        service.reset();
        browser = std::make_unique<platform::XdgOpenBrowserLauncher>(program);
        service = std::make_unique<ExternalLinkService>(*browser);
        service->registerWith(bridge);
    }

    BridgeAnswer openUrl(const QJsonObject& args) { return callAndWait(bridge, "open_external_url", args); }

    // This is the name the script's rename produces, and its existence is the only sign that a
    // launch happened.
    QString launchRecord() const { return launcher + ".args"; }

    QTemporaryDir dir;
    QString launcher;
    bridge::Bridge bridge{[] { return true; }};
    std::unique_ptr<platform::XdgOpenBrowserLauncher> browser;
    std::unique_ptr<ExternalLinkService> service;
};

TEST_F(ExternalLinkServiceTest, RejectsMissingAndMistypedArguments)
{
    for (const QJsonObject& args : {QJsonObject{}, QJsonObject{{"url", 5}}}) {
        const auto answer = openUrl(args);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.value.toString(),
                  QStringLiteral("invalid argument 'url' for command 'open_external_url': expected a string"));
    }
    // No record file means validation stopped the call before the launcher ran.
    EXPECT_FALSE(QFile::exists(launchRecord()));
}

TEST_F(ExternalLinkServiceTest, OpenExternalUrlChecksTheLinkThenStartsTheLauncher)
{
    // Parseable links with a scheme other than http or https get one message and unparseable ones
    // get another. Neither kind reaches the launcher.
    const std::vector<std::pair<const char*, const char*>> rejected = {
        {"mailto:someone@example.com", "Yalnızca http veya https bağlantıları açılabilir."},
        {"file:///etc/passwd", "Yalnızca http veya https bağlantıları açılabilir."},
        {"javascript:alert(1)", "Yalnızca http veya https bağlantıları açılabilir."},
        {"not a link", "Geçersiz bağlantı."},
        {"http://", "Geçersiz bağlantı."},
    };
    for (const auto& [url, text] : rejected) {
        const auto answer = openUrl({{"url", url}});
        EXPECT_FALSE(answer.ok) << url;
        EXPECT_EQ(answer.value.toString(), QString::fromUtf8(text)) << url;
    }
    EXPECT_FALSE(QFile::exists(launchRecord()));

    const auto answer = openUrl({{"url", " HTTPS://Example.com:443?q=a b "}});
    EXPECT_TRUE(answer.ok) << answer.value.toString().toStdString();
    EXPECT_TRUE(answer.value.isNull() || answer.value.value<std::nullptr_t>() == nullptr);
    // The script writes to a temporary name and then renames it, so the record appears only once
    // it is complete and is never read half-written.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(launchRecord()); }));
    QFile record(launchRecord());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), QByteArray("1\nhttps://example.com/?q=a%20b\n"));
}

TEST_F(ExternalLinkServiceTest, OpenExternalUrlReportsALauncherThatCannotStart)
{
    // A program path that does not exist makes the launch fail. That failure must come back as a
    // failed answer carrying the user-facing text.
    useLauncher(dir.filePath("no-such-launcher"));
    const auto answer = openUrl({{"url", "https://example.com"}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value.toString(), QStringLiteral("Varsayılan tarayıcı başlatılamadı."));
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object is created before any test runs, because Qt classes used by the tests
    // expect one to exist.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
