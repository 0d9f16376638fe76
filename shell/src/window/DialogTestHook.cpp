/*
 * Exposes two session-bus slots for end-to-end tests. Current describes the active modal message
 * or input box as compact JSON, and Answer schedules a press of that box's accepting or rejecting
 * button. A test calls install once, then Current to read the box, then Answer to close it.
 */
#include "window/DialogTestHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace korvath::window {

Q_LOGGING_CATEGORY(lcDialogHook, "korvath.testhooks")

bool DialogTestHook::install()
{
    // Both the service name and the object must register; if either fails, the hook is not
    // installed.
    auto bus = QDBusConnection::sessionBus();
    if (!bus.registerService(QStringLiteral("org.korvath.TestHooks"))
        || !bus.registerObject(QStringLiteral("/dialogs"), this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcDialogHook) << "dialog test hook not installed:" << bus.lastError().message();
        return false;
    }
    return true;
}

QString DialogTestHook::Current() const
{
    QJsonObject out;
    // Only QMessageBox and QInputDialog are described; any other modal widget yields "{}".
    QWidget* const dialog = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        QJsonArray buttons;
        for (auto* button : box->buttons())
            buttons.append(button->text());
        out = {{"kind", "message"},
               {"text", box->text()},
               {"buttons", buttons},
               {"plainText", box->textFormat() == Qt::PlainText}};
    } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
        out = {{"kind", "input"},
               {"text", input->labelText()},
               {"value", input->textValue()},
               {"buttons", QJsonArray{input->okButtonText(), input->cancelButtonText()}}};
    }
    // Title, icon and modality are added only once a known box was found, so an empty result stays
    // "{}".
    if (!out.isEmpty()) {
        out.insert("title", dialog->windowTitle());
        out.insert("hasIcon", !dialog->windowIcon().isNull());
        out.insert("windowModal", dialog->windowModality() == Qt::WindowModal);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

bool DialogTestHook::Answer(bool accept, const QString& value)
{
    // The QPointer becomes null if the box closes before the timer fires, and then the lambda does
    // nothing.
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    if (!qobject_cast<QMessageBox*>(dialog) && !qobject_cast<QInputDialog*>(dialog))
        return false;
    // After this call's reply: the answer ends the box's event loop.
    QTimer::singleShot(0, this, [dialog, accept, value] {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            for (auto* button : box->buttons()) {
                const auto role = box->buttonRole(button);
                // The first button with the wanted role is clicked; a box with no such button
                // stays open.
                if (role == (accept ? QMessageBox::AcceptRole : QMessageBox::RejectRole))
                    return button->click();
            }
        } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            if (accept) {
                input->setTextValue(value);
                input->accept();
            } else {
                input->reject();
            }
        }
    });
    // True means the answer is scheduled, not that the box has closed.
    return true;
}

}  // namespace korvath::window
