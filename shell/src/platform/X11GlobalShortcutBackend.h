#pragma once

#include "platform/GlobalShortcutBackend.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;

class QSocketNotifier;

namespace korvath::platform {

// Global shortcuts on X11: passive key grabs on the root window through a connection of its
// own. Qt's connection is left alone because detectable auto-repeat (held keys repeat as
// presses only) is a per-connection switch that would change how the web view sees held keys.
// Grabs also cover Caps Lock and Num Lock being on. Lives on the GUI thread.
class X11GlobalShortcutBackend final : public QObject, public GlobalShortcutBackend {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(X11GlobalShortcutBackend)

public:
    // Connects to `displayName` ($DISPLAY when empty); null when no X server answers.
    static std::unique_ptr<X11GlobalShortcutBackend> connectTo(const QByteArray& displayName = {});
    ~X11GlobalShortcutBackend() override;

    std::optional<QString> grab(const services::Accelerator& accelerator) override;
    void release(const services::Accelerator& accelerator) override;

    bool hasDetectableAutoRepeat() const { return m_detectableAutoRepeat; }

private:
    X11GlobalShortcutBackend(xcb_connection_t* connection, int screen);

    struct Grab {
        services::Accelerator accelerator;
        QList<quint8> keycodes;
        quint16 modifiers = 0;
    };

    void enableDetectableAutoRepeat();
    void readEvents();
    void scheduleRead();
    void handle(void* event);  // an xcb_generic_event_t
    void handleRelease(quint8 keycode, quint32 time);
    const Grab* findGrab(quint8 keycode, quint16 state) const;
    void ungrabKeys(const QList<quint8>& keycodes, quint16 modifiers);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    _XCBKeySymbols* m_keySymbols = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    bool m_detectableAutoRepeat = false;
    QList<Grab> m_grabs;
    QHash<quint8, services::Accelerator> m_held;  // by keycode, between press and release
    void* m_pendingEvent = nullptr;               // an event read ahead while checking for a repeat
};

}  // namespace korvath::platform
