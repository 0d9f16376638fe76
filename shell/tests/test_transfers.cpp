/*
 * Exercises the transfer layer in two tiers. The pure helpers come first: file-name sanitizing,
 * path-to-string conversion, local-target detection, certificate relaxing, settings loading,
 * media-type checks and the presigned form's content type. Then the download_attachment_to_path
 * and upload_presigned_post commands run through a Bridge against a LocalHttpServer. The fixture
 * builds a TransferService around a FakeSavePicker, and each test sets the picker's outcome and
 * path before calling. Assertions cover both the answer and its side effects: the names the picker
 * was offered, the requests the server recorded and the files left on disk.
 */
#include "BridgeCall.h"
#include "LocalHttpServer.h"

#include "bridge/Bridge.h"
#include "links/WebUrl.h"
#include "transfers/FileNames.h"
#include "transfers/LocalAwareHttpClient.h"
#include "transfers/PresignedForm.h"
#include "transfers/SaveLocationPicker.h"
#include "transfers/TransferService.h"
#include "transfers/TransferSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korvath;
using namespace korvath::transfers;
using links::parseAbsoluteUrl;

namespace {

// ---- pure rules -------------------------------------------------------------------------

TEST(SanitizeFileNameTest, FollowsTheNamingRules)
{
    // Blank, whitespace-and-dot or dot-only names fall back to korvath-ek. Reserved device names
    // (CON, COM1-9, LPT1-9, any case) get a leading underscore only when they are the whole name
    // or the part before one extension, so COM0, LPT0, COM10 and CON.tar.gz stay as they are.
    // Leading dashes and dots are trimmed, and so are trailing dots and spaces, but a trailing
    // dash is kept. Each of the nine characters <>:"/\|?* becomes "_". The last case shows
    // trimming runs before the reserved-name check: after the leading characters go, con.txt
    // remains and is prefixed.
    const std::vector<std::pair<QString, QString>> cases = {
        {"report.pdf", "report.pdf"},
        {"  . .  ", "korvath-ek"},
        {"", "korvath-ek"},
        {"...", "korvath-ek"},
        {"con.txt", "_con.txt"},
        {"CON", "_CON"},
        {"Com1.log", "_Com1.log"},
        {"lpt9", "_lpt9"},
        {"COM0.txt", "COM0.txt"},
        {"LPT0", "LPT0"},
        {"COM10.txt", "COM10.txt"},
        {"CON.tar.gz", "CON.tar.gz"},
        {"--name--.txt", "name--.txt"},
        {"a:b?.pdf", "a_b_.pdf"},
        {"<>:\"/\\|?*", "_________"},
        {".profile", "profile"},
        {"name.  ", "name"},
        {"name-", "name-"},
        {QString::fromUtf8("\xC2\xA0 r\x01"
                           "ap\x7F"
                           "or\xC2\x85t.txt\x1F"),
         "raport.txt"},
        {QString::fromUtf8("r\xC3\xBC"
                           "ya \xF0\x9F\x8C\x99.png"),
         QString::fromUtf8("r\xC3\xBC"
                           "ya \xF0\x9F\x8C\x99.png")},
        {"\x01-.con.txt", "_con.txt"},
    };
    // Failures print the input so the failing case is identifiable.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(sanitizeFileName(input), expected) << input.toStdString();
}

// A valid multibyte sequence passes through unchanged, while the lone \xFF, which is not valid
// UTF-8, becomes U+FFFD instead of failing the conversion.
TEST(TargetPathToStringTest, ReplacesInvalidUtf8)
{
    EXPECT_EQ(targetPathToString("/home/ay\xC5\x9F"
                                 "e/a.txt"),
              QString::fromUtf8("/home/ay\xC5\x9F"
                                "e/a.txt"));
    EXPECT_EQ(targetPathToString("/tmp/\xFF"
                                 "a"),
              QStringLiteral("/tmp/\uFFFDa"));
}

TEST(LocalTargetTest, OnlyHttpsToThisMachine)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://localhost/", true},
        {"https://LOCALHOST:8443/a", true},
        {"https://127.0.0.1:1/", true},
        {"https://127.1/", true},
        {"https://[::1]:5000/", true},
        {"https://[0:0:0:0:0:0:0:1]/", true},
        {"https://host.docker.internal/", true},
        {"https://host.containers.internal:9000/", true},
        {"http://localhost/", false},
        {"http://127.0.0.1/", false},
        {"https://127.0.0.2/", false},
        {"https://localhost./", false},
        {"https://sub.localhost/", false},
        {"https://example.com/", false},
        {"https://docker.internal/", false},
    };
    for (const auto& [input, local] : cases) {
        const auto url = parseAbsoluteUrl(QString::fromLatin1(input));
        // ASSERT stops this case before the dereference on the next line if parsing failed.
        ASSERT_TRUE(url) << input;
        EXPECT_EQ(isLocalTarget(*url), local) << input;
    }
}

