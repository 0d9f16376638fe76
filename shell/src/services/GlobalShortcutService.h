#pragma once

#include "bridge/BridgeService.h"
#include "services/Accelerator.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace korvath::platform {
class GlobalShortcutBackend;
}

namespace korvath::services {

// System-wide shortcuts for the page (push-to-talk). The page names a callback channel when it
// registers; every press and release of its shortcuts arrives as the bridge event
// kShortcutEvent with {channel, shortcut, id, state: "Pressed" | "Released"}.
class GlobalShortcutService final : public QObject, public bridge::BridgeService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalShortcutService)

public:
    // Without a backend (no X11 display), register rejects and nothing is registered.
    explicit GlobalShortcutService(platform::GlobalShortcutBackend* backend, QObject* parent = nullptr);
    ~GlobalShortcutService() override;

    static constexpr char kShortcutEvent[] = "global_shortcut:event";

    // global_shortcut:register {shortcuts: string[], handler: integer channel id} -> null,
    // global_shortcut:unregister {shortcuts: string[]} -> null,
    // global_shortcut:is_registered {shortcut: string} -> boolean, and the kShortcutEvent event.
    void registerWith(bridge::Bridge& bridge) override;

    // Registers all or none: on a failure the ones taken by this call are given back and the
    // earlier registrations keep their channel; the error names the refused shortcut.
    std::optional<QString> registerShortcuts(const QStringList& texts, qint64 channel);
    void unregisterShortcuts(const QStringList& texts);
    bool isRegistered(const QString& text) const;

signals:
    // {channel, shortcut, id, state}
    void shortcutEvent(const QVariantMap& payload);

private:
    struct Registration {
        QString text;  // as the page wrote it; events carry it back
        Accelerator accelerator;
        int id = 0;
        qint64 channel = 0;
    };

    void onKey(const Accelerator& accelerator, bool pressed);

    platform::GlobalShortcutBackend* m_backend = nullptr;
    QHash<QString, Registration> m_registrations;  // by Accelerator::canonical()
    int m_nextId = 1;
};

}  // namespace korvath::services
