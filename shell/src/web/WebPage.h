#pragma once

#include <QWebEnginePage>

namespace korvath::web {

// The page's rules: it stays on the app origin, opens no windows, and hands capture devices
// to the app origin only.
class WebPage final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPage)

public:
    WebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void onFeaturePermissionRequested(const QUrl& origin, Feature feature);
};

}  // namespace korvath::web
