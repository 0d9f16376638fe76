/*
 * Implements three shell commands: opening a link in the browser, downloading a file to a path the
 * user picks, and posting a file to a presigned upload form. Each handler validates its arguments
 * with ArgumentReader and accepts only URLs that parseAbsoluteUrl parses and isWebScheme accepts.
 * It then hands the slow work to runBlocking, the save picker or an HTTP client, and answers
 * through its copied Reply when that work ends. HTTP clients are parented to this object and
 * released with deleteLater once their response finishes.
 */
#include "commands/ShellCommands.h"

#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "commands/BlockingTask.h"
#include "commands/FileNames.h"
#include "commands/LocalAwareHttpClient.h"
#include "commands/PresignedForm.h"
#include "commands/SaveLocationPicker.h"
#include "commands/WebUrl.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>

namespace korvath::commands {

Q_LOGGING_CATEGORY(lcCommands, "korvath.commands")

namespace {

using bridge::Reply;

// The texts the page receives; its callers mostly show their own.
namespace text {
constexpr char kInvalidLink[] = "Geçersiz bağlantı.";
constexpr char kLinkNotWeb[] = "Yalnızca http veya https bağlantıları açılabilir.";
constexpr char kLinkNotOpened[] = "Bağlantı açılamadı.";
constexpr char kInvalidFileLink[] = "Geçersiz dosya bağlantısı.";
constexpr char kFileLinkNotWeb[] = "Yalnızca http veya https dosyaları indirilebilir.";
constexpr char kSaveDialogFailed[] = "Kaydetme penceresi açılamadı.";
constexpr char kDownloadFailed[] = "Dosya indirilemedi.";
constexpr char kBodyUnreadable[] = "Dosya verisi okunamadı.";
constexpr char kWriteFailed[] = "Dosya diske yazılamadı.";
constexpr char kInvalidUploadLink[] = "Geçersiz yükleme bağlantısı.";
constexpr char kUploadLinkNotWeb[] = "Yalnızca http veya https yükleme bağlantıları desteklenir.";
constexpr char kStorageUnreachable[] = "Dosya depolama servisine güvenli bağlantı kurulamadı.";
constexpr char kTooLarge[] = "Dosya boyutu izin verilen sınırı aşıyor.";
constexpr char kStorageNotReady[] = "Dosya depolama alanı hazır değil.";
} // namespace text

QString tr8(const char* utf8)
{
    // The text constants hold UTF-8 source bytes with non-ASCII letters; decoding them as UTF-8
    // keeps those letters intact.
    return QString::fromUtf8(utf8);
}

bool isSuccess(int status)
{
    // Any 2xx counts, e.g. 204. Zero (no status), 3xx, 4xx and 5xx fail.
    return status >= 200 && status <= 299;
}

int httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Zero stands for "no HTTP status", e.g. when the connection failed before any response
    // arrived.
    return status.isValid() ? status.toInt() : 0;
}

// `fields`: an object whose values are all strings.
QList<QPair<QString, QString>> readFields(bridge::ArgumentReader& read, const QJsonObject& args)
{
    // A missing or non-object value is invalid. The loop stops at the first non-string value, and
    // the partial list is then discarded. An empty object is valid and yields an empty list.
    const QJsonValue value = args.value(QStringLiteral("fields"));
    QList<QPair<QString, QString>> out;
    bool valid = value.isObject();
    if (valid) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end() && valid; ++it) {
            valid = it.value().isString();
            out.append({it.key(), it.value().toString()});
        }
    }
    read.expect(QStringLiteral("fields"), valid, "an object of strings");
    return valid ? out : QList<QPair<QString, QString>>{};
}

// `fileBytes`: an array of integers 0-255, as the page sends a file's bytes.
QByteArray readFileBytes(bridge::ArgumentReader& read, const QJsonObject& args)
{
    // Each item must be a JSON number with a whole value from 0 to 255. For example, [72, 105]
    // gives two bytes, while 1.5, -1, 256 or "7" make the whole argument invalid. An empty array
    // gives empty bytes.
    const QJsonValue value = args.value(QStringLiteral("fileBytes"));
    QByteArray out;
    bool valid = value.isArray();
    if (valid) {
        const QJsonArray array = value.toArray();
        out.reserve(array.size());
        for (const QJsonValue& item : array) {
            const double number = item.toDouble(-1);
            // Comparing with the int cast rejects fractions; the range test runs first, so the
            // cast stays within int.
            valid = item.isDouble() && number >= 0 && number <= 255 && number == static_cast<int>(number);
            if (!valid)
                break;
            // Values from 128 to 255 become negative chars but keep the same byte.
            out.append(static_cast<char>(static_cast<int>(number)));
        }
    }
    read.expect(QStringLiteral("fileBytes"), valid, "an array of integers 0-255");
    return valid ? out : QByteArray();
}

} // namespace

