#pragma once

class QObject;
class QWebEngineProfile;
class QWebEngineUrlSchemeHandler;

namespace korvath::web {

// The persistent web profile under the user's XDG data directory (local storage survives
// restarts), with the app scheme installed and the settings the web client relies on.
QWebEngineProfile* createAppProfile(QWebEngineUrlSchemeHandler* schemeHandler, QObject* parent);

}  // namespace korvath::web
