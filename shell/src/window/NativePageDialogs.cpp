/*
 * Builds the page's alert, confirm and prompt boxes and runs them modally on the main window. The
 * static builders return a branded, unshown dialog in a unique_ptr. Each page call builds one,
 * runs it with exec() and reads the result before the pointer destroys it.
 */
#include "window/NativePageDialogs.h"

#include "app/ShellTexts.h"
#include "config/Identity.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace korvath::window {

namespace {

constexpr int kIconSize = 48;

// Shared by both builders: window-modal blocks only the main window, and the title and icon come
// from the product and that window, not from the page.
void brand(QWidget& dialog, const QWidget& window)
{
    dialog.setWindowTitle(QString::fromLatin1(identity::kProductName));
    dialog.setWindowIcon(window.windowIcon());
    dialog.setWindowModality(Qt::WindowModal);
}

}  // namespace

NativePageDialogs::NativePageDialogs(QWidget& window)
    : m_window(window)
{
}

std::unique_ptr<QMessageBox> NativePageDialogs::messageBox(QWidget& window, const QString& text, bool withCancel)
{
    auto box = std::make_unique<QMessageBox>(&window);
    brand(*box, window);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIconPixmap(window.windowIcon().pixmap(kIconSize, kIconSize));
    // OK is always the default button. Escape triggers Cancel when there is one, else OK, so an
    // alert dismissed with Escape ends like a click on OK.
    auto* ok = box->addButton(shellText(ShellText::DialogOk), QMessageBox::AcceptRole);
    if (withCancel) {
        auto* cancel = box->addButton(shellText(ShellText::DialogCancel), QMessageBox::RejectRole);
        box->setEscapeButton(cancel);
    } else {
        box->setEscapeButton(ok);
    }
    box->setDefaultButton(ok);
    return box;
}

std::unique_ptr<QInputDialog> NativePageDialogs::inputDialog(QWidget& window, const QString& text,
                                                             const QString& defaultValue)
{
    auto dialog = std::make_unique<QInputDialog>(&window);
    brand(*dialog, window);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(text);
    // QInputDialog has no text format of its own; its label would read markup.
    for (auto* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(defaultValue);
    dialog->setOkButtonText(shellText(ShellText::DialogOk));
    dialog->setCancelButtonText(shellText(ShellText::DialogCancel));
    return dialog;
}

// The engine waits for the answer (the page's call is synchronous), hence exec().
void NativePageDialogs::alert(const QString& text)
{
    messageBox(m_window, text, false)->exec();
}

bool NativePageDialogs::confirm(const QString& text)
{
    const auto box = messageBox(m_window, text, true);
    box->exec();
    // True only when the accept-role button was clicked; Cancel or Escape gives false.
    return box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

std::optional<QString> NativePageDialogs::prompt(const QString& text, const QString& defaultValue)
{
    const auto dialog = inputDialog(m_window, text, defaultValue);
    // Cancel yields no value, while an accepted empty field yields an empty string, so the caller
    // can tell them apart.
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

}  // namespace korvath::window
