// A minimal org.kde.StatusNotifierWatcher on the session bus. With it Qt believes a tray host
// exists and exports the tray icon as a StatusNotifierItem (plus its dbusmenu), which the tests
// then drive over D-Bus; plain Xvfb has no tray at all.
import dbus from 'dbus-next';

const { Interface, ACCESS_READ } = dbus.interface;
export const WATCHER_NAME = 'org.kde.StatusNotifierWatcher';
export const WATCHER_PATH = '/StatusNotifierWatcher';

class StatusNotifierWatcher extends Interface {
  #items = [];

  constructor() {
    super(WATCHER_NAME);
  }

  get RegisteredStatusNotifierItems() {
    return this.#items;
  }
  get IsStatusNotifierHostRegistered() {
    return true;
  }
  get ProtocolVersion() {
    return 0;
  }

  RegisterStatusNotifierItem(service) {
    if (!this.#items.includes(service)) this.#items.push(service);
    this.StatusNotifierItemRegistered(service);
  }

  RegisterStatusNotifierHost() {}

  StatusNotifierItemRegistered(service) {
    return service;
  }
  StatusNotifierItemUnregistered(service) {
    return service;
  }
  StatusNotifierHostRegistered() {}
}

StatusNotifierWatcher.configureMembers({
  properties: {
    RegisteredStatusNotifierItems: { signature: 'as', access: ACCESS_READ },
    IsStatusNotifierHostRegistered: { signature: 'b', access: ACCESS_READ },
    ProtocolVersion: { signature: 'i', access: ACCESS_READ },
  },
  methods: {
    RegisterStatusNotifierItem: { inSignature: 's', outSignature: '' },
    RegisterStatusNotifierHost: { inSignature: 's', outSignature: '' },
  },
  signals: {
    StatusNotifierItemRegistered: { signature: 's' },
    StatusNotifierItemUnregistered: { signature: 's' },
    StatusNotifierHostRegistered: { signature: '' },
  },
});

/** Claims the watcher name on the session bus; resolves to a handle whose close() releases it. */
export async function startFakeWatcher() {
  const bus = dbus.sessionBus();
  bus.export(WATCHER_PATH, new StatusNotifierWatcher());
  const reply = await bus.requestName(WATCHER_NAME, dbus.NameFlag.DO_NOT_QUEUE);
  if (reply !== dbus.RequestNameReply.PRIMARY_OWNER) {
    bus.disconnect();
    throw new Error(`could not own ${WATCHER_NAME} on the session bus (reply ${reply})`);
  }
  return { close: () => bus.disconnect() };
}
