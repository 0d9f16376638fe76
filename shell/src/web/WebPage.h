#pragma once

#include <QWebEnginePage>

namespace korvath::web {

class PageDialogs;

// The page's rules: it stays on the app origin, opens no windows, hands capture devices to the
// app origin only, and shows its alert, confirm and prompt through the app's own boxes.
class WebPage final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPage)

public:
    WebPage(QWebEngineProfile* profile, PageDialogs& dialogs, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;

private:
    void onFeaturePermissionRequested(const QUrl& origin, Feature feature);

    PageDialogs& m_dialogs;
};

}  // namespace korvath::web
