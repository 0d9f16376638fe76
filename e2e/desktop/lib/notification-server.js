// A stand-in for the desktop's notification server: owns org.freedesktop.Notifications on the
// session bus, records every Notify call, and lets a test "click" a notification the way a user
// would (ActionInvoked, then NotificationClosed when the shell closes it).
import dbus from 'dbus-next';

const { Interface } = dbus.interface;
export const NOTIFICATIONS_NAME = 'org.freedesktop.Notifications';
export const NOTIFICATIONS_PATH = '/org/freedesktop/Notifications';

class NotificationServer extends Interface {
  #nextId = 1;
  notifications = [];
  closedIds = [];

  constructor() {
    super(NOTIFICATIONS_NAME);
  }

  GetCapabilities() {
    return ['actions', 'body', 'body-markup'];
  }

  Notify(appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout) {
    const id = replacesId || this.#nextId++;
    const pairs = [];
    for (let i = 0; i + 1 < actions.length; i += 2) pairs.push({ key: actions[i], label: actions[i + 1] });
    this.notifications.push({
      id,
      appName,
      appIcon,
      summary,
      body,
      actions: pairs,
      hints: Object.keys(hints),
      expireTimeout,
    });
    return id;
  }

  CloseNotification(id) {
    this.closedIds.push(id);
    this.NotificationClosed(id, 3);
  }

  GetServerInformation() {
    return ['korvath-e2e', 'korvath', '1.0', '1.2'];
  }

  ActionInvoked(id, actionKey) {
    return [id, actionKey];
  }
  NotificationClosed(id, reason) {
    return [id, reason];
  }
}

NotificationServer.configureMembers({
  methods: {
    GetCapabilities: { inSignature: '', outSignature: 'as' },
    Notify: { inSignature: 'susssasa{sv}i', outSignature: 'u' },
    CloseNotification: { inSignature: 'u', outSignature: '' },
    GetServerInformation: { inSignature: '', outSignature: 'ssss' },
  },
  signals: {
    ActionInvoked: { signature: 'us' },
    NotificationClosed: { signature: 'uu' },
  },
});

/** Claims the notification server's name; close() releases it. */
export async function startNotificationServer() {
  const bus = dbus.sessionBus();
  const server = new NotificationServer();
  bus.export(NOTIFICATIONS_PATH, server);
  const reply = await bus.requestName(NOTIFICATIONS_NAME, dbus.NameFlag.DO_NOT_QUEUE);
  if (reply !== dbus.RequestNameReply.PRIMARY_OWNER) {
    bus.disconnect();
    throw new Error(`could not own ${NOTIFICATIONS_NAME} on the session bus (reply ${reply})`);
  }
  return {
    get notifications() {
      return server.notifications;
    },
    get closedIds() {
      return server.closedIds;
    },
    /** What the notification server does when the user clicks the notification (or a button). */
    invokeAction(id, actionKey = 'default') {
      server.ActionInvoked(id, actionKey);
    },
    clear() {
      server.notifications.length = 0;
      server.closedIds.length = 0;
    },
    close: () => bus.disconnect(),
  };
}
