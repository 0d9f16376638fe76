#pragma once

#include <QWebEngineView>

namespace korvath::web {

// The view of the main window: no context menu of its own (the web client draws its own).
class WebView final : public QWebEngineView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebView)

public:
    explicit WebView(QWebEnginePage* page, QWidget* parent = nullptr);
};

}  // namespace korvath::web
