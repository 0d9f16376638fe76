#pragma once

#include "platform/BrowserLauncher.h"

namespace korvath::platform {

// The desktop's opener for web links, xdg-open: started with the URL as its only argument,
// detached and without a shell; its exit status is not examined.
class XdgOpenBrowserLauncher final : public BrowserLauncher {
public:
    explicit XdgOpenBrowserLauncher(QString program = QStringLiteral("xdg-open"));

    bool open(const QString& url) override;

private:
    QString m_program;
};

}  // namespace korvath::platform
