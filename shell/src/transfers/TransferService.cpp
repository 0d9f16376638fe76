/*
 * Serves two page commands: saving a remote attachment to a place the user picks, and posting a
 * file to a storage service's pre-signed form. A download goes through the argument check, the
 * save dialog, an HTTP GET and then a file write on the service's thread pool, and it answers the
 * page at whichever step ends it. An upload checks and decodes its base64 file, builds the
 * multipart body and posts it. Each request gets its own HTTP client, parented to the service and
 * deleted once the reply finishes.
 */
#include "transfers/TransferService.h"

#include "app/BlockingTask.h"
#include "app/ShellTexts.h"
#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "links/WebUrl.h"
#include "transfers/FileNames.h"
#include "transfers/LocalAwareHttpClient.h"
#include "transfers/PresignedForm.h"
#include "transfers/SaveLocationPicker.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>

namespace korvath::transfers {

Q_LOGGING_CATEGORY(lcTransfers, "korvath.commands")

namespace {

using bridge::Reply;
using links::isWebScheme;
using links::parseAbsoluteUrl;

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

int httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The result is zero when no HTTP response arrived at all, as with a refused connection; the
    // upload path relies on this.
    return status.isValid() ? status.toInt() : 0;
}

// `fields`: an object whose values are all strings.
QList<QPair<QString, QString>> readFields(bridge::ArgumentReader& read, const QJsonObject& args)
{
    const QJsonValue value = args.value(QStringLiteral("fields"));
    QList<QPair<QString, QString>> out;
    // A non-object, or any non-string value, fails the whole argument: the reader records the
    // error and an empty list is returned.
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

constexpr char kBase64Expected[] = "the file's bytes as base64 text";

// The longest base64 text that carries at most bytes bytes.
qsizetype base64LengthFor(qint64 bytes)
{
    // Example: 26214400 bytes give (26214402 / 3) * 4 = 34952536 characters. The bound counts full
    // padded groups, so the decoded size is checked again afterwards.
    return static_cast<qsizetype>((bytes + 2) / 3 * 4);
}

}  // namespace

TransferService::TransferService(SaveLocationPicker& picker, TransferSettings settings, QObject* parent)
    : QObject(parent)
    , m_picker(picker)
    , m_settings(settings)
{
}

TransferService::~TransferService() = default;

void TransferService::registerWith(bridge::Bridge& bridge)
{
    // Adapts a member function pointer to the bridge's handler signature, bound to this service.
    const auto bind = [this](auto method) {
        return [this, method](const QString& command, const QJsonObject& args, const Reply& reply) {
            (this->*method)(command, args, reply);
        };
    };
    bridge.addCommand(QStringLiteral("download_attachment_to_path"), bind(&TransferService::downloadAttachmentToPath));
    bridge.addCommand(QStringLiteral("upload_presigned_post"), bind(&TransferService::uploadPresignedPost));
}

void TransferService::downloadAttachmentToPath(const QString& command, const QJsonObject& args, const Reply& reply)
{
    bridge::ArgumentReader read(command, args);
    const QString url = read.string(QStringLiteral("url"));
    const QString fileName = read.string(QStringLiteral("fileName"));
    if (!read.ok())
        return reply.reject(read.error());
    const auto parsed = parseAbsoluteUrl(url);
    if (!parsed)
        return reply.reject(shellText(ShellText::InvalidFileLink));
    if (!isWebScheme(*parsed))
        return reply.reject(shellText(ShellText::FileLinkNotWeb));

    // The dialog answers later; the guarded pointer keeps a download from starting once the
    // service is gone.
    const QPointer<TransferService> self(this);
    m_picker.pick(sanitizeFileName(fileName),
                  [self, target = *parsed, reply](SaveLocationPicker::Outcome outcome, const QString& path) {
                      switch (outcome) {
                      case SaveLocationPicker::Outcome::Failed:
                          return reply.reject(shellText(ShellText::SaveDialogFailed));
                      case SaveLocationPicker::Outcome::Cancelled:
                          // A cancelled dialog is not an error: the page gets null instead of a
                          // path.
                          return reply.resolve(bridge::jsonNull());
                      case SaveLocationPicker::Outcome::Chosen:
                          if (self)
                              self->download(target, path, reply);
                          return;
                      }
                  });
}

void TransferService::download(const QUrl& url, const QString& path, const Reply& reply)
{
    auto built = LocalAwareHttpClient::build(url, m_settings);
    if (auto* error = std::get_if<QString>(&built))
        return reply.reject(*error);
    auto* client = std::get<LocalAwareHttpClient*>(built);
    // The client is parented to the service so that a pending client is destroyed with it; the
    // finished handler releases it sooner.
    client->setParent(this);

    QNetworkReply* response = client->get(QNetworkRequest(url));
    const QPointer<TransferService> self(this);
    // With the service as context, the handler is dropped if the service is destroyed first.
    // deleteLater defers the deletion of the client and of its replies, so response stays readable
    // inside the handler.
    connect(response, &QNetworkReply::finished, this, [self, client, response, path, reply] {
        client->deleteLater();
        const int status = httpStatus(*response);
        if (response->error() != QNetworkReply::NoError) {
            qCWarning(lcTransfers) << "download failed:" << response->errorString();
            // A good status followed by an error means the body broke off.
            return reply.reject(shellText(isSuccess(status) ? ShellText::BodyUnreadable : ShellText::DownloadFailed));
        }
        // A status outside 2xx fails the download even without a network error, and nothing is
        // written then.
        if (!isSuccess(status))
            return reply.reject(shellText(ShellText::DownloadFailed));
        if (self)
            self->writeDownloadedFile(path, response->readAll(), reply);
    });
}

void TransferService::writeDownloadedFile(const QString& path, const QByteArray& bytes, const Reply& reply)
{
    runBlocking(
        m_blockingPool, this,
        [path, bytes] {
            // Written beside the target and renamed into place: a failed write leaves no half file
            // and an existing file stays whole until the new one is complete.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            if (file.write(bytes) != bytes.size()) {
                file.cancelWriting();
                return false;
            }
            return file.commit();
        },
        [path, reply](std::optional<bool> written) {
            if (!written || !*written)
                return reply.reject(shellText(ShellText::WriteFailed));
            // The page receives the path encoded for the file system and read back as UTF-8 text.
            reply.resolve(targetPathToString(QFile::encodeName(path)));
        });
}

