#pragma once

#include <QString>

namespace korvath::platform {

// Opens a web link in the user's default browser.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    // Starts the browser with the URL, without waiting for it; false when it cannot start.
    // Safe to call from any thread.
    virtual bool open(const QString& url) = 0;
};

}  // namespace korvath::platform
