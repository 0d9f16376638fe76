/*
 * Registers the window:* bridge commands against one MainWindow and forwards its resized signal as
 * the window:resized event. Every size and position is reported in physical pixels: Qt's logical
 * units are multiplied by a device pixel ratio and rounded. Queries resolve with a value read when
 * the command runs, and actions resolve with nothing. The window and the bridge are used by
 * pointer and reference inside the handlers, so both must outlive the registered commands.
 */
#include "window/WindowService.h"

#include "bridge/Bridge.h"
#include "config/Identity.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace korvath::window {

namespace {

using bridge::Reply;

// Logical to physical: 800x600 at a scale of 1.25 gives 1000x750, and 801 at 1.5 (1201.5) rounds
// to 1202.
QVariantMap sizeOf(const QSize& logical, qreal scale)
{
    return {{QStringLiteral("width"), qRound(logical.width() * scale)},
            {QStringLiteral("height"), qRound(logical.height() * scale)}};
}

QVariantMap pointOf(const QPoint& logical, qreal scale)
{
    return {{QStringLiteral("x"), qRound(logical.x() * scale)}, {QStringLiteral("y"), qRound(logical.y() * scale)}};
}

// A missing screen answers JSON null. Otherwise the geometry is scaled by that screen's own ratio,
// not the window's, so each monitor reports in its own physical pixels.
QVariant monitorOf(const QScreen* screen)
{
    if (!screen)
        return bridge::jsonNull();
    const qreal scale = screen->devicePixelRatio();
    return QVariantMap{{QStringLiteral("name"), screen->name()},
                       {QStringLiteral("size"), sizeOf(screen->geometry().size(), scale)},
                       {QStringLiteral("position"), pointOf(screen->geometry().topLeft(), scale)},
                       {QStringLiteral("scaleFactor"), scale}};
}

}  // namespace

WindowService::WindowService(MainWindow& window)
    : m_window(window)
{
}

void WindowService::registerWith(bridge::Bridge& bridge)
{
    // Queries answer at once with a value computed on the main thread.
    const auto query = [&bridge](const char* name, std::function<QVariant()> read) {
        bridge.addCommand(QString::fromLatin1(name),
                          [read](const QString&, const QJsonObject&, const Reply& reply) { reply.resolve(read()); });
    };
    // Actions resolve null; their failures are not the page's concern (hide/show/focus requests).
    const auto action = [&bridge](const char* name, std::function<void()> run) {
        bridge.addCommand(QString::fromLatin1(name), [run](const QString&, const QJsonObject&, const Reply& reply) {
            run();
            reply.resolve();
        });
    };
    MainWindow* w = &m_window;
    // Read on every call rather than once, so each answer uses the window's current ratio.
    const auto scale = [w] { return w->devicePixelRatioF(); };

    query("window:get_all_windows", [] { return QStringList{QString::fromLatin1(identity::kMainWindowLabel)}; });
    query("window:title", [w] { return w->windowTitle(); });
    query("window:scale_factor", [scale] { return scale(); });
    // Inner position is the client area's top-left in global coordinates. The outer position and
    // size use the frame geometry instead.
    query("window:inner_position", [w, scale] { return pointOf(w->mapToGlobal(QPoint(0, 0)), scale()); });
    query("window:outer_position", [w, scale] { return pointOf(w->frameGeometry().topLeft(), scale()); });
    query("window:inner_size", [w, scale] { return sizeOf(w->size(), scale()); });
    query("window:outer_size", [w, scale] { return sizeOf(w->frameGeometry().size(), scale()); });
    query("window:current_monitor", [w] { return monitorOf(w->screen()); });
    query("window:primary_monitor", [] { return monitorOf(QGuiApplication::primaryScreen()); });
    query("window:available_monitors", [] {
        QVariantList out;
        for (const auto* screen : QGuiApplication::screens())
            out << monitorOf(screen);
        return out;
    });
    query("window:cursor_position", [scale] { return pointOf(QCursor::pos(), scale()); });
    // A window colour with lightness 40 answers dark, 200 answers light; 128 and above count as
    // light.
    query("window:theme", [w] {
        // Qt 6.4 has no colour-scheme query; the palette tells light from dark.
        return QString::fromLatin1(w->palette().color(QPalette::Window).lightness() < 128 ? "dark" : "light");
    });
    query("window:is_fullscreen", [w] { return w->isFullScreen(); });
    query("window:is_minimized", [w] { return w->isMinimized(); });
    query("window:is_maximized", [w] { return w->isMaximized(); });
    query("window:is_focused", [w] { return w->isActiveWindow(); });
    // Fixed answers: the window is frameless and offers every control the page can ask about.
    query("window:is_decorated", [] { return false; });
    query("window:is_resizable", [] { return true; });
    query("window:is_maximizable", [] { return true; });
    query("window:is_minimizable", [] { return true; });
    query("window:is_closable", [] { return true; });
    query("window:is_visible", [w] { return w->isVisible(); });
    query("window:is_enabled", [w] { return w->isEnabled(); });
    query("window:is_always_on_top", [w] { return bool(w->windowFlags() & Qt::WindowStaysOnTopHint); });

    // Goes through MainWindow's close handling, so the request may hide the window or ask to quit
    // instead of closing it.
    action("window:close", [w] { w->close(); });
    action("window:minimize", [w] { w->showMinimized(); });
    // Clears only the minimized bit, so a window minimized from maximized comes back maximized.
    action("window:unminimize", [w] {
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    });
    action("window:show", [w] { w->show(); });
    action("window:set_focus", [w] {
        w->raise();
        w->activateWindow();
    });
    action("window:toggle_maximize", [w] { w->toggleMaximize(); });
    action("window:request_user_attention", [w] { QApplication::alert(w); });
    // Unlike the actions, this command reports failure: it rejects whenever startDragging returns
    // false.
    bridge.addCommand(QStringLiteral("window:start_dragging"),
                      [w](const QString&, const QJsonObject&, const Reply& reply) {
                          if (w->startDragging())
                              reply.resolve();
                          else
                              reply.reject(QStringLiteral("the window manager refused to move the window"));
                      });

    // Granted, but not implemented by this shell: they reject as unavailable.
    bridge::addUnavailableCommands(bridge,
                                   {QStringLiteral("window:monitor_from_point"),
                                    QStringLiteral("webview:get_all_webviews"),
                                    QStringLiteral("webview:webview_position"), QStringLiteral("webview:webview_size"),
                                    QStringLiteral("webview:internal_toggle_devtools")});

    // The bridge is the connection's context, so the event stops when the bridge is destroyed; the
    // scale is read at emit time.
    QObject::connect(&m_window, &MainWindow::resized, &bridge, [&bridge, w](const QSize& size) {
        bridge.emitEvent(QStringLiteral("window:resized"), sizeOf(size, w->devicePixelRatioF()));
    });
}

}  // namespace korvath::window
