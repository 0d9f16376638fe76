#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <memory>

namespace korvath::assets {
class AssetCatalog;
}

namespace korvath::web {

// Declares korvath-app:// to the web engine. Must run before the application object exists.
void registerSchemes();

// Serves the embedded web client on korvath-app://app, and nothing else. HTML documents carry
// the content security policy as their first <head> element.
class AppSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppSchemeHandler)

public:
    AppSchemeHandler(std::shared_ptr<const assets::AssetCatalog> assets, QString contentPolicy,
                     QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::shared_ptr<const assets::AssetCatalog> m_assets;
    QString m_contentPolicy;
};

}  // namespace korvath::web
