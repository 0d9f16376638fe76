/*
 * A Reply keeps its bridge, request id and answered flag in shared state, so every copy sees one
 * flag: the first resolve or reject emits replied and later calls do nothing. invoke checks, in
 * order, the caller's origin, the grant table, the shape of the arguments and the presence of a
 * handler, rejecting at the first failing step. Only when all pass does it call the handler with a
 * fresh Reply. addCommand consults the same grant table, so a name that is not Allowed can never
 * hold a handler.
 */
#include "bridge/Bridge.h"

#include "bridge/CommandGrants.h"

#include <QLoggingCategory>

namespace korvath::bridge {

Q_LOGGING_CATEGORY(lcBridge, "korvath.bridge")

QVariant jsonNull()
{
    return QVariant::fromValue(nullptr);
}

Reply::Reply(Bridge* bridge, int requestId)
    : m_state(std::make_shared<State>())
{
    m_state->bridge = bridge;
    m_state->requestId = requestId;
}

void Reply::resolve(const QVariant& value) const
{
    // The flag is set even when the bridge is already gone, so a late second answer stays silent
    // either way.
    if (m_state->answered)
        return;
    m_state->answered = true;
    if (m_state->bridge)
        emit m_state->bridge->replied(m_state->requestId, true, value.isValid() ? value : jsonNull());
}

void Reply::reject(const QString& message) const
{
    if (m_state->answered)
        return;
    m_state->answered = true;
    if (m_state->bridge)
        emit m_state->bridge->replied(m_state->requestId, false, message);
}

Bridge::Bridge(std::function<bool()> callerIsApp, QObject* parent)
    : QObject(parent)
    , m_callerIsApp(std::move(callerIsApp))
{
}

bool Bridge::addCommand(const QString& name, CommandHandler handler)
{
    // An empty std::function is refused as well; a second registration under the same name
    // replaces the first.
    if (accessFor(name) != CommandAccess::Allowed || !handler) {
        qCWarning(lcBridge) << "refusing to register a handler for" << name;
        return false;
    }
    m_handlers.insert(name, std::move(handler));
    return true;
}

void Bridge::emitEvent(const QString& name, const QVariant& payload)
{
    emit eventEmitted(name, payload.isValid() ? payload : jsonNull());
}

void Bridge::invoke(int requestId, const QString& command, const QJsonValue& args)
{
    const Reply reply(this, requestId);
    // A missing origin test counts as refusal, and the message matches the NotGranted case.
    if (!m_callerIsApp || !m_callerIsApp()) {
        qCWarning(lcBridge) << "call from a page outside the app origin refused:" << command;
        reply.reject(QStringLiteral("command not allowed: %1").arg(command));
        return;
    }
    switch (accessFor(command)) {
    case CommandAccess::Unknown:
        reply.reject(QStringLiteral("unknown command: %1").arg(command));
        return;
    case CommandAccess::NotGranted:
        reply.reject(QStringLiteral("command not allowed: %1").arg(command));
        return;
    case CommandAccess::Allowed:
        break;
    }
    // Null or absent arguments pass and become an empty object through toObject; arrays, strings,
    // numbers and bools are rejected.
    if (!args.isObject() && !args.isNull() && !args.isUndefined()) {
        reply.reject(QStringLiteral("invalid arguments for command '%1': expected an object").arg(command));
        return;
    }
    const auto handler = m_handlers.constFind(command);
    // An Allowed command with no registered handler lands here.
    if (handler == m_handlers.cend()) {
        reply.reject(QStringLiteral("not available in this build: %1").arg(command));
        return;
    }
    (*handler)(command, args.toObject(), reply);
}

void addUnavailableCommands(Bridge& bridge, const QStringList& names)
{
    // addCommand's result is ignored, so a name the grants do not allow is only logged and
    // skipped.
    for (const auto& name : names)
        bridge.addCommand(name, [](const QString& command, const QJsonObject&, const Reply& reply) {
            reply.reject(QStringLiteral("not available in this build: %1").arg(command));
        });
}

}  // namespace korvath::bridge
