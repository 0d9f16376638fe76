#pragma once

#include "bridge/BridgeService.h"

#include <QObject>
#include <QStringList>

namespace korvath::services {

// The arguments that are korvath: URLs (scheme compared without case), in their order.
QStringList deepLinkUrls(const QStringList& args);

// Keeps the URLs of the latest open request as "current" and announces each new request.
// It never shows or focuses the window: the web client decides what a link means.
class DeepLinkService final : public QObject, public bridge::BridgeService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepLinkService)

public:
    explicit DeepLinkService(QObject* parent = nullptr);

    // The URLs the process was started with become the initial current list.
    void setStartupArguments(const QStringList& args);

    // An open request forwarded by a later launch. Returns false when it carries no URL.
    bool handleOpenRequest(const QStringList& args);

    const QStringList& current() const { return m_current; }

    // deep_link:get_current -> string[] | null, and the deep_link:new_url event.
    void registerWith(bridge::Bridge& bridge) override;

signals:
    void newUrls(const QStringList& urls);

private:
    QStringList m_current;
};

}  // namespace korvath::services
