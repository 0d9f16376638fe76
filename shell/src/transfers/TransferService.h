#pragma once

#include "bridge/BridgeService.h"
#include "transfers/TransferSettings.h"

#include <QJsonObject>
#include <QObject>
#include <QThreadPool>
#include <QUrl>

namespace korvath::bridge {
class Reply;
}

namespace korvath::transfers {

class SaveLocationPicker;

// download_attachment_to_path and upload_presigned_post. Each call runs on its own and shares
// nothing with others; writing the file runs on a thread pool and the save dialog is awaited
// without blocking, so calls never wait for each other. A call keeps going when the page stops
// waiting for it.
class TransferService final : public QObject, public bridge::BridgeService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransferService)

public:
    TransferService(SaveLocationPicker& picker, TransferSettings settings, QObject* parent = nullptr);
    ~TransferService() override;

    void registerWith(bridge::Bridge& bridge) override;

private:
    void downloadAttachmentToPath(const QString& command, const QJsonObject& args, const bridge::Reply& reply);
    void uploadPresignedPost(const QString& command, const QJsonObject& args, const bridge::Reply& reply);
    void download(const QUrl& url, const QString& path, const bridge::Reply& reply);
    void writeDownloadedFile(const QString& path, const QByteArray& bytes, const bridge::Reply& reply);

    SaveLocationPicker& m_picker;
    TransferSettings m_settings;
    // Last member: destroyed first, waiting for running tasks while this object still exists
    // to receive their results.
    QThreadPool m_blockingPool;
};

}  // namespace korvath::transfers
