#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

namespace korvath::bridge {

class Bridge;

// The answer to one call; resolves or rejects once, later attempts are ignored. Cheap to copy,
// so asynchronous work can carry it until its result is known.
class Reply final {
public:
    Reply(Bridge* bridge, int requestId);

    void resolve(const QVariant& value = QVariant::fromValue(nullptr)) const;
    void reject(const QString& message) const;

private:
    struct State {
        QPointer<Bridge> bridge;
        int requestId = 0;
        bool answered = false;
    };
    std::shared_ptr<State> m_state;
};

using CommandHandler = std::function<void(const QString& command, const QJsonObject& args, const Reply& reply)>;

// The one object the page sees on the web channel. Every call is checked against the caller's
// origin and the capability grants before a handler runs; answers carry the request id, so
// handlers may answer later without blocking the event loop.
class Bridge final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int version READ version CONSTANT)
    Q_DISABLE_COPY_MOVE(Bridge)

public:
    // callerIsApp tells whether the page currently calling is the app's own origin.
    explicit Bridge(std::function<bool()> callerIsApp, QObject* parent = nullptr);

    int version() const { return 1; }

    // Registers the handler of an allowed command; registering a name the grants do not allow
    // is a programming error and is refused (returns false).
    bool addCommand(const QString& name, CommandHandler handler);
    bool hasCommand(const QString& name) const { return m_handlers.contains(name); }

    // Sends an event to every listener in the page. Payloads must be plain QVariant types
    // (maps, lists, strings, numbers, bools, null): Qt 6.4 turns a QJsonValue into [].
    void emitEvent(const QString& name, const QVariant& payload);

    // Sends each emission of a one-argument signal to the page as the event `name`, with the
    // signal's argument as the payload, for as long as both objects live.
    template <typename Sender, typename Payload>
    void forwardEvent(const Sender* sender, void (Sender::*signal)(Payload), const QString& name)
    {
        connect(sender, signal, this, [this, name](const std::remove_cvref_t<Payload>& payload) {
            emitEvent(name, QVariant::fromValue(payload));
        });
    }

public slots:
    // Called from the page only.
    void invoke(int requestId, const QString& command, const QJsonValue& args);

signals:
    void replied(int requestId, bool ok, const QVariant& value);
    void eventEmitted(const QString& name, const QVariant& payload);

private:
    friend class Reply;
    std::function<bool()> m_callerIsApp;
    QHash<QString, CommandHandler> m_handlers;
};

// Registers handlers that reject with "not available in this build: <name>" for granted
// operations this build does not implement, so the page never sees a pretended success.
void addUnavailableCommands(Bridge& bridge, const QStringList& names);

// Plain-QVariant null, which reaches the page as JSON null.
QVariant jsonNull();

}  // namespace korvath::bridge
