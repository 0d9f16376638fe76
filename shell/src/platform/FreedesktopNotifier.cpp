/*
 * Talks to the desktop notification server over D-Bus, using only asynchronous calls. The first
 * show queues its notification and asks the server for its capabilities. When that answer arrives
 * the queue is drained through send, and later shows go straight to send because m_bodyMarkup then
 * holds a value. Server signals for clicks and closes are passed on unchanged as the Notifier
 * signals. Each pending call gets a watcher parented to this object, and the watcher deletes
 * itself once the call has finished.
 */
#include "platform/FreedesktopNotifier.h"

#include "config/Identity.h"
#include "notifications/NotificationContent.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

namespace korvath::platform {

Q_LOGGING_CATEGORY(lcNotify, "korvath.notifications")

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// No answer within this time counts as a failure; a hung server must not hang the page's call.
constexpr int kCallTimeoutMs = 10000;

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject* parent)
    : Notifier(parent)
    , m_bus(std::move(bus))
{
    // Without a connection no signal subscriptions are made, and isAvailable reports false.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

bool FreedesktopNotifier::isAvailable() const
{
    return m_bus.isConnected();
}

void FreedesktopNotifier::show(const NativeNotification& notification, ShowCallback done)
{
    if (m_bodyMarkup.has_value())
        return send(notification, done);
    m_waiting.append({notification, std::move(done)});
    askCapabilities();
}

void FreedesktopNotifier::askCapabilities()
{
    // Several shows made before the answer share one request: the first one sets the flag, and
    // later ones only queue.
    if (m_askingCapabilities)
        return;
    m_askingCapabilities = true;
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(methodCall(QStringLiteral("GetCapabilities")), kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // The flag is cleared before the callbacks run, so a failed callback that calls show again
        // can start a new request instead of waiting on a flag that stays set.
        m_askingCapabilities = false;
        const QDBusPendingReply<QStringList> reply = *call;
        if (reply.isError()) {
            // Nothing answers: fail the waiting notifications and ask again next time.
            const auto waiting = std::exchange(m_waiting, {});
            for (const auto& [notification, done] : waiting)
                done(false, 0, QStringLiteral("notification service unavailable: %1").arg(reply.error().message()));
            return;
        }
        // Markup support is decided once per object. From here on m_bodyMarkup stays set, so later
        // notifications skip the capability query.
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        // std::exchange empties the queue before sending, so anything queued from inside a
        // callback lands in a fresh list rather than in the one being walked.
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto& [notification, done] : waiting)
            send(notification, done);
    });
}

void FreedesktopNotifier::send(const NativeNotification& notification, const ShowCallback& done)
{
    auto message = methodCall(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), QStringLiteral("korvath")},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
    };
    // The arguments follow the Notify signature: application name, replaced id 0 for a new
    // notification, icon, summary, body, actions, hints, and an expiry of -1 that leaves the
    // timeout to the server.
    message << QString::fromLatin1(identity::kProductName) << uint(0) << notification.icon << notification.title
            << (m_bodyMarkup.value_or(false) ? notifications::escapeBodyMarkup(notification.body) : notification.body)
            << notification.actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    // The callback is copied into the lambda, so it outlives the caller's reference. On success it
    // receives the id the server assigned.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError())
            done(false, 0, QStringLiteral("the notification could not be shown: %1").arg(reply.error().message()));
        else
            done(true, reply.value(), {});
    });
}

void FreedesktopNotifier::close(uint id)
{
    auto message = methodCall(QStringLiteral("CloseNotification"));
    message << id;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [id](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // Failures are only logged at debug level, and the caller gets no answer either way.
        if (call->isError())
            qCDebug(lcNotify) << "closing notification" << id << "failed:" << call->error().message();
    });
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString& actionKey)
{
    emit actionInvoked(id, actionKey);
}

// The close reason is dropped, so listeners learn only which id went away.
void FreedesktopNotifier::onNotificationClosed(uint id, uint /*reason*/)
{
    emit closed(id);
}

}  // namespace korvath::platform
