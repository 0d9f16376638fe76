#pragma once

#include "web/PageDialogs.h"

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace korvath::window {

// The page's alert, confirm and prompt as the app's own boxes: titled with the product name,
// with the app's icon, modal to the main window, labelled in the shell's language. The page's
// text is shown as plain text, never as markup.
class NativePageDialogs final : public web::PageDialogs {
public:
    explicit NativePageDialogs(QWidget& window);

    void alert(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> prompt(const QString& text, const QString& defaultValue) override;

    // The boxes, built but not shown.
    static std::unique_ptr<QMessageBox> messageBox(QWidget& window, const QString& text, bool withCancel);
    static std::unique_ptr<QInputDialog> inputDialog(QWidget& window, const QString& text, const QString& defaultValue);

private:
    QWidget& m_window;
};

}  // namespace korvath::window
