/*
 * Grabs key combinations on the X server's root window through its own xcb connection and turns
 * the key events into one press report and one release report per hold. Each grab turns the key
 * name into a keysym, finds every keycode that carries it, and grabs each keycode under each Caps
 * Lock/Num Lock combination. The keycodes and modifier mask are kept so events can be matched and
 * the grab released later. Events are read when the socket notifier fires, or when scheduleRead
 * queues a read after a round trip. m_held maps each pressed keycode to its accelerator, which
 * drops repeats and pairs each release with its press.
 */
#include "platform/X11GlobalShortcutBackend.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// xkb.h names a struct member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace korvath::platform {

Q_LOGGING_CATEGORY(lcShortcuts, "korvath.shortcuts")

namespace {

using services::Accelerator;

// Only these bits take part in matching an event to a grab, so lock keys and other modifiers in
// the event state are ignored.
constexpr quint16 kRelevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// Caps Lock and Num Lock: a shortcut must work whether they are on or off.
constexpr quint16 kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Maps Accelerator flags to X modifier bits, with Alt on Mod1 and Super on Mod4; for example,
// Control plus Shift gives CONTROL | SHIFT.
quint16 modifierMask(unsigned modifiers)
{
    quint16 mask = 0;
    if (modifiers & Accelerator::Control)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Accelerator::Alt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Accelerator::Shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Accelerator::Super)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

xcb_keysym_t keysymFor(const QString& key)
{
    // A single character keeps its code, with A–Z lowered: "K" becomes 'k' and "7" stays '7'. A
    // lone "F" is handled here as the letter f.
    if (key.size() == 1) {
        const char16_t c = key.at(0).unicode();
        return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;  // XK_a.., XK_0..
    }
    // Names of two or three characters that start with F count up from F1: "F5" gives 0xffbe + 5 -
    // 1 = 0xffc2.
    if (key.startsWith(u'F') && key.size() <= 3)
        return 0xffbe + key.mid(1).toUInt() - 1;  // XK_F1..
    static const QHash<QString, xcb_keysym_t> named = {
        {QStringLiteral("Space"), 0x0020},  {QStringLiteral("Escape"), 0xff1b},    {QStringLiteral("Enter"), 0xff0d},
        {QStringLiteral("Tab"), 0xff09},    {QStringLiteral("Backspace"), 0xff08}, {QStringLiteral("Delete"), 0xffff},
        {QStringLiteral("Insert"), 0xff63}, {QStringLiteral("Home"), 0xff50},      {QStringLiteral("End"), 0xff57},
        {QStringLiteral("PageUp"), 0xff55}, {QStringLiteral("PageDown"), 0xff56},  {QStringLiteral("Left"), 0xff51},
        {QStringLiteral("Up"), 0xff52},     {QStringLiteral("Right"), 0xff53},     {QStringLiteral("Down"), 0xff54},
    };
    // An unknown name yields 0, which grab reports as a missing key.
    return named.value(key, 0);
}

}  // namespace

std::unique_ptr<X11GlobalShortcutBackend> X11GlobalShortcutBackend::connectTo(const QByteArray& displayName)
{
    int screen = 0;
    // An empty name passes nullptr, which makes xcb use the DISPLAY environment variable.
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screen);
    // A connection that failed still has to be released with xcb_disconnect.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11GlobalShortcutBackend>(new X11GlobalShortcutBackend(connection, screen));
}

X11GlobalShortcutBackend::X11GlobalShortcutBackend(xcb_connection_t* connection, int screen)
    : m_connection(connection)
    , m_keySymbols(xcb_key_symbols_alloc(connection))
{
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the screen number that xcb_connect reported, so grabs go on that screen's root
    // window.
    for (int i = 0; i < screen && roots.rem; ++i)
        xcb_screen_next(&roots);
    m_root = roots.data->root;
    // Chooses between repeat suppression done by the server and the time-stamp check in
    // handleRelease.
    enableDetectableAutoRepeat();

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11GlobalShortcutBackend::readEvents);
}

X11GlobalShortcutBackend::~X11GlobalShortcutBackend()
{
    delete m_notifier;  // before its descriptor closes
    std::free(m_pendingEvent);
    if (m_keySymbols)
        xcb_key_symbols_free(m_keySymbols);
    xcb_disconnect(m_connection);  // the server drops this connection's grabs
}

