#include "window/MainWindow.h"

#include "config/Identity.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

namespace korvath::window {

namespace {
// Without a native frame the window manager offers no resize handles: a thin border around the
// web view takes their place.
constexpr int kResizeBorder = 4;
}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QString::fromLatin1(identity::kProductName));
    setWindowIcon(QIcon(QStringLiteral(":/korvath/icons/32x32.png")));
    resize(1280, 800);
    setMinimumSize(900, 600);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x14, 0x16, 0x19));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    updateResizeBorder();

    // Ctrl+W closes (which hides, or quits without a tray), Ctrl+Q ends the process.
    auto* closeShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    auto* quitShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quitShortcut->setContext(Qt::WindowShortcut);
    connect(quitShortcut, &QShortcut::activated, this, &MainWindow::quitRequested);
}

void MainWindow::setContent(QWidget* content)
{
    m_content = content;
    layout()->addWidget(content);
}

void MainWindow::showMainWindow()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool MainWindow::toggleMaximize()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    return true;
}

bool MainWindow::startDragging()
{
    return windowHandle() && windowHandle()->startSystemMove();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_closeQuits) {
        emit quitRequested();
        return;
    }
    // Hide and keep the page alive: the session, the realtime connection and voice go on.
    hide();
    emit closedToTray();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized(size());
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        updateResizeBorder();
        // Maximize and restore count as resizes for the page even when the size stays (no
        // window manager, or a window already at the screen's size).
        emit resized(size());
    }
}

void MainWindow::updateResizeBorder()
{
    const int border = (isMaximized() || isFullScreen()) ? 0 : kResizeBorder;
    layout()->setContentsMargins(border, border, border, border);
}

Qt::Edges MainWindow::edgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    const int grip = kResizeBorder * 3;  // corners are easier to hit than the thin sides
    if (pos.x() < kResizeBorder || (pos.x() < grip && (pos.y() < kResizeBorder || pos.y() >= height() - kResizeBorder)))
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - kResizeBorder
        || (pos.x() >= width() - grip && (pos.y() < kResizeBorder || pos.y() >= height() - kResizeBorder)))
        edges |= Qt::RightEdge;
    if (pos.y() < kResizeBorder || (pos.y() < grip && (pos.x() < kResizeBorder || pos.x() >= width() - kResizeBorder)))
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - kResizeBorder
        || (pos.y() >= height() - grip && (pos.x() < kResizeBorder || pos.x() >= width() - kResizeBorder)))
        edges |= Qt::BottomEdge;
    return edges;
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    const auto edges = edgesAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    const auto edges = edgesAt(event->position().toPoint());
    if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((edges & Qt::RightEdge && edges & Qt::TopEdge) || (edges & Qt::LeftEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

}  // namespace korvath::window