void TransferService::uploadPresignedPost(const QString& command, const QJsonObject& args, const Reply& reply)
{
    bridge::ArgumentReader read(command, args);
    const QString url = read.string(QStringLiteral("url"));
    PresignedForm form;
    form.fields = readFields(read, args);
    form.fileName = read.string(QStringLiteral("fileName"));
    // The file's bytes as base64 text. An earlier page's `fileBytes` (an array of numbers, many
    // times the file's size in memory) is not taken: such a call fails naming this argument.
    const QJsonValue fileValue = args.value(QStringLiteral("fileBase64"));
    QString fileBase64 = read.expect(QStringLiteral("fileBase64"), fileValue.isString(), kBase64Expected)
        ? fileValue.toString()
        : QString();
    // All the arguments are read before this check, and any failure among them is reported here
    // with the reader's message.
    if (!read.ok())
        return reply.reject(read.error());
    const auto parsed = parseAbsoluteUrl(url);
    if (!parsed)
        return reply.reject(shellText(ShellText::InvalidUploadLink));
    if (!isWebScheme(*parsed))
        return reply.reject(shellText(ShellText::UploadLinkNotWeb));
    // Measured before decoding: a file the storage would refuse is not worth the memory.
    if (fileBase64.size() > base64LengthFor(m_settings.maxUploadBytes))
        return reply.reject(shellText(ShellText::FileTooLarge));
    // Any character outside the base64 alphabet aborts decoding and makes decoded false.
    auto decoded = QByteArray::fromBase64Encoding(fileBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Unpadded text is refused even when it decodes, because its length must be a multiple of
    // four: "QQ==" is taken and "QQ" is not.
    const bool padded = fileBase64.size() % 4 == 0;
    fileBase64 = QString();  // the text is no longer needed while the form is sent
    if (!decoded || !padded) {
        // Records the same argument error as a wrong type would, so the page sees one message for
        // any unusable fileBase64.
        read.expect(QStringLiteral("fileBase64"), false, kBase64Expected);
        return reply.reject(read.error());
    }
    // This check is needed beyond the length check. With a limit of 1 byte the text may be 4
    // characters long, and "AAAA" decodes to 3 bytes.
    if ((*decoded).size() > m_settings.maxUploadBytes)
        return reply.reject(shellText(ShellText::FileTooLarge));
    form.fileBytes = std::move(*decoded);

    auto multipart = buildMultipartForm(form);
    if (auto* error = std::get_if<QString>(&multipart))
        return reply.reject(*error);
    auto* body = std::get<QHttpMultiPart*>(multipart);

    auto built = LocalAwareHttpClient::build(*parsed, m_settings);
    if (auto* error = std::get_if<QString>(&built)) {
        // Until it is posted the body belongs to this function, so it is deleted here; once posted
        // it is parented to the response and goes with it.
        delete body;
        return reply.reject(*error);
    }
    auto* client = std::get<LocalAwareHttpClient*>(built);
    client->setParent(this);

    QNetworkReply* response = client->post(QNetworkRequest(*parsed), body);
    body->setParent(response);
    connect(response, &QNetworkReply::finished, this, [client, response, reply] {
        client->deleteLater();
        const int status = httpStatus(*response);
        // Status 0 means no HTTP response arrived, so the storage is reported unreachable; any
        // real status, even one with a network error, is judged by its number below.
        if (status == 0) {
            qCWarning(lcTransfers) << "upload failed:" << response->errorString();
            return reply.reject(shellText(ShellText::StorageUnreachable));
        }
        if (isSuccess(status))
            return reply.resolve();
        if (status == 413)
            return reply.reject(shellText(ShellText::FileTooLarge));
        if (status == 404)
            return reply.reject(shellText(ShellText::StorageNotReady));
        // Any other status is put into the message: 403, for example, fills the text's placeholder
        // with 403.
        reply.reject(shellText(ShellText::UploadFailedWithStatus).arg(status));
    });
}

}  // namespace korvath::transfers
