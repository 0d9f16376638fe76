/*
 * Shows the given page with the view's context menu turned off.
 */
#include "web/WebView.h"

namespace korvath::web {

WebView::WebView(QWebEnginePage* page, QWidget* parent)
    : QWebEngineView(parent)
{
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace korvath::web
