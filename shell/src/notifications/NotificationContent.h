#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvath::notifications {

struct NotificationAction {
    QString id;
    QString title;
};

// A named set of actions, registered by the page and referred to by its id when notifying.
struct ActionType {
    QString id;
    QList<NotificationAction> actions;
};

// What `notification:notify` asks for, after the argument checks.
struct NotifyRequest {
    QString title;
    QString body;
    QString icon;          // empty: the application's icon
    QString actionTypeId;  // empty: no actions
    QJsonObject extra;     // handed back unchanged with each action
    bool autoCancel = false;
};

// Reads `notification:notify` arguments; on failure `error` names the argument.
std::optional<NotifyRequest> readNotifyRequest(const QJsonObject& args, QString* error);

// Reads `notification:register_action_types` arguments ({types: [{id, actions: [{id, title}]}]}).
std::optional<QList<ActionType>> readActionTypes(const QJsonObject& args, QString* error);

// The freedesktop action list for a type: its first action doubles as the click on the
// notification itself ("default"), then every action as its own button.
QStringList freedesktopActions(const ActionType& type);

// Body text for a server that reads markup: user text must never become markup.
QString escapeBodyMarkup(const QString& text);

}  // namespace korvath::notifications
