/*
 * Asks for a save location with a non-modal file dialog and reports through the callback. It
 * reports Failed at once when there is no widget application. Otherwise, once the dialog finishes,
 * it reports Cancelled, or Chosen with the first selected path.
 */
#include "transfers/FileDialogSaveLocationPicker.h"

#include <QApplication>
#include <QFileDialog>

namespace korvath::transfers {

void FileDialogSaveLocationPicker::pick(const QString& proposedName, Done done)
{
    // QFileDialog needs a QApplication. Without one the callback runs synchronously, before pick
    // returns.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return done(Outcome::Failed, {});

    auto* dialog = new QFileDialog;
    // The dialog deletes itself on close, and the finished connection, whose context is the
    // dialog, goes with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(proposedName);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        // A rejected dialog, or an accepted one with no selection, counts as Cancelled.
        if (result != QDialog::Accepted || files.isEmpty())
            return done(Outcome::Cancelled, {});
        done(Outcome::Chosen, files.constFirst());
    });
    // pick returns right after showing the dialog. raise and activateWindow bring it to the front
    // so the choice is not hidden behind other windows.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace korvath::transfers
