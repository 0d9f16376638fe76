// Reads and answers the shell's modal box (the page's alert, confirm or prompt) through the
// test-only D-Bus object of a build with the test hooks. The page waits for the answer, so it
// cannot be driven over DevTools meanwhile.
import dbus from 'dbus-next';

const SERVICE = 'org.korvath.TestHooks';
const PATH = '/dialogs';
const IFACE = 'org.korvath.TestHooks.Dialogs';

export class DialogDriver {
  #bus = dbus.sessionBus();

  async #hook() {
    const object = await this.#bus.getProxyObject(SERVICE, PATH);
    return object.getInterface(IFACE);
  }

  /** The open box ({kind, title, text, buttons, hasIcon, windowModal, ...}), or null. */
  async current() {
    const box = JSON.parse(await (await this.#hook()).Current());
    return box.kind ? box : null;
  }

  /** Presses the box's accepting or rejecting button; a prompt takes `value` first. */
  async answer(accept, value = '') {
    if (!(await (await this.#hook()).Answer(accept, value))) throw new Error('no box to answer');
  }

  close() {
    this.#bus.disconnect();
  }
}
