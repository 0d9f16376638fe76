#pragma once

#include "services/Accelerator.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvath::platform {

// The desktop's facility for system-wide key combinations (X11 key grabs on X11 and XWayland).
// Reports one press and one release per hold: no auto-repeat presses.
class GlobalShortcutBackend {
public:
    using KeyHandler = std::function<void(const services::Accelerator& accelerator, bool pressed)>;

    virtual ~GlobalShortcutBackend() = default;

    // Takes the combination for this application; returns the reason when the system refuses
    // (another application holds it, or the key does not exist on this keyboard).
    virtual std::optional<QString> grab(const services::Accelerator& accelerator) = 0;
    virtual void release(const services::Accelerator& accelerator) = 0;

    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

protected:
    void report(const services::Accelerator& accelerator, bool pressed) const
    {
        if (m_keyHandler)
            m_keyHandler(accelerator, pressed);
    }

private:
    KeyHandler m_keyHandler;
};

}  // namespace korvath::platform
