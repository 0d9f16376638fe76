#pragma once

#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

namespace korvath::platform {

// org.freedesktop.Notifications on the session bus. Every call is asynchronous; the server's
// capabilities are asked once, before the first notification, to know whether the body is
// read as markup (then it is escaped).
class FreedesktopNotifier final : public Notifier {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreedesktopNotifier)

public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    bool isAvailable() const override;
    void show(const NativeNotification& notification, ShowCallback done) override;
    void close(uint id) override;

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void askCapabilities();
    void send(const NativeNotification& notification, const ShowCallback& done);

    QDBusConnection m_bus;
    std::optional<bool> m_bodyMarkup;  // unknown until the server answered
    bool m_askingCapabilities = false;
    QList<std::pair<NativeNotification, ShowCallback>> m_waiting;
};

}  // namespace korvath::platform
