/*
 * Builds one lookup table on first use from two constant lists. Every shell command is Allowed,
 * and each service operation is Allowed or NotGranted according to its flag. accessFor answers
 * from that table, treating any absent name as Unknown, and allowedCommands returns the Allowed
 * names sorted. Bridge uses accessFor both when registering handlers and when dispatching calls,
 * so a new command needs an entry here before a handler for it can be registered.
 */
#include "bridge/CommandGrants.h"

#include <QHash>

namespace korvath::bridge {

namespace {

// A service operation named "<service>:<operation>", paired with whether the window's capability
// grants it.
struct Operation {
    const char* name;
    // False keeps the name known, so a call gets "command not allowed" rather than "unknown
    // command".
    bool granted;
};

// The shell's own commands: always allowed.
constexpr const char* kShellCommands[] = {
    "open_external_url",
    "download_attachment_to_path",
    "upload_presigned_post",
    "sync_tray_menu_state",
    "check_for_app_update",
    "install_app_update",
    // session tokens in the OS credential store
    "credential_get",
    "credential_set",
    "credential_delete",
};

// Service operations known to the bridge, with the window capability's grant.
constexpr Operation kOperations[] = {
    // application info
    {"app:name", true},
    {"app:version", true},
    {"app:identifier", true},
    {"app:framework_version", true},
    {"app:bundle_type", true},
    {"app:show", false},
    {"app:hide", false},
    {"app:set_theme", false},
    {"app:default_window_icon", false},
    // events
    {"event:emit", true},
    {"event:emit_to", true},
    // window: all queries and a few actions
    {"window:get_all_windows", true},
    {"window:title", true},
    {"window:scale_factor", true},
    {"window:inner_position", true},
    {"window:outer_position", true},
    {"window:inner_size", true},
    {"window:outer_size", true},
    {"window:current_monitor", true},
    {"window:primary_monitor", true},
    {"window:available_monitors", true},
    {"window:monitor_from_point", true},
    {"window:cursor_position", true},
    {"window:theme", true},
    {"window:is_fullscreen", true},
    {"window:is_minimized", true},
    {"window:is_maximized", true},
    {"window:is_focused", true},
    {"window:is_decorated", true},
    {"window:is_resizable", true},
    {"window:is_maximizable", true},
    {"window:is_minimizable", true},
    {"window:is_closable", true},
    {"window:is_visible", true},
    {"window:is_enabled", true},
    {"window:is_always_on_top", true},
    {"window:close", true},
    {"window:minimize", true},
    {"window:unminimize", true},
    {"window:show", true},
    {"window:set_focus", true},
    {"window:toggle_maximize", true},
    {"window:start_dragging", true},
    {"window:request_user_attention", true},
    {"window:create", false},
    {"window:destroy", false},
    {"window:hide", false},
    {"window:maximize", false},
    {"window:unmaximize", false},
    {"window:center", false},
    {"window:set_size", false},
    {"window:set_min_size", false},
    {"window:set_max_size", false},
    {"window:set_position", false},
    {"window:set_title", false},
    {"window:set_decorations", false},
    {"window:set_always_on_top", false},
    {"window:set_always_on_bottom", false},
    {"window:set_fullscreen", false},
    {"window:set_resizable", false},
    {"window:set_icon", false},
    {"window:set_skip_taskbar", false},
    {"window:set_cursor_icon", false},
    {"window:set_cursor_position", false},
    {"window:set_enabled", false},
    {"window:start_resize_dragging", false},
    // web view
    {"webview:get_all_webviews", true},
    {"webview:webview_position", true},
    {"webview:webview_size", true},
    {"webview:internal_toggle_devtools", true},
    {"webview:create_webview", false},
    {"webview:create_webview_window", false},
    {"webview:set_webview_size", false},
    {"webview:set_webview_position", false},
    // deep links
    {"deep_link:get_current", true},
    {"deep_link:register", false},
    {"deep_link:unregister", false},
    {"deep_link:is_registered", false},
    // native notifications: everything
    {"notification:is_permission_granted", true},
    {"notification:request_permission", true},
    {"notification:permission_state", true},
    {"notification:notify", true},
    {"notification:batch", true},
    {"notification:cancel", true},
    {"notification:get_pending", true},
    {"notification:get_active", true},
    {"notification:remove_active", true},
    {"notification:register_action_types", true},
    {"notification:register_listener", true},
    {"notification:create_channel", true},
    {"notification:delete_channel", true},
    {"notification:list_channels", true},
    // start at login
    {"autostart:is_enabled", true},
    {"autostart:enable", true},
    {"autostart:disable", true},
    // global shortcuts
    {"global_shortcut:register", true},
    {"global_shortcut:unregister", true},
    {"global_shortcut:is_registered", true},
    {"global_shortcut:unregister_all", false},
    // updater: the web client goes through the shell's update commands instead
    {"updater:check", false},
    {"updater:download", false},
    {"updater:install", false},
    {"updater:download_and_install", false},
};

// The function-local static is built once, with thread-safe initialisation, and lives until
// program exit; callers receive a reference to it.
const QHash<QString, CommandAccess>& table()
{
    static const QHash<QString, CommandAccess> access = [] {
        QHash<QString, CommandAccess> out;
        // The two lists cannot collide: every operation name carries a colon-separated service
        // prefix and no shell command does. If one ever did, the later operation insert would
        // decide the access.
        for (const char* name : kShellCommands)
            out.insert(QString::fromLatin1(name), CommandAccess::Allowed);
        for (const auto& op : kOperations)
            out.insert(QString::fromLatin1(op.name), op.granted ? CommandAccess::Allowed : CommandAccess::NotGranted);
        return out;
    }();
    return access;
}

}  // namespace

CommandAccess accessFor(const QString& command)
{
    // Matching is exact and case-sensitive. For example, "window:close" gives Allowed,
    // "window:hide" gives NotGranted, and both "Window:close" and "window:fly" give Unknown.
    return table().value(command, CommandAccess::Unknown);
}

QStringList allowedCommands()
{
    QStringList out;
    // Every call to table() returns the same static, so cbegin and cend belong to one hash.
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        if (it.value() == CommandAccess::Allowed)
            out << it.key();
    // QHash iteration order is unspecified, so sorting makes the list stable between runs.
    out.sort();
    return out;
}

}  // namespace korvath::bridge
