/*
 * Registers constant app:* commands that resolve to fixed identity strings and to the running Qt
 * version. It also registers two event commands that rebroadcast a page event through the bridge.
 * Both event commands share one handler, which checks the target only for event:emit_to.
 */
#include "services/AppInfoService.h"

#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "config/Identity.h"

#include <QtGlobal>

namespace korvath::services {

using bridge::Reply;

void AppInfoService::registerWith(bridge::Bridge& bridge)
{
    // Each constant command copies its value into the handler when it is registered and ignores
    // the call's arguments.
    const auto constant = [&bridge](const char* name, QVariant value) {
        bridge.addCommand(QString::fromLatin1(name),
                          [value](const QString&, const QJsonObject&, const Reply& reply) { reply.resolve(value); });
    };
    constant("app:name", QString::fromLatin1(identity::kProductName));
    constant("app:version", QString::fromLatin1(identity::kVersion));
    constant("app:identifier", QString::fromLatin1(identity::kIdentifier));
    constant("app:framework_version", QString::fromLatin1(qVersion()));
    // Not installed from a distribution bundle: there is no bundle type to report.
    constant("app:bundle_type", bridge::jsonNull());

    const auto emitToListeners = [&bridge](const QString& command, const QJsonObject& args, const Reply& reply) {
        bridge::ArgumentReader read(command, args);
        const QString event = read.string(QStringLiteral("event"));
        // Every check is recorded before read.ok() is consulted. A bad target or an empty event
        // name rejects the call, and nothing is emitted.
        if (command == QLatin1String("event:emit_to")) {
            const QString target = read.string(QStringLiteral("target"));
            // One window, one web view: "main" is the only target there is.
            read.expect(QStringLiteral("target"), target == QLatin1String(identity::kMainWindowLabel), "\"main\"");
        }
        read.expect(QStringLiteral("event"), !event.isEmpty(), "a non-empty string");
        if (!read.ok())
            return reply.reject(read.error());
        // The payload is passed on as the page sent it, without inspection.
        bridge.emitEvent(event, args.value(QStringLiteral("payload")).toVariant());
        reply.resolve();
    };
    bridge.addCommand(QStringLiteral("event:emit"), emitToListeners);
    bridge.addCommand(QStringLiteral("event:emit_to"), emitToListeners);
}

}  // namespace korvath::services
