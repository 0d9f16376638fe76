/*
 * Turns the page's notification arguments into checked structures. readNotifyRequest and
 * readActionTypes run every check through one ArgumentReader and return nothing, with the reader's
 * error, when any check failed. freedesktopActions flattens a registered type into the key/label
 * pairs notification servers take. escapeBodyMarkup keeps body text literal for servers that read
 * markup.
 */
#include "notifications/NotificationContent.h"

#include "bridge/ArgumentReader.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace korvath::notifications {

namespace {

constexpr auto kNotify = "notification:notify";
constexpr auto kRegister = "notification:register_action_types";
// Long enough for any real title or body; a runaway page must not flood the notification server.
constexpr int kMaxTextLength = 4000;
constexpr int kMaxActions = 8;

bool isIconName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,128}$"));
    return pattern.match(name).hasMatch();
}

bool isId(const QString& id)
{
    // "default" is reserved because freedesktopActions uses it for the click on the notification
    // itself; a type or action with that id is refused.
    return !id.isEmpty() && id.size() <= 128 && id != QLatin1String("default");
}

}  // namespace

std::optional<NotifyRequest> readNotifyRequest(const QJsonObject& args, QString* error)
{
    bridge::ArgumentReader reader(QString::fromLatin1(kNotify), args);
    NotifyRequest request;
    request.title = reader.string(QStringLiteral("title"));
    // The length counts UTF-16 code units, so a title of 4000 units passes and one of 4001 fails.
    reader.expect(QStringLiteral("title"), request.title.size() <= kMaxTextLength,
                  "a string of at most 4000 characters");
    request.body = reader.optionalString(QStringLiteral("body"));
    reader.expect(QStringLiteral("body"), request.body.size() <= kMaxTextLength, "a string of at most 4000 characters");
    request.icon = reader.optionalString(QStringLiteral("icon"));
    // An empty icon passes this check; the service then uses the application's icon instead.
    reader.expect(QStringLiteral("icon"), request.icon.isEmpty() || isIconName(request.icon), "an icon name");
    request.actionTypeId = reader.optionalString(QStringLiteral("actionTypeId"));
    const auto extra = args.value(QStringLiteral("extra"));
    // An absent or null extra leaves the empty object. Any other value that is not an object fails
    // the check.
    if (!extra.isUndefined() && !extra.isNull()
        && reader.expect(QStringLiteral("extra"), extra.isObject(), "an object or null"))
        request.extra = extra.toObject();
    const auto autoCancel = args.value(QStringLiteral("autoCancel"));
    // autoCancel is read only when present and not null, so leaving it out keeps false.
    if (!autoCancel.isUndefined() && !autoCancel.isNull())
        request.autoCancel = reader.boolean(QStringLiteral("autoCancel"));
    if (!reader.ok()) {
        *error = reader.error();
        return std::nullopt;
    }
    return request;
}

std::optional<QList<ActionType>> readActionTypes(const QJsonObject& args, QString* error)
{
    bridge::ArgumentReader reader(QString::fromLatin1(kRegister), args);
    const auto types = args.value(QStringLiteral("types"));
    QList<ActionType> out;
    if (reader.expect(QStringLiteral("types"), types.isArray(), "a list of action types")) {
        // Each entry is checked as a whole before it is added. The first invalid type stops the
        // loop and fails the whole call, so nothing from a bad list is returned.
        for (const auto& value : types.toArray()) {
            // toObject on a non-object gives an empty object, so a bad entry reads an empty id and
            // fails; isObject is also checked explicitly below.
            const auto object = value.toObject();
            ActionType type{object.value(QStringLiteral("id")).toString(), {}};
            const auto actions = object.value(QStringLiteral("actions"));
            bool valid =
                value.isObject() && isId(type.id) && actions.isArray() && actions.toArray().size() <= kMaxActions;
            for (const auto& entry : actions.toArray()) {
                const NotificationAction action{entry.toObject().value(QStringLiteral("id")).toString(),
                                                entry.toObject().value(QStringLiteral("title")).toString()};
                // Actions are still collected after valid turns false; only the flag decides
                // whether the type is kept.
                valid = valid && isId(action.id) && !action.title.isEmpty() && action.title.size() <= 128;
                type.actions << action;
            }
            if (!reader.expect(QStringLiteral("types"), valid, "a list of {id, actions: [{id, title}]}"))
                break;
            out << type;
        }
    }
    if (!reader.ok()) {
        *error = reader.error();
        return std::nullopt;
    }
    return out;
}

QStringList freedesktopActions(const ActionType& type)
{
    QStringList out;
    // A type with no actions gives an empty list, without even a default entry.
    if (type.actions.isEmpty())
        return out;
    // The first action's title also labels the default click. Actions [{reply, Reply}, {mark, Mark
    // read}] give default, Reply, reply, Reply, mark, Mark read.
    out << QStringLiteral("default") << type.actions.first().title;
    for (const auto& action : type.actions)
        out << action.id << action.title;
    return out;
}

QString escapeBodyMarkup(const QString& text)
{
    // Escapes <, >, & and double quotes, so "a <b>x</b>" is shown as typed instead of in bold.
    return text.toHtmlEscaped();
}

}  // namespace korvath::notifications
