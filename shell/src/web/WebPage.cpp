/*
 * Keeps the page on the app origin, refuses new windows, forwards console messages to the log,
 * routes alert, confirm and prompt to the PageDialogs it was given, and answers permission
 * requests: capture features for the app origin are granted and every other request is denied.
 */
#include "web/WebPage.h"

#include "web/AppOrigin.h"
#include "web/PageDialogs.h"

#include <QLoggingCategory>

namespace korvath::web {

Q_LOGGING_CATEGORY(lcPage, "korvath.page")
Q_LOGGING_CATEGORY(lcConsole, "korvath.console")

WebPage::WebPage(QWebEngineProfile* profile, PageDialogs& dialogs, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_dialogs(dialogs)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &WebPage::onFeaturePermissionRequested);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Subframe navigations are left to the default handling.
    if (isMainFrame && !isAppOrigin(url)) {
        qCWarning(lcPage) << "main-frame navigation away from the app cancelled:" << url.toDisplayString();
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

// Returning no page refuses the window.
QWebEnginePage* WebPage::createWindow(WebWindowType)
{
    qCWarning(lcPage) << "new window refused";
    return nullptr;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source)
{
    const auto text = QStringLiteral("%1 (%2:%3)").arg(message, source).arg(line);
    // Errors and warnings log as warnings, with errors prefixed "error:"; info logs as info.
    switch (level) {
    case ErrorMessageLevel:
        qCWarning(lcConsole).noquote() << "error:" << text;
        break;
    case WarningMessageLevel:
        qCWarning(lcConsole).noquote() << text;
        break;
    case InfoMessageLevel:
        qCInfo(lcConsole).noquote() << text;
        break;
    }
}

void WebPage::javaScriptAlert(const QUrl&, const QString& msg)
{
    m_dialogs.alert(msg);
}

bool WebPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    return m_dialogs.confirm(msg);
}

// A cancelled prompt returns false and leaves result untouched.
bool WebPage::javaScriptPrompt(const QUrl&, const QString& msg, const QString& defaultValue, QString* result)
{
    const auto answer = m_dialogs.prompt(msg, defaultValue);
    if (answer && result)
        *result = *answer;
    return answer.has_value();
}

void WebPage::onFeaturePermissionRequested(const QUrl& origin, Feature feature)
{
    // Audio, video, combined and desktop capture count here; no other feature is ever granted.
    const bool capture = feature == MediaAudioCapture || feature == MediaVideoCapture
        || feature == MediaAudioVideoCapture || feature == DesktopVideoCapture || feature == DesktopAudioVideoCapture;
    const bool grant = capture && isAppOrigin(origin);
    if (!grant)
        qCWarning(lcPage) << "permission refused:" << feature << "for" << origin.toDisplayString();
    // Every request gets an explicit answer, so none is left pending.
    setFeaturePermission(origin, feature, grant ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace korvath::web
