#pragma once

#include "tray/TrayMenuView.h"

#include <QWidget>

namespace korvath::window {

// The one application window: frameless (the web client draws the title bar), hidden rather
// than closed on a close request (unless setCloseQuits), ended only by an explicit quit.
class MainWindow final : public QWidget, public tray::MainWindowControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setContent(QWidget* content);

    // Lets the next close request through; used only when the process is ending.
    void allowClose() { m_closeAllowed = true; }
    // A close request asks to quit (quitRequested) instead of hiding: without a tray there is
    // no way back to a hidden window.
    void setCloseQuits(bool closeQuits) { m_closeQuits = closeQuits; }

    bool isWindowVisible() const override { return isVisible(); }
    void hideWindow() override { hide(); }
    void showMainWindow() override;

    bool toggleMaximize();
    bool startDragging();

signals:
    void resized(const QSize& size);
    void quitRequested();
    // A close request hid the window; the app goes on in the tray.
    void closedToTray();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Qt::Edges edgesAt(const QPoint& pos) const;
    void updateResizeBorder();

    QWidget* m_content = nullptr;
    bool m_closeAllowed = false;
    bool m_closeQuits = false;
};

}  // namespace korvath::window
