#pragma once

#include <QObject>
#include <QString>

namespace korvath::window {

// Test builds only: lets the end-to-end tests read and answer the app's modal box (the page's
// alert, confirm or prompt) over the session bus, while the page itself waits for the answer
// and cannot be driven. Service org.korvath.TestHooks, object /dialogs.
class DialogTestHook final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.korvath.TestHooks.Dialogs")
    Q_DISABLE_COPY_MOVE(DialogTestHook)

public:
    using QObject::QObject;

    // Claims the service on the session bus; false (and a warning) when that fails.
    bool install();

public slots:
    // The open box as JSON {kind, title, text, buttons, value, modal, hasIcon}, or "{}" when none.
    QString Current() const;
    // Presses the box's accepting or rejecting button (a prompt takes `value` first); false when
    // no box is open.
    bool Answer(bool accept, const QString& value);
};

}  // namespace korvath::window
