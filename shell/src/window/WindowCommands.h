#pragma once

namespace korvath::bridge { class Bridge; }

namespace korvath::window {

class MainWindow;

// The granted window:* operations on the main window, and the window:resized event.
void registerWindowCommands(bridge::Bridge& bridge, MainWindow& window);

} // namespace korvath::window
