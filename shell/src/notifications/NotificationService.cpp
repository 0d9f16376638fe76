/*
 * Connects the page's notification commands to the desktop notifier. Registered action types live
 * in m_actionTypes, and shown notifications live in m_active, keyed by the server's id. notify
 * adds an entry to m_active once the server confirms it; the notifier's closed signal, cancel, and
 * actions that auto-cancel remove entries again. Action invocations are re-emitted as actionEvent
 * only for ids in m_active, and registerWith forwards that signal to the page.
 */
#include "notifications/NotificationService.h"

#include "bridge/Bridge.h"
#include "platform/Notifier.h"

#include <QJsonArray>
#include <QVariantList>

namespace korvath::notifications {

namespace {

using platform::NativeNotification;
using platform::Notifier;

constexpr auto kAppIcon = "korvath";

QString permissionState(const Notifier& notifier)
{
    // Permission simply follows availability: a session with a notification server reports
    // granted, one without reports denied.
    return notifier.isAvailable() ? QStringLiteral("granted") : QStringLiteral("denied");
}

}  // namespace

NotificationService::NotificationService(platform::Notifier& notifier, QObject* parent)
    : QObject(parent)
    , m_notifier(notifier)
{
    connect(&m_notifier, &Notifier::actionInvoked, this, &NotificationService::onActionInvoked);
    // Dropping closed ids keeps m_active limited to notifications still shown, which is all that
    // get_active and cancel can see.
    connect(&m_notifier, &Notifier::closed, this, [this](uint id) { m_active.remove(id); });
}

void NotificationService::onActionInvoked(uint id, const QString& actionKey)
{
    // Ids not in m_active are ignored: notifications of other applications, and ones this service
    // already removed.
    const auto shown = m_active.constFind(id);
    if (shown == m_active.cend())
        return;
    // The event carries the server id, the action key as the server sent it ("default" for a click
    // on the notification itself) and the extra object given at notify time.
    emit actionEvent({{QStringLiteral("id"), id},
                      {QStringLiteral("actionId"), actionKey},
                      {QStringLiteral("extra"), shown->extra.toVariantMap()}});
    // With autoCancel, the entry is removed before close is asked for, so a closed signal that
    // follows finds nothing left to remove.
    if (shown->autoCancel) {
        m_active.remove(id);
        m_notifier.close(id);
    }
}

void NotificationService::registerWith(bridge::Bridge& bridge)
{
    using bridge::Reply;
    // Desktop sessions with a notification server need no consent step: the user controls
    // notifications in the desktop's own settings.
    bridge.addCommand(
        QStringLiteral("notification:is_permission_granted"),
        [this](const QString&, const QJsonObject&, const Reply& reply) { reply.resolve(m_notifier.isAvailable()); });
    // Both commands give the same answer because there is no prompt to run: request_permission
    // only reports the current state.
    for (const auto* name : {"notification:request_permission", "notification:permission_state"}) {
        bridge.addCommand(QString::fromLatin1(name), [this](const QString&, const QJsonObject&, const Reply& reply) {
            reply.resolve(permissionState(m_notifier));
        });
    }

    bridge.addCommand(QStringLiteral("notification:register_action_types"),
                      [this](const QString&, const QJsonObject& args, const Reply& reply) {
                          QString error;
                          const auto types = readActionTypes(args, &error);
                          if (!types)
                              return reply.reject(error);
                          // Registering an id again replaces the earlier type; notifications
                          // already shown keep the action list they were shown with.
                          for (const auto& type : *types)
                              m_actionTypes.insert(type.id, type);
                          reply.resolve();
                      });

    bridge.addCommand(
        QStringLiteral("notification:notify"), [this](const QString&, const QJsonObject& args, const Reply& reply) {
            QString error;
            const auto request = readNotifyRequest(args, &error);
            if (!request)
                return reply.reject(error);
            NativeNotification notification{request->title,
                                            request->body,
                                            request->icon.isEmpty() ? QString::fromLatin1(kAppIcon) : request->icon,
                                            {}};
            // The action type is looked up before availability is checked, so an unknown type id
            // is reported even in a session without a notification server.
            if (!request->actionTypeId.isEmpty()) {
                const auto type = m_actionTypes.constFind(request->actionTypeId);
                if (type == m_actionTypes.cend())
                    return reply.reject(QStringLiteral("unknown action type: %1").arg(request->actionTypeId));
                notification.actions = freedesktopActions(*type);
            }
            if (!m_notifier.isAvailable())
                return reply.reject(QStringLiteral("notifications are not available in this session"));
            // Only title, body, extra and autoCancel are kept for get_active and action events;
            // the icon and actions are not stored.
            const Shown shown{request->title, request->body, request->extra, request->autoCancel};
            // The reply resolves only after the server has assigned an id; that id is the handle
            // the page later passes to cancel and receives in action events.
            m_notifier.show(notification, [this, reply, shown](bool ok, uint id, const QString& failure) {
                if (!ok)
                    return reply.reject(failure);
                m_active.insert(id, shown);
                reply.resolve(QVariantMap{{QStringLiteral("id"), id}});
            });
        });

    bridge.addCommand(
        QStringLiteral("notification:cancel"),
        [this](const QString& command, const QJsonObject& args, const Reply& reply) {
            const auto ids = args.value(QStringLiteral("ids"));
            if (!ids.isArray())
                return reply.reject(
                    QStringLiteral("invalid argument 'ids' for command '%1': expected a list of numbers").arg(command));
            for (const auto& value : ids.toArray()) {
                // Entries that are not numbers are skipped by the isDouble check. A number not in
                // m_active is ignored without error, so cancelling twice does nothing the second
                // time.
                const auto id = static_cast<uint>(value.toDouble(-1));
                // Only our own notifications: the server would close any application's.
                if (value.isDouble() && m_active.remove(id))
                    m_notifier.close(id);
            }
            // Resolves even when no id matched; bad entries inside the list are skipped rather
            // than reported.
            reply.resolve();
        });

    bridge.addCommand(QStringLiteral("notification:get_active"),
                      [this](const QString&, const QJsonObject&, const Reply& reply) {
                          QVariantList out;
                          // Lists only notifications this service showed that have not since been
                          // closed, cancelled or auto-cancelled.
                          for (auto it = m_active.cbegin(); it != m_active.cend(); ++it)
                              out << QVariantMap{{QStringLiteral("id"), it.key()},
                                                 {QStringLiteral("title"), it->title},
                                                 {QStringLiteral("body"), it->body},
                                                 {QStringLiteral("extra"), it->extra.toVariantMap()}};
                          reply.resolve(out);
                      });

    // Granted, but with no freedesktop counterpart built here.
    bridge::addUnavailableCommands(
        bridge,
        {QStringLiteral("notification:batch"), QStringLiteral("notification:get_pending"),
         QStringLiteral("notification:remove_active"), QStringLiteral("notification:register_listener"),
         QStringLiteral("notification:create_channel"), QStringLiteral("notification:delete_channel"),
         QStringLiteral("notification:list_channels")});

    // Each actionEvent emission reaches the page as the kActionEvent event.
    bridge.forwardEvent(this, &NotificationService::actionEvent, QString::fromLatin1(kActionEvent));
}

}  // namespace korvath::notifications
