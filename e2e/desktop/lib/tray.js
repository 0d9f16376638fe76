// Drives the app's tray icon the way a desktop's tray host would: StatusNotifierItem.Activate
// for a left click, and the exported com.canonical.dbusmenu for the context menu.
import dbus from 'dbus-next';
import { waitFor } from '../../lib/processes.js';
import { WATCHER_NAME, WATCHER_PATH } from './fake-watcher.js';

const ITEM_IFACE = 'org.kde.StatusNotifierItem';
const MENU_IFACE = 'com.canonical.dbusmenu';
const ITEM_PATH = '/StatusNotifierItem';

export class TrayDriver {
  #bus = dbus.sessionBus();

  /** The service name of the newest registered tray item whose owner is still on the bus. */
  async #liveItemService() {
    const watcher = await this.#bus.getProxyObject(WATCHER_NAME, WATCHER_PATH);
    const props = watcher.getInterface('org.freedesktop.DBus.Properties');
    const items = (await props.Get(WATCHER_NAME, 'RegisteredStatusNotifierItems')).value;
    const busObject = await this.#bus.getProxyObject('org.freedesktop.DBus', '/org/freedesktop/DBus');
    const daemon = busObject.getInterface('org.freedesktop.DBus');
    for (const entry of [...items].reverse()) {
      // Items register either as a bus name or as "<name>/<path>"; only the name matters here.
      const service = entry.startsWith('/') ? null : entry.split('/')[0];
      if (service && (await daemon.NameHasOwner(service))) return service;
    }
    return null;
  }

  async #item({ timeout = 10000 } = {}) {
    const service = await waitFor(() => this.#liveItemService(), {
      timeout,
      message: 'the tray icon to register with the status notifier watcher',
    });
    const object = await this.#bus.getProxyObject(service, ITEM_PATH);
    return { service, object };
  }

  /** Resolves once a live tray item is registered. */
  async waitForItem(options) {
    return (await this.#item(options)).service;
  }

  /** A left click on the tray icon. */
  async activate() {
    const { object } = await this.#item();
    await object.getInterface(ITEM_IFACE).Activate(0, 0);
  }

  async #menu() {
    const { service, object } = await this.#item();
    const props = object.getInterface('org.freedesktop.DBus.Properties');
    const menuPath = (await props.Get(ITEM_IFACE, 'Menu')).value;
    const menu = await this.#bus.getProxyObject(service, menuPath);
    return menu.getInterface(MENU_IFACE);
  }

  /** The context menu as a flat list of {id, label, enabled, checked, depth}. */
  async menuEntries() {
    const menu = await this.#menu();
    const [, layout] = await menu.GetLayout(0, -1, []);
    const entries = [];
    const walk = ([id, props, children], depth) => {
      if (id !== 0) {
        entries.push({
          id,
          depth,
          label: props.label?.value ?? '',
          type: props.type?.value ?? 'standard',
          enabled: props.enabled?.value ?? true,
          checked: props['toggle-state']?.value === 1,
        });
      }
      for (const child of children) walk(child.value, depth + 1);
    };
    walk(layout, 0);
    return entries;
  }

  /** Chooses the context-menu entry with this exact label. */
  async clickMenuItem(label) {
    const entries = await this.menuEntries();
    const entry = entries.find((e) => e.label === label);
    if (!entry) {
      throw new Error(`no tray menu entry "${label}"; entries: ${entries.map((e) => e.label).join(' | ')}`);
    }
    const menu = await this.#menu();
    const timestamp = Math.floor(Date.now() / 1000) >>> 0;
    await menu.Event(entry.id, 'clicked', new dbus.Variant('s', ''), timestamp);
  }

  close() {
    this.#bus.disconnect();
  }
}