TEST(LocalAwareHttpClientTest, RelaxesCertificatesOnlyForLocalTargetsWhenAllowed)
{
    // build returns a variant, and std::get throws unless it holds the client, so every URL here
    // must build. The caller owns the returned raw pointer and deletes it after reading the flag.
    // The braced value carries the allow setting.
    const auto relaxed = [](const char* url, bool allow) {
        auto built = LocalAwareHttpClient::build(*parseAbsoluteUrl(QString::fromLatin1(url)), {allow});
        auto* client = std::get<LocalAwareHttpClient*>(built);
        const bool out = client->acceptsInvalidLocalCertificates();
        delete client;
        return out;
    };
    // Relaxed only when the target is local and the setting allows it; an http URL is never
    // relaxed, even to localhost.
    EXPECT_TRUE(relaxed("https://localhost:8443/", true));
    EXPECT_FALSE(relaxed("https://localhost:8443/", false));
    EXPECT_FALSE(relaxed("https://example.com/", true));
    EXPECT_FALSE(relaxed("http://localhost/", true));
}

TEST(TransferSettingsTest, ReadsTheSettingsFileAndDefaultsToOff)
{
    QTemporaryDir dir;
    // A settings file that does not exist yields the default, which keeps insecure local TLS off.
    EXPECT_FALSE(loadTransferSettings(dir.filePath("missing.ini")).allowInsecureLocalTls);
    QFile file(dir.filePath("settings.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A plain key=value line without a section header is enough to turn the setting on.
    file.write("allow_insecure_local_tls=true\n");
    file.close();
    EXPECT_TRUE(loadTransferSettings(file.fileName()).allowInsecureLocalTls);
}

TEST(MediaTypeTest, AcceptsMediaTypesOnly)
{
    // A valid value needs type/subtype and may carry parameters with a bare or quoted value.
    // Refused are empty parts, a space in the subtype, an embedded CRLF that would add a header, a
    // trailing semicolon, a parameter without a value, an unterminated quote and non-ASCII text.
    for (const char* valid : {"image/png", "application/octet-stream", "text/plain; charset=utf-8",
                              "text/plain;charset=\"utf-8\"", "application/vnd.api+json", "audio/x-wav"})
        EXPECT_TRUE(isValidMediaType(QString::fromLatin1(valid))) << valid;
    for (const char* invalid : {"", "image", "image/", "/png", "image/png\r\nX-Evil: 1", "image/p ng", "image/png;",
                                "text/plain; charset", "text/plain; charset=\"x", "\xC3\xA7/x"})
        EXPECT_FALSE(isValidMediaType(QString::fromUtf8(invalid))) << invalid;
}

TEST(PresignedFormTest, ContentTypeComesFromTheExactFieldNames)
{
    using Fields = QList<QPair<QString, QString>>;
    // Only the exact spellings Content-Type and content-type are read. With both present, the
    // Content-Type value c/d is returned, and other capitalisations such as CONTENT-TYPE give an
    // empty result.
    EXPECT_EQ(fileContentType(Fields{{"key", "k"}, {"Content-Type", "image/png"}}), QStringLiteral("image/png"));
    EXPECT_EQ(fileContentType(Fields{{"content-type", "image/gif"}}), QStringLiteral("image/gif"));
    EXPECT_EQ(fileContentType(Fields{{"content-type", "a/b"}, {"Content-Type", "c/d"}}), QStringLiteral("c/d"));
    EXPECT_FALSE(fileContentType(Fields{{"CONTENT-TYPE", "image/png"}, {"key", "k"}}));
}

// ---- the commands through the bridge ------------------------------------------------------

// Answers the save dialog as told, a moment later (as a real dialog would).
class FakeSavePicker final : public SaveLocationPicker {
public:
    // Records the proposed name, then answers through a zero-delay single-shot timer, so done runs
    // from the event loop after pick has returned, not inside it. The lambda captures this, so the
    // picker must outlive the queued call; the fixture owns it for the whole test.
    void pick(const QString& proposedName, Done done) override
    {
        proposed << proposedName;
        QTimer::singleShot(0, [this, done] { done(outcome, path); });
    }
    // Cancelled by default, so a test that never sets an outcome gets no download.
    Outcome outcome = Outcome::Cancelled;
    QString path;
    QStringList proposed;
};

class TransferServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        rebuild({});
    }

    void rebuild(TransferSettings settings)
    {
        // The old service is destroyed before the bridge it was registered with is replaced. The
        // same picker is passed each time, so its outcome and path survive a rebuild.
        service.reset();
        bridge = std::make_unique<bridge::Bridge>([] { return true; });
        service = std::make_unique<TransferService>(picker, settings);
        service->registerWith(*bridge);
    }

    BridgeAnswer call(const char* command, const QJsonObject& args)
    {
        return callAndWait(*bridge, QString::fromLatin1(command), args);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A missing file reads as "<missing>" rather than as empty bytes, so it never equals
        // expected content, not even an empty body.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Produces the text form that upload_presigned_post expects in fileBase64.
    static QString base64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

    QTemporaryDir dir;
    FakeSavePicker picker;
    std::unique_ptr<bridge::Bridge> bridge;
    std::unique_ptr<TransferService> service;
};

TEST_F(TransferServiceTest, RejectsMissingAndMistypedArguments)
{
    // Each case breaks one argument, and the answer names it in the form "invalid argument 'X' for
    // command 'Y': expected ...". Fields must be an object of strings, so a number value is
    // refused. A fileBytes array is ignored, and the missing fileBase64 is the one reported.
    // "aGk*" has a character outside base64, and "aGk" is 3 characters, not a multiple of 4, so
    // unpadded text is refused too.
    const std::vector<std::tuple<const char*, QJsonObject, const char*>> cases = {
        {"download_attachment_to_path",
         {{"url", "https://x/"}},
         "invalid argument 'fileName' for command 'download_attachment_to_path': expected a string"},
        {"upload_presigned_post",
         {{"url", "https://x/"}, {"fields", QJsonObject{{"a", 1}}}, {"fileName", "f"}, {"fileBase64", ""}},
         "invalid argument 'fields' for command 'upload_presigned_post': expected an object of strings"},
        // An earlier page's array of numbers is refused by name.
        {"upload_presigned_post",
         {{"url", "https://x/"}, {"fields", QJsonObject{}}, {"fileName", "f"}, {"fileBytes", QJsonArray{104, 105}}},
         "invalid argument 'fileBase64' for command 'upload_presigned_post': expected the file's bytes as base64 text"},
        {"upload_presigned_post",
         {{"url", "https://x/"}, {"fields", QJsonObject{}}, {"fileName", "f"}, {"fileBase64", "aGk*"}},
         "invalid argument 'fileBase64' for command 'upload_presigned_post': expected the file's bytes as base64 text"},
        {"upload_presigned_post",
         {{"url", "https://x/"}, {"fields", QJsonObject{}}, {"fileName", "f"}, {"fileBase64", "aGk"}},
         "invalid argument 'fileBase64' for command 'upload_presigned_post': expected the file's bytes as base64 text"},
        {"upload_presigned_post",
         {{"url", "https://x/"}, {"fields", QJsonObject{}}, {"fileBase64", ""}},
         "invalid argument 'fileName' for command 'upload_presigned_post': expected a string"},
    };
    for (const auto& [command, args, expected] : cases) {
        const auto answer = call(command, args);
        EXPECT_FALSE(answer.ok) << command;
        EXPECT_EQ(answer.value.toString(), QString::fromUtf8(expected)) << command;
    }
    // Arguments are validated before any save dialog is opened.
    EXPECT_TRUE(picker.proposed.isEmpty());
}

TEST_F(TransferServiceTest, DownloadChecksTheLinkBeforeAskingWhereToSave)
{
    // Only http and https schemes pass, and unparsable text gets its own message. Neither reaches
    // the picker.
    const std::vector<std::pair<const char*, const char*>> rejected = {
        {"ftp://example.com/a.txt", "Yalnızca http veya https dosyaları indirilebilir."},
        {"file:///etc/passwd", "Yalnızca http veya https dosyaları indirilebilir."},
        {"::::", "Geçersiz dosya bağlantısı."},
    };
    for (const auto& [url, text] : rejected) {
        const auto answer = call("download_attachment_to_path", {{"url", url}, {"fileName", "a.txt"}});
        EXPECT_EQ(answer.value.toString(), QString::fromUtf8(text)) << url;
    }
    EXPECT_TRUE(picker.proposed.isEmpty());
}

TEST_F(TransferServiceTest, CancelledSaveDialogResolvesNullWithoutARequest)
{
    LocalHttpServer server;
    picker.outcome = SaveLocationPicker::Outcome::Cancelled;
    const auto answer =
        call("download_attachment_to_path", {{"url", server.url("127.0.0.1", "/file")}, {"fileName", " con.txt "}});
    EXPECT_TRUE(answer.ok);
    // A null result may arrive as a null QVariant or as a variant holding nullptr; either counts.
    EXPECT_TRUE(answer.value.isNull() || answer.value.value<std::nullptr_t>() == nullptr);
    EXPECT_EQ(picker.proposed, QStringList{"_con.txt"});
    // No request reached the server, so the dialog comes before any download starts.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TransferServiceTest, FailedSaveDialogRejects)
{
    picker.outcome = SaveLocationPicker::Outcome::Failed;
    // The URL is never contacted, since the failure comes from the dialog itself.
    const auto answer = call("download_attachment_to_path", {{"url", "http://127.0.0.1:9/x"}, {"fileName", "x"}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value.toString(), QStringLiteral("Kaydetme penceresi açılamadı."));
}

TEST_F(TransferServiceTest, DownloadFollowsRedirectsAndReplacesTheChosenFile)
{
    LocalHttpServer server;
    // The 302 has an empty body and a Location header pointing at /file.
    server.route("/old",
                 [](const RecordedRequest&) { return LocalHttpServer::response(302, {}, "Location: /file\r\n"); });
    server.route("/file", [](const RecordedRequest&) { return LocalHttpServer::response(200, "file body"); });
    picker.outcome = SaveLocationPicker::Outcome::Chosen;
    picker.path = dir.filePath(QStringLiteral("kayıt.txt"));
    // The existing file is longer than "file body", so the exact-content check below proves it was
    // replaced rather than written over in place with old bytes left at its tail.
    QFile existing(picker.path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older and longer content");
    existing.close();

    const auto answer =
        call("download_attachment_to_path", {{"url", server.url("127.0.0.1", "/old")}, {"fileName", "a"}});
    EXPECT_TRUE(answer.ok) << answer.value.toString().toStdString();
    EXPECT_EQ(answer.value.toString(), picker.path);
    EXPECT_EQ(readFile(picker.path), QByteArray("file body"));
    // Two requests: the original /old and the followed /file.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().at(1).method, "GET");
    // The request that follows the redirect carries no cookie header.
    EXPECT_FALSE(server.requests().at(1).headers.contains("cookie"));
    // Exactly one file with this name remains in the folder, so no temporary copy is left beside
    // the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("kayıt")).size(), 1);  // no temp left
}

TEST_F(TransferServiceTest, DownloadFailuresLeaveNoFile)
{
    LocalHttpServer server;
    server.route("/gone", [](const RecordedRequest&) { return LocalHttpServer::response(404, "nope"); });
    server.route("/error", [](const RecordedRequest&) { return LocalHttpServer::response(500, "oops"); });
    // Announces more than it sends, then hangs up: the body cannot be read whole.
    server.route("/truncated", [](const RecordedRequest&) {
        // Raw bytes are returned instead of response(): the header promises 100 bytes but only the
        // 11 of "only a part" follow.
        return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly a part");
    });
    picker.outcome = SaveLocationPicker::Outcome::Chosen;
    picker.path = dir.filePath("out.bin");

    // A 404, a 500 and a closed port share one message, while the truncated body gets a separate
    // read-failure message.
    const std::vector<std::pair<QString, const char*>> cases = {
        {server.url("127.0.0.1", "/gone"), "Dosya indirilemedi."},
        {server.url("127.0.0.1", "/error"), "Dosya indirilemedi."},
        {server.url("127.0.0.1", "/truncated"), "Dosya verisi okunamadı."},
        {QStringLiteral("http://127.0.0.1:1/closed-port"), "Dosya indirilemedi."},
    };
    for (const auto& [url, text] : cases) {
        const auto answer = call("download_attachment_to_path", {{"url", url}, {"fileName", "out.bin"}});
        EXPECT_FALSE(answer.ok) << url.toStdString();
        EXPECT_EQ(answer.value.toString(), QString::fromUtf8(text)) << url.toStdString();
        // After every failure nothing exists at the chosen path, not even a partial file.
        EXPECT_FALSE(QFile::exists(picker.path)) << url.toStdString();
    }
}

TEST_F(TransferServiceTest, DownloadIntoAMissingFolderCannotBeWritten)
{
    LocalHttpServer server;
    server.route("/file", [](const RecordedRequest&) { return LocalHttpServer::response(200, "x"); });
    picker.outcome = SaveLocationPicker::Outcome::Chosen;
    // The parent folder does not exist, so the download ends with the disk-write message rather
    // than a network one.
    picker.path = dir.filePath("no-such-folder/out.bin");
    const auto answer =
        call("download_attachment_to_path", {{"url", server.url("127.0.0.1", "/file")}, {"fileName", "o"}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value.toString(), QStringLiteral("Dosya diske yazılamadı."));
}

TEST_F(TransferServiceTest, SelfSignedLocalTlsIsAcceptedOnlyWhenAllowed)
{
    QString error;
    // selfSignedTls fills error when it cannot make a certificate, and the ASSERT prints it.
    const auto tls = LocalHttpServer::selfSignedTls(&error);
    ASSERT_TRUE(tls) << error.toStdString();
    LocalHttpServer server(tls);
    server.route("/file", [](const RecordedRequest&) { return LocalHttpServer::response(200, "secret bytes"); });
    picker.outcome = SaveLocationPicker::Outcome::Chosen;
    picker.path = dir.filePath("tls.bin");

    // Both the IP form and the name form are local targets. The service is rebuilt with the
    // setting off, then on, for each host. With it off, the certificate is refused with the
    // generic download message and no file. With it on, the bytes arrive.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        rebuild({false});
        auto answer = call("download_attachment_to_path", {{"url", server.url(host, "/file")}, {"fileName", "t"}});
        EXPECT_FALSE(answer.ok) << host;
        EXPECT_EQ(answer.value.toString(), QStringLiteral("Dosya indirilemedi.")) << host;
        EXPECT_FALSE(QFile::exists(picker.path));

        rebuild({true});
        answer = call("download_attachment_to_path", {{"url", server.url(host, "/file")}, {"fileName", "t"}});
        EXPECT_TRUE(answer.ok) << host << ": " << answer.value.toString().toStdString();
        EXPECT_EQ(readFile(picker.path), QByteArray("secret bytes"));
        // Removing the file lets the next host's exists check start from nothing.
        QFile::remove(picker.path);
    }
}

TEST_F(TransferServiceTest, UploadSendsTheFieldsThenTheFile)
{
    LocalHttpServer server;
    server.route("/bucket", [](const RecordedRequest&) { return LocalHttpServer::response(204); });
    // The explicit length keeps the leading NUL byte, so the body must survive base64 and
    // multipart as binary data.
    const QByteArray bytes("\x00\x01\xFF\x89PNG", 6);
    struct Case {
        QJsonObject fields;
        const char* expectedType;  // of the file part; nullptr: none
    };
    // CONTENT-TYPE is still sent as an ordinary field, but it gives the file part no type.
    const std::vector<Case> cases = {
        {{{"key", "uploads/a.png"}, {"Content-Type", "image/png"}, {"policy", "p0"}}, "image/png"},
        {{{"key", "uploads/a.gif"}, {"content-type", "image/gif"}}, "image/gif"},
        {{{"key", "uploads/a.bin"}, {"CONTENT-TYPE", "image/png"}}, nullptr},
    };
    for (const auto& [fields, expectedType] : cases) {
        const auto answer = call("upload_presigned_post",
                                 {{"url", server.url("127.0.0.1", "/bucket")},
                                  {"fields", fields},
                                  {"fileName", QString::fromUtf8("ğ \"a\".png")},
                                  {"fileBase64", base64(bytes)}});
        EXPECT_TRUE(answer.ok) << answer.value.toString().toStdString();
        EXPECT_TRUE(answer.value.isNull() || answer.value.value<std::nullptr_t>() == nullptr);

        const RecordedRequest request = server.requests().constLast();
        EXPECT_EQ(request.method, "POST");
        const QByteArray contentType = request.headers.value("content-type");
        ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=")) << contentType.toStdString();
        // The multipart delimiter is "--" plus the boundary parameter, with any quotes removed.
        const QByteArray boundary = "--" + contentType.mid(contentType.indexOf('=') + 1).replace("\"", "");
        // Each section starts after a delimiter and its CRLF (+2) and ends before the CRLF that
        // precedes the next delimiter, hence the length's -4 (2 after plus 2 before). The closing
        // delimiter has no successor, so the loop yields one section fewer than the delimiters
        // found.
        const QList<QByteArray> sections = [&] {
            QList<QByteArray> out;
            qsizetype at = request.body.indexOf(boundary);
            while (at >= 0) {
                const qsizetype next = request.body.indexOf(boundary, at + boundary.size());
                if (next < 0)
                    break;
                out << request.body.mid(at + boundary.size() + 2, next - at - boundary.size() - 4);
                at = next;
            }
            return out;
        }();
        // There is one part per field plus the file part, which is taken to be last. Field parts
        // are matched to values by their name, not by position.
        ASSERT_EQ(sections.size(), fields.size() + 1);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QByteArray& section = sections.at(i);
            // The field name is the text between name=" and the next quote.
            const QByteArray name = section.mid(section.indexOf("name=\"") + 6).split('"').value(0);
            EXPECT_EQ(section.mid(section.indexOf("\r\n\r\n") + 4),
                      fields.value(QString::fromUtf8(name)).toString().toUtf8())
                << name.toStdString();
        }
        const QByteArray& file = sections.constLast();
        const QByteArray fileHeaders = file.left(file.indexOf("\r\n\r\n"));
        // Double quotes in the name are percent-encoded as %22, and the other characters are sent
        // as raw UTF-8 bytes.
        EXPECT_TRUE(fileHeaders.contains("name=\"file\"; filename=\"\xC4\x9F %22"
                                         "a%22.png\""))
            << fileHeaders.toStdString();
        EXPECT_EQ(file.mid(file.indexOf("\r\n\r\n") + 4), bytes);
        // Headers are compared in lower case, so the capitalisation the service writes does not
        // matter.
        if (expectedType)
            EXPECT_TRUE(fileHeaders.toLower().contains("content-type: " + QByteArray(expectedType)))
                << fileHeaders.toStdString();
        else
            EXPECT_FALSE(fileHeaders.toLower().contains("content-type")) << fileHeaders.toStdString();
    }
}

TEST_F(TransferServiceTest, UploadMapsStatusesAndFailures)
{
    LocalHttpServer server;
    // Each route captures its status by value, so /s413 always answers 413.
    for (const int status : {200, 413, 404, 500, 403})
        server.route("/s" + QByteArray::number(status),
                     [status](const RecordedRequest&) { return LocalHttpServer::response(status); });
    // Fields default to an empty object, and every upload sends the same two-byte file.
    const auto upload = [&](const QString& url, QJsonObject fields = {}) {
        return call("upload_presigned_post",
                    {{"url", url}, {"fields", fields}, {"fileName", "a.txt"}, {"fileBase64", base64("hi")}});
    };
    EXPECT_TRUE(upload(server.url("127.0.0.1", "/s200")).ok);
    // 413 and 404 have their own messages, while other failing statuses put the code in
    // parentheses. A closed port, an ftp scheme and unparsable text each map to a further message.
    const std::vector<std::pair<QString, const char*>> cases = {
        {server.url("127.0.0.1", "/s413"), "Dosya boyutu izin verilen sınırı aşıyor."},
        {server.url("127.0.0.1", "/s404"), "Dosya depolama alanı hazır değil."},
        {server.url("127.0.0.1", "/s500"), "Dosya yüklenemedi (500)."},
        {server.url("127.0.0.1", "/s403"), "Dosya yüklenemedi (403)."},
        {QStringLiteral("http://127.0.0.1:1/closed"), "Dosya depolama servisine güvenli bağlantı kurulamadı."},
        {QStringLiteral("ftp://127.0.0.1/x"), "Yalnızca http veya https yükleme bağlantıları desteklenir."},
        {QStringLiteral("no link"), "Geçersiz yükleme bağlantısı."},
    };
    for (const auto& [url, text] : cases) {
        const auto answer = upload(url);
        EXPECT_FALSE(answer.ok) << url.toStdString();
        EXPECT_EQ(answer.value.toString(), QString::fromUtf8(text)) << url.toStdString();
    }
    const qsizetype before = server.requests().size();
    // A Content-Type field that is not a media type is refused before sending: the server's
    // request count does not change.
    const auto badType = upload(server.url("127.0.0.1", "/s200"), {{"Content-Type", "not a type"}});
    EXPECT_EQ(badType.value.toString(), QStringLiteral("Dosya türü yükleme isteğine eklenemedi."));
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(TransferServiceTest, UploadRefusesFilesAboveTheLimitWithoutSendingThem)
{
    LocalHttpServer server;
    server.route("/bucket", [](const RecordedRequest&) { return LocalHttpServer::response(204); });
    // The second setting is the upload limit, 4 bytes, as the cases below show.
    rebuild({false, 4});
    const auto upload = [&](const QByteArray& bytes) {
        return call("upload_presigned_post",
                    {{"url", server.url("127.0.0.1", "/bucket")},
                     {"fields", QJsonObject{}},
                     {"fileName", "a.bin"},
                     {"fileBase64", base64(bytes)}});
    };
    // Exactly at the limit, 4 bytes are accepted.
    EXPECT_TRUE(upload("1234").ok);
    // Five bytes take as much text as four and are refused once decoded; eight by the text's length.
    for (const QByteArray& bytes : {QByteArray("12345"), QByteArray("12345678")}) {
        // Worked sizes: 4 and 5 bytes both encode to 8 base64 characters, and 8 bytes to 12.
        const auto answer = upload(bytes);
        EXPECT_FALSE(answer.ok) << bytes.size();
        EXPECT_EQ(answer.value.toString(), QStringLiteral("Dosya boyutu izin verilen sınırı aşıyor.")) << bytes.size();
    }
    // Only the first, accepted upload reached the server.
    EXPECT_EQ(server.requests().size(), 1);
}

}  // namespace

int main(int argc, char** argv)
{
    // The QCoreApplication exists before any test runs, so the timers and network objects the
    // tests create have an application to run under.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
