/*
 * Builds the named, disk-backed web engine profile the client runs in: storage and cache sit in a
 * per-app folder under the generic data and cache directories, cookies persist, the app scheme
 * handler is installed, and settings enable storage, capture, clipboard and unprompted playback
 * while turning off new windows, file URL access, PDF, plugins and unknown schemes.
 */
#include "web/AppProfile.h"

#include "config/Identity.h"
#include "web/AppOrigin.h"

#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace korvath::web {

QWebEngineProfile* createAppProfile(QWebEngineUrlSchemeHandler* schemeHandler, QObject* parent)
{
    const QString app = QString::fromLatin1(identity::kIdentifier);
    // A named profile keeps its storage on disk; it is owned by parent.
    auto* profile = new QWebEngineProfile(QStringLiteral("korvath"), parent);
    // With an identifier "x" this becomes "<generic data dir>/x/web-profile".
    profile->setPersistentStoragePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + app
                                      + QStringLiteral("/web-profile"));
    profile->setCachePath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + '/' + app
                          + QStringLiteral("/web-cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    profile->installUrlSchemeHandler(kAppScheme, schemeHandler);

    auto* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
    // Voice rooms play remote audio that no click started.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Popups are refused here, and WebPage::createWindow refuses them as well.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // External links leave through the shell's own command, never through a scheme launcher.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    return profile;
}

}  // namespace korvath::web
