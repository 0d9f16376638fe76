#pragma once

#include "bridge/BridgeService.h"

#include <QJsonObject>
#include <QObject>
#include <QThreadPool>

namespace korvath::bridge {
class Reply;
}
namespace korvath::platform {
class BrowserLauncher;
}

namespace korvath::links {

// open_external_url: checks the link, then starts the default browser with it on a thread pool
// (starting a program may block), so calls never wait for each other.
class ExternalLinkService final : public QObject, public bridge::BridgeService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalLinkService)

public:
    explicit ExternalLinkService(platform::BrowserLauncher& launcher, QObject* parent = nullptr);
    ~ExternalLinkService() override;

    void registerWith(bridge::Bridge& bridge) override;

private:
    void openExternalUrl(const QString& command, const QJsonObject& args, const bridge::Reply& reply);

    platform::BrowserLauncher& m_launcher;
    // Last member: destroyed first, waiting for running tasks while this object still exists
    // to receive their results.
    QThreadPool m_blockingPool;
};

}  // namespace korvath::links
