/*
 * Chooses start and close behaviour. With a tray, the window starts as asked and closing does not
 * quit. Without a tray, a hidden start becomes minimized, closing quits, and a log note explains
 * the change.
 */
#include "tray/TrayFallback.h"

namespace korvath::tray {

WindowBehaviour windowBehaviour(bool trayAvailable, bool startHidden)
{
    if (trayAvailable)
        return {startHidden ? InitialWindow::Hidden : InitialWindow::Shown, false, {}};
    if (startHidden)
        return {InitialWindow::Minimized, true,
                QStringLiteral("no system tray: the hidden start shows the window minimized, and closing the "
                               "window quits")};
    return {InitialWindow::Shown, true, QStringLiteral("no system tray: closing the window quits")};
}

}  // namespace korvath::tray
