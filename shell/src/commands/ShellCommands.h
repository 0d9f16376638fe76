#pragma once

#include "commands/BrowserLauncher.h"
#include "commands/TransferSettings.h"

#include <QJsonObject>
#include <QObject>
#include <QThreadPool>
#include <QUrl>

namespace korvath::bridge { class Bridge; class Reply; }

namespace korvath::commands {

class SaveLocationPicker;

// The shell's commands that reach the desktop and the network: open_external_url,
// download_attachment_to_path and upload_presigned_post. Each call runs on its own and shares
// nothing with others; blocking steps (starting the browser, writing the file) run on a
// thread pool and the save dialog is awaited without blocking, so calls never wait for each
// other. A call keeps going when the page stops waiting for it.
class ShellCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShellCommands)

public:
    struct Options {
        QString browserLauncher = QString::fromLatin1(kDefaultBrowserLauncher);
        TransferSettings transfer;
    };

    ShellCommands(SaveLocationPicker& picker, Options options, QObject* parent = nullptr);
    ~ShellCommands() override;

    void registerWith(bridge::Bridge& bridge);

    void openExternalUrl(const QString& command, const QJsonObject& args, const bridge::Reply& reply);
    void downloadAttachmentToPath(const QString& command, const QJsonObject& args, const bridge::Reply& reply);
    void uploadPresignedPost(const QString& command, const QJsonObject& args, const bridge::Reply& reply);

private:
    void download(const QUrl& url, const QString& path, const bridge::Reply& reply);
    void writeDownloadedFile(const QString& path, const QByteArray& bytes, const bridge::Reply& reply);

    SaveLocationPicker& m_picker;
    Options m_options;
    // Last member: destroyed first, waiting for running tasks while this object still exists
    // to receive their results.
    QThreadPool m_blockingPool;
};

} // namespace korvath::commands
