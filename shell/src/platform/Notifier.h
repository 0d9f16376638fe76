#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvath::platform {

// One system notification as the platform shows it.
struct NativeNotification {
    QString title;
    QString body;         // plain text; the platform escapes it where markup is read
    QString icon;         // icon-theme name
    QStringList actions;  // freedesktop pairs: key, label, key, label, ...
};

// The platform's notification server. Calls never block: `show` answers through its callback
// (the id the server assigned, or an error text).
class Notifier : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Notifier)

public:
    using ShowCallback = std::function<void(bool ok, uint id, const QString& error)>;

    explicit Notifier(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~Notifier() override = default;

    // Whether notifications can be shown at all in this session.
    virtual bool isAvailable() const = 0;
    virtual void show(const NativeNotification& notification, ShowCallback done) = 0;
    virtual void close(uint id) = 0;

signals:
    // The user picked an action (key "default" is a click on the notification itself).
    void actionInvoked(uint id, const QString& actionKey);
    void closed(uint id);
};

}  // namespace korvath::platform
