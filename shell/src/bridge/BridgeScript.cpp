/*
 * Reads the web channel client and the bootstrap from Qt resources and splices the client into the
 * bootstrap at its placeholder. The result is wrapped as one script that runs at document
 * creation, in the main world, in the top frame only.
 */
#include "bridge/BridgeScript.h"

#include <QFile>
#include <QWebEngineScript>

namespace korvath::bridge {

namespace {

std::optional<QString> readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

}  // namespace

std::optional<QWebEngineScript> bridgeScript()
{
    const auto channel = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    auto bootstrap = readResource(QStringLiteral(":/korvath/bridge/bootstrap.js"));
    if (!channel || !bootstrap)
        return std::nullopt;
    // Every occurrence of the marker is replaced; if the bootstrap has none, the script is still
    // returned, just without the client.
    bootstrap->replace(QStringLiteral("/*@QWEBCHANNEL_JS@*/"), *channel);

    QWebEngineScript script;
    script.setName(QStringLiteral("korvath-bridge"));
    script.setSourceCode(*bootstrap);
    // DocumentCreation runs before the page's own scripts, so the bridge is set up when they
    // start.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace korvath::bridge