void X11GlobalShortcutBackend::enableDetectableAutoRepeat()
{
    // Without XKB on the server, m_detectableAutoRepeat is left untouched and handleRelease
    // filters repeats by time stamp.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return;
    // XKB needs use_extension before any other XKB request; the reply is only waited for and then
    // freed.
    std::free(xcb_xkb_use_extension_reply(m_connection, xcb_xkb_use_extension(m_connection, 1, 0), nullptr));
    constexpr uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    auto* reply = xcb_xkb_per_client_flags_reply(
        m_connection, xcb_xkb_per_client_flags(m_connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr);
    // The server answers with the flags now in effect, so the flag counts as on only if it
    // actually took.
    m_detectableAutoRepeat = reply && (reply->value & flag);
    std::free(reply);
}

std::optional<QString> X11GlobalShortcutBackend::grab(const Accelerator& accelerator)
{
    if (xcb_connection_has_error(m_connection))
        return QStringLiteral("the connection to the X server is lost");
    const xcb_keysym_t keysym = keysymFor(accelerator.key);
    xcb_keycode_t* found = keysym ? xcb_key_symbols_get_keycode(m_keySymbols, keysym) : nullptr;
    QList<quint8> keycodes;
    // The returned list ends at XCB_NO_SYMBOL and is malloc'd, hence std::free. A key that sits on
    // several keycodes is grabbed on each one, once.
    for (xcb_keycode_t* code = found; code && *code != XCB_NO_SYMBOL; ++code)
        if (!keycodes.contains(*code))
            keycodes << *code;
    std::free(found);
    if (keycodes.isEmpty())
        return QStringLiteral("this keyboard has no %1 key").arg(accelerator.key);

    // Each keycode is grabbed under the 4 lock combinations, so a key on 2 keycodes sends 8
    // checked grab requests. All of them are sent before any is checked, so they share one round
    // trip.
    const quint16 modifiers = modifierMask(accelerator.modifiers);
    QList<xcb_void_cookie_t> cookies;
    for (const quint8 keycode : std::as_const(keycodes))
        for (const quint16 locks : kLockCombinations)
            cookies << xcb_grab_key_checked(m_connection, 0, m_root, modifiers | locks, keycode, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    for (const xcb_void_cookie_t& cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    scheduleRead();
    // One refusal undoes every grab made by this call, including those that succeeded, so no
    // partial grab stays behind.
    if (refused) {
        ungrabKeys(keycodes, modifiers);
        return QStringLiteral("another application holds %1").arg(accelerator.canonical());
    }
    m_grabs.append(Grab{accelerator, keycodes, modifiers});
    return std::nullopt;
}

void X11GlobalShortcutBackend::release(const Accelerator& accelerator)
{
    // Only the first grab equal to the accelerator is removed. Its m_held entries go too, so a key
    // held at that moment gets no release report.
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        if (!(m_grabs.at(i).accelerator == accelerator))
            continue;
        const Grab grab = m_grabs.takeAt(i);
        ungrabKeys(grab.keycodes, grab.modifiers);
        for (const quint8 keycode : grab.keycodes)
            m_held.remove(keycode);
        scheduleRead();
        return;
    }
}

void X11GlobalShortcutBackend::ungrabKeys(const QList<quint8>& keycodes, quint16 modifiers)
{
    for (const quint8 keycode : keycodes)
        for (const quint16 locks : kLockCombinations)
            xcb_ungrab_key(m_connection, keycode, m_root, modifiers | locks);
    // Ungrab requests are unchecked, so only a flush sends them.
    xcb_flush(m_connection);
}

// Replies read while waiting can pull events into xcb's queue without waking the notifier.
void X11GlobalShortcutBackend::scheduleRead()
{
    QMetaObject::invokeMethod(this, &X11GlobalShortcutBackend::readEvents, Qt::QueuedConnection);
}

void X11GlobalShortcutBackend::readEvents()
{
    for (;;) {
        // An event stashed by handleRelease is handled before polling for new ones, which keeps
        // events in order.
        auto* event =
            m_pendingEvent ? static_cast<xcb_generic_event_t*>(m_pendingEvent) : xcb_poll_for_event(m_connection);
        m_pendingEvent = nullptr;
        if (!event)
            break;
        handle(event);
        std::free(event);
    }
    // Once the connection has failed, the notifier is disabled so its descriptor no longer wakes
    // this object.
    if (xcb_connection_has_error(m_connection)) {
        qCWarning(lcShortcuts) << "the X server connection for global shortcuts is lost";
        m_notifier->setEnabled(false);
    }
}

const X11GlobalShortcutBackend::Grab* X11GlobalShortcutBackend::findGrab(quint8 keycode, quint16 state) const
{
    for (const Grab& grab : m_grabs)
        if (grab.keycodes.contains(keycode) && (state & kRelevantModifiers) == grab.modifiers)
            return &grab;
    return nullptr;
}

void X11GlobalShortcutBackend::handle(void* raw)
{
    auto* event = static_cast<xcb_generic_event_t*>(raw);
    // The top bit marks events sent by another client; masking it off treats those like real key
    // events.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        // A press on a keycode that is already held is a repeat and produces no second report.
        if (m_held.contains(press->detail))
            return;  // auto-repeat of a held shortcut
        if (const Grab* grab = findGrab(press->detail, press->state)) {
            m_held.insert(press->detail, grab->accelerator);
            report(grab->accelerator, true);
        }
        return;
    }
    case XCB_KEY_RELEASE: {
        const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
        handleRelease(release->detail, release->time);
        return;
    }
    case XCB_MAPPING_NOTIFY:
        // Keeps the keysym table current when the keyboard mapping changes; grabs already made
        // keep their old keycodes.
        xcb_refresh_keyboard_mapping(m_keySymbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
        return;
    default:
        return;
    }
}

void X11GlobalShortcutBackend::handleRelease(quint8 keycode, quint32 time)
{
    if (!m_held.contains(keycode))
        return;
    // With detectable auto-repeat the server sends no release until the key really goes up, so the
    // release is reported directly.
    if (!m_detectableAutoRepeat) {
        // Without XKB a held key repeats as release + press with the same time stamp.
        xcb_generic_event_t* next = xcb_poll_for_queued_event(m_connection);
        if (next && (next->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(next);
            // A matching press means the key is still down: both events are swallowed and the key
            // stays held.
            if (press->detail == keycode && press->time == time) {
                std::free(next);
                return;
            }
        }
        // Any other queued event, or none, is kept for readEvents to handle next rather than being
        // lost.
        m_pendingEvent = next;
    }
    report(m_held.take(keycode), false);
}

}  // namespace korvath::platform
