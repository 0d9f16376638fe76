#pragma once

#include "bridge/BridgeService.h"

namespace korvath::window {

class MainWindow;

// The granted window:* operations on the main window, and the window:resized event.
class WindowService final : public bridge::BridgeService {
public:
    explicit WindowService(MainWindow& window);

    void registerWith(bridge::Bridge& bridge) override;

private:
    MainWindow& m_window;
};

}  // namespace korvath::window
