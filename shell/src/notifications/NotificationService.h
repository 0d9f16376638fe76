#pragma once

#include "bridge/BridgeService.h"
#include "notifications/NotificationContent.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

namespace korvath::platform {
class Notifier;
}

namespace korvath::notifications {

inline constexpr char kActionEvent[] = "notification:action";

// The notification operations the page may call, over a platform notifier. It remembers the
// notifications it showed, so a click on one of them (and only on one of them: the signal is
// shared by every application) reaches the page with the `extra` it was shown with.
class NotificationService final : public QObject, public bridge::BridgeService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationService)

public:
    explicit NotificationService(platform::Notifier& notifier, QObject* parent = nullptr);

    void registerWith(bridge::Bridge& bridge) override;

    // Ids of the notifications shown and not yet closed.
    QList<uint> activeIds() const { return m_active.keys(); }

signals:
    // {id, actionId, extra}
    void actionEvent(const QVariantMap& payload);

private:
    struct Shown {
        QString title;
        QString body;
        QJsonObject extra;
        bool autoCancel = false;
    };

    void onActionInvoked(uint id, const QString& actionKey);

    platform::Notifier& m_notifier;
    QHash<QString, ActionType> m_actionTypes;
    QHash<uint, Shown> m_active;
};

}  // namespace korvath::notifications
