/*
 * Maps parsed accelerators to page registrations keyed by their canonical text, and drives the
 * backend's grabs. onKey is installed as the backend's key handler in the constructor. It looks up
 * the canonical key and emits shortcutEvent, which registerWith forwards under kShortcutEvent. The
 * destructor clears the handler before it releases every grab. Without a backend, register rejects
 * and unregister only drops records.
 */
#include "services/GlobalShortcutService.h"

#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "platform/GlobalShortcutBackend.h"

#include <QJsonArray>
#include <QVariantMap>

namespace korvath::services {

namespace {

// `name`: a list of strings.
QStringList readStringList(bridge::ArgumentReader& read, const QJsonObject& args, const QString& name)
{
    // A value that is not an array gives an empty toArray and valid is false. Any non-string item
    // also clears valid, so ["A", 3] yields an empty list plus a recorded error.
    const QJsonValue value = args.value(name);
    QStringList out;
    bool valid = value.isArray();
    for (const QJsonValue& item : value.toArray()) {
        valid = valid && item.isString();
        out << item.toString();
    }
    read.expect(name, valid, "a list of strings");
    return valid ? out : QStringList();
}

}  // namespace

GlobalShortcutService::GlobalShortcutService(platform::GlobalShortcutBackend* backend, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
{
    // The handler holds this pointer, which is why the destructor clears it before releasing.
    if (m_backend)
        m_backend->setKeyHandler([this](const Accelerator& accelerator, bool pressed) { onKey(accelerator, pressed); });
}

GlobalShortcutService::~GlobalShortcutService()
{
    if (!m_backend)
        return;
    m_backend->setKeyHandler({});
    for (const auto& registration : std::as_const(m_registrations))
        m_backend->release(registration.accelerator);
}

std::optional<QString> GlobalShortcutService::registerShortcuts(const QStringList& texts, qint64 channel)
{
    QList<Accelerator> parsed;
    // Every text is parsed before the backend is touched. An invalid text therefore rejects with
    // nothing grabbed, and that error wins over a missing backend.
    for (const QString& text : texts) {
        const auto accelerator = Accelerator::parse(text);
        if (!accelerator)
            return QStringLiteral("invalid shortcut: %1").arg(text);
        parsed << *accelerator;
    }
    if (!m_backend)
        return QStringLiteral("global shortcuts are not available on this desktop");

    // Grab every combination not held yet first; the registrations change only once all are
    // taken, so a refusal leaves the ones registered before exactly as they were.
    QHash<QString, Accelerator> taken;  // by Accelerator::canonical()
    // Combinations held by earlier calls, and repeats within this list (e.g. "Ctrl+K" and
    // "control+k"), are grabbed once. The recording loop below then inserts every entry, so a
    // later repeat wins with its own text, and each call gives fresh ids even to shortcuts already
    // held.
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const Accelerator& accelerator = parsed.at(i);
        const QString key = accelerator.canonical();
        if (m_registrations.contains(key) || taken.contains(key))
            continue;
        // On a refusal, only the grabs taken in this call are released. Earlier registrations keep
        // their grabs and channels.
        if (const auto refused = m_backend->grab(accelerator)) {
            for (const Accelerator& undo : std::as_const(taken))
                m_backend->release(undo);
            // Parsing returned on the first failure, so parsed and texts line up index for index,
            // and texts.at(i) names the refused entry as the page wrote it.
            return QStringLiteral("shortcut %1 could not be registered: %2").arg(texts.at(i), *refused);
        }
        taken.insert(key, accelerator);
    }
    // Registering again (a reloaded page) moves the shortcut to the new channel.
    for (qsizetype i = 0; i < parsed.size(); ++i)
        m_registrations.insert(parsed.at(i).canonical(), Registration{texts.at(i), parsed.at(i), m_nextId++, channel});
    return std::nullopt;
}

void GlobalShortcutService::unregisterShortcuts(const QStringList& texts)
{
    for (const QString& text : texts) {
        const auto accelerator = Accelerator::parse(text);
        if (!accelerator)
            continue;
        // The backend release happens only for a combination this service actually held.
        // Unparsable or unknown texts are ignored.
        if (m_registrations.remove(accelerator->canonical()) && m_backend)
            m_backend->release(*accelerator);
    }
}

bool GlobalShortcutService::isRegistered(const QString& text) const
{
    const auto accelerator = Accelerator::parse(text);
    return accelerator && m_registrations.contains(accelerator->canonical());
}

void GlobalShortcutService::onKey(const Accelerator& accelerator, bool pressed)
{
    // Keys the backend reports for combinations not in the table, such as one that was just
    // unregistered, produce no event.
    const auto it = m_registrations.constFind(accelerator.canonical());
    if (it == m_registrations.cend())
        return;
    emit shortcutEvent(QVariantMap{
        {QStringLiteral("channel"), it->channel},
        {QStringLiteral("shortcut"), it->text},
        {QStringLiteral("id"), it->id},
        {QStringLiteral("state"), pressed ? QStringLiteral("Pressed") : QStringLiteral("Released")},
    });
}

void GlobalShortcutService::registerWith(bridge::Bridge& bridge)
{
    using bridge::Reply;
    bridge.addCommand(QStringLiteral("global_shortcut:register"),
                      [this](const QString& command, const QJsonObject& args, const Reply& reply) {
                          bridge::ArgumentReader read(command, args);
                          const QStringList shortcuts = readStringList(read, args, QStringLiteral("shortcuts"));
                          // The channel arrives as a JSON number and is truncated to an integer,
                          // so 3.7 becomes channel 3.
                          const double channel = read.number(QStringLiteral("handler"));
                          if (!read.ok())
                              return reply.reject(read.error());
                          // An empty shortcuts list passes validation, changes nothing and
                          // resolves.
                          if (const auto error = registerShortcuts(shortcuts, static_cast<qint64>(channel)))
                              return reply.reject(*error);
                          reply.resolve();
                      });
    bridge.addCommand(QStringLiteral("global_shortcut:unregister"),
                      [this](const QString& command, const QJsonObject& args, const Reply& reply) {
                          bridge::ArgumentReader read(command, args);
                          const QStringList shortcuts = readStringList(read, args, QStringLiteral("shortcuts"));
                          if (!read.ok())
                              return reply.reject(read.error());
                          unregisterShortcuts(shortcuts);
                          reply.resolve();
                      });
    bridge.addCommand(QStringLiteral("global_shortcut:is_registered"),
                      [this](const QString& command, const QJsonObject& args, const Reply& reply) {
                          bridge::ArgumentReader read(command, args);
                          const QString shortcut = read.string(QStringLiteral("shortcut"));
                          if (!read.ok())
                              return reply.reject(read.error());
                          // Text that does not parse resolves false rather than rejecting.
                          reply.resolve(isRegistered(shortcut));
                      });
    bridge.forwardEvent(this, &GlobalShortcutService::shortcutEvent, QString::fromLatin1(kShortcutEvent));
}

}  // namespace korvath::services
