// Reads the session's Secret Service directly over D-Bus, to see what the app stored in the
// keyring without assuming how its keychain library names its attributes.
import dbus from 'dbus-next';

const BUS_NAME = 'org.freedesktop.secrets';
const SERVICE_IFACE = 'org.freedesktop.Secret.Service';
const PROPS_IFACE = 'org.freedesktop.DBus.Properties';

/** Every item of every collection: {label, attributes, secret}. */
export async function listSecrets() {
  const bus = dbus.sessionBus();
  try {
    const root = await bus.getProxyObject(BUS_NAME, '/org/freedesktop/secrets');
    const service = root.getInterface(SERVICE_IFACE);
    const [, sessionPath] = await service.OpenSession('plain', new dbus.Variant('s', ''));
    const collections = (await root.getInterface(PROPS_IFACE).Get(SERVICE_IFACE, 'Collections')).value;
    const secrets = [];
    for (const collectionPath of collections) {
      const collection = await bus.getProxyObject(BUS_NAME, collectionPath);
      const items = (await collection.getInterface(PROPS_IFACE).Get('org.freedesktop.Secret.Collection', 'Items'))
        .value;
      for (const itemPath of items) {
        const item = await bus.getProxyObject(BUS_NAME, itemPath);
        const props = item.getInterface(PROPS_IFACE);
        const attributes = (await props.Get('org.freedesktop.Secret.Item', 'Attributes')).value;
        const label = (await props.Get('org.freedesktop.Secret.Item', 'Label')).value;
        const [, , value] = await item.getInterface('org.freedesktop.Secret.Item').GetSecret(sessionPath);
        secrets.push({ label, attributes, secret: Buffer.from(value).toString('utf8') });
      }
    }
    return secrets;
  } finally {
    bus.disconnect();
  }
}
