#pragma once

#include <QString>

namespace korvath::tray {

enum class InitialWindow { Shown, Hidden, Minimized };

// How the window behaves at start and on close, given whether a tray host can show the icon.
// The tray is the way back to a hidden window: without one, a hidden start would leave the app
// running with nothing to click, and a close would do the same.
struct WindowBehaviour {
    InitialWindow initial = InitialWindow::Shown;
    bool closeQuits = false;  // a close request ends the app instead of hiding the window
    QString logNote;          // for the log when the missing tray changes anything; else empty
};

WindowBehaviour windowBehaviour(bool trayAvailable, bool startHidden);

}  // namespace korvath::tray