ShellCommands::ShellCommands(SaveLocationPicker& picker, Options options, QObject* parent)
    : QObject(parent)
    , m_picker(picker)
    , m_options(std::move(options))
{
}

ShellCommands::~ShellCommands() = default;

void ShellCommands::registerWith(bridge::Bridge& bridge)
{
    // Wraps a member function into a CommandHandler that captures this, so the object must outlive
    // every call the bridge forwards to it. addCommand's results are not checked here.
    const auto bind = [this](auto method) {
        return [this, method](const QString& command, const QJsonObject& args, const Reply& reply) {
            (this->*method)(command, args, reply);
        };
    };
    bridge.addCommand(QStringLiteral("open_external_url"), bind(&ShellCommands::openExternalUrl));
    bridge.addCommand(QStringLiteral("download_attachment_to_path"), bind(&ShellCommands::downloadAttachmentToPath));
    bridge.addCommand(QStringLiteral("upload_presigned_post"), bind(&ShellCommands::uploadPresignedPost));
}

void ShellCommands::openExternalUrl(const QString& command, const QJsonObject& args, const Reply& reply)
{
    bridge::ArgumentReader read(command, args);
    const QString url = read.string(QStringLiteral("url"));
    if (!read.ok())
        return reply.reject(read.error());
    const auto parsed = parseAbsoluteUrl(url);
    if (!parsed)
        return reply.reject(tr8(text::kInvalidLink));
    if (!isWebScheme(*parsed))
        return reply.reject(tr8(text::kLinkNotWeb));

    // The launcher and the serialized URL are copied into the task, so it reads nothing from this
    // object. With no value, the callback rejects with kLinkNotOpened; a value holding a message
    // rejects with that message; a value holding nullopt resolves with null.
    runBlocking(
        m_blockingPool, this,
        [launcher = m_options.browserLauncher, target = serializeUrl(*parsed)] {
            return openUrlInDefaultBrowser(launcher, target);
        },
        [reply](std::optional<std::optional<QString>> outcome) {
            if (!outcome)
                return reply.reject(tr8(text::kLinkNotOpened));
            if (*outcome)
                return reply.reject(**outcome);
            reply.resolve();
        });
}

void ShellCommands::downloadAttachmentToPath(const QString& command, const QJsonObject& args, const Reply& reply)
{
    bridge::ArgumentReader read(command, args);
    const QString url = read.string(QStringLiteral("url"));
    const QString fileName = read.string(QStringLiteral("fileName"));
    // Both strings are read before the check, and the first missing one is the one reported.
    if (!read.ok())
        return reply.reject(read.error());
    const auto parsed = parseAbsoluteUrl(url);
    if (!parsed)
        return reply.reject(tr8(text::kInvalidFileLink));
    if (!isWebScheme(*parsed))
        return reply.reject(tr8(text::kFileLinkNotWeb));

    // The picker callback may run after this object is destroyed. The QPointer lets the Chosen
    // branch skip the download then, and Cancelled resolves with null rather than rejecting.
    const QPointer<ShellCommands> self(this);
    m_picker.pick(sanitizeFileName(fileName),
                  [self, target = *parsed, reply](SaveLocationPicker::Outcome outcome, const QString& path) {
                      switch (outcome) {
                      case SaveLocationPicker::Outcome::Failed:
                          return reply.reject(tr8(text::kSaveDialogFailed));
                      case SaveLocationPicker::Outcome::Cancelled:
                          return reply.resolve(bridge::jsonNull());
                      case SaveLocationPicker::Outcome::Chosen:
                          if (self)
                              self->download(target, path, reply);
                          return;
                      }
                  });
}

