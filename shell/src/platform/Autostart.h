#pragma once

#include <QString>

#include <optional>

namespace korvath::platform {

// The desktop's list of programs started at login, as far as this application's own entry goes.
class Autostart {
public:
    virtual ~Autostart() = default;

    virtual bool isEnabled() const = 0;
    // Both succeed when there is nothing to do; otherwise they return the reason of a failure.
    virtual std::optional<QString> enable() = 0;
    virtual std::optional<QString> disable() = 0;
};

}  // namespace korvath::platform
