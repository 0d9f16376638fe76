#pragma once

#include <QString>

#include <optional>

namespace korvath::web {

// The boxes behind the page's alert, confirm and prompt. Each call returns once the user has
// answered; the page waits for it as a browser's would.
class PageDialogs {
public:
    virtual ~PageDialogs() = default;
    virtual void alert(const QString& text) = 0;
    virtual bool confirm(const QString& text) = 0;
    // nullopt when the user cancels
    virtual std::optional<QString> prompt(const QString& text, const QString& defaultValue) = 0;
};

}  // namespace korvath::web