void ShellCommands::download(const QUrl& url, const QString& path, const Reply& reply)
{
    // build yields either a client or an error message; on an error nothing is sent.
    auto built = LocalAwareHttpClient::build(url, m_options.transfer);
    if (auto* error = std::get_if<QString>(&built))
        return reply.reject(*error);
    auto* client = std::get<LocalAwareHttpClient*>(built);
    // Parenting ties the client's lifetime to this object until the finished handler's deleteLater
    // runs.
    client->setParent(this);

    QNetworkReply* response = client->get(QNetworkRequest(url));
    const QPointer<ShellCommands> self(this);
    connect(response, &QNetworkReply::finished, this, [self, client, response, path, reply] {
        client->deleteLater();
        const int status = httpStatus(*response);
        // Errors are checked before the status. A 200 with a network error gives kBodyUnreadable,
        // while a 404 or no status at all (0) gives kDownloadFailed.
        if (response->error() != QNetworkReply::NoError) {
            qCWarning(lcCommands) << "download failed:" << response->errorString();
            // A good status followed by an error means the body broke off.
            return reply.reject(tr8(isSuccess(status) ? text::kBodyUnreadable : text::kDownloadFailed));
        }
        // A non-2xx status with no reported error, such as 304, still fails.
        if (!isSuccess(status))
            return reply.reject(tr8(text::kDownloadFailed));
        if (self)
            self->writeDownloadedFile(path, response->readAll(), reply);
    });
}

void ShellCommands::writeDownloadedFile(const QString& path, const QByteArray& bytes, const Reply& reply)
{
    runBlocking(
        m_blockingPool, this,
        [path, bytes] {
            // Written beside the target and renamed into place: a failed write leaves no half file
            // and an existing file stays whole until the new one is complete.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            // A short write discards the temporary file rather than committing a truncated one.
            if (file.write(bytes) != bytes.size()) {
                file.cancelWriting();
                return false;
            }
            return file.commit();
        },
        [path, reply](std::optional<bool> written) {
            if (!written || !*written)
                return reply.reject(tr8(text::kWriteFailed));
            // Resolves with the saved path, passed through encodeName and then targetPathToString.
            reply.resolve(targetPathToString(QFile::encodeName(path)));
        });
}

void ShellCommands::uploadPresignedPost(const QString& command, const QJsonObject& args, const Reply& reply)
{
    bridge::ArgumentReader read(command, args);
    const QString url = read.string(QStringLiteral("url"));
    PresignedForm form;
    // All four arguments share one reader, so the first bad one in the order url, fields,
    // fileName, fileBytes is reported.
    form.fields = readFields(read, args);
    form.fileName = read.string(QStringLiteral("fileName"));
    form.fileBytes = readFileBytes(read, args);
    if (!read.ok())
        return reply.reject(read.error());
    const auto parsed = parseAbsoluteUrl(url);
    if (!parsed)
        return reply.reject(tr8(text::kInvalidUploadLink));
    if (!isWebScheme(*parsed))
        return reply.reject(tr8(text::kUploadLinkNotWeb));

    // buildMultipartForm either produces a body or rejects the form with its own message.
    auto multipart = buildMultipartForm(form);
    if (auto* error = std::get_if<QString>(&multipart))
        return reply.reject(*error);
    auto* body = std::get<QHttpMultiPart*>(multipart);

    auto built = LocalAwareHttpClient::build(*parsed, m_options.transfer);
    if (auto* error = std::get_if<QString>(&built)) {
        // The body has no parent yet, so it must be freed here when no request will take it.
        delete body;
        return reply.reject(*error);
    }
    auto* client = std::get<LocalAwareHttpClient*>(built);
    client->setParent(this);

    QNetworkReply* response = client->post(QNetworkRequest(*parsed), body);
    // Parenting the body to the response keeps it alive for the whole request and frees it with
    // the response.
    body->setParent(response);
    connect(response, &QNetworkReply::finished, this, [client, response, reply] {
        client->deleteLater();
        const int status = httpStatus(*response);
        // The status alone picks the answer. 0 (no HTTP response) gives kStorageUnreachable, any
        // 2xx resolves, 413 and 404 get their own texts, and any other code, e.g. 403, rejects
        // with a message ending in "(403)".
        if (status == 0) {
            qCWarning(lcCommands) << "upload failed:" << response->errorString();
            return reply.reject(tr8(text::kStorageUnreachable));
        }
        if (isSuccess(status))
            return reply.resolve();
        if (status == 413)
            return reply.reject(tr8(text::kTooLarge));
        if (status == 404)
            return reply.reject(tr8(text::kStorageNotReady));
        reply.reject(QStringLiteral("Dosya yüklenemedi (%1).").arg(status));
    });
}

} // namespace korvath::commands
