import { installFakeBridge, type FakeBridge } from './fakeBridge.testing';
import { platform, type ShortcutEvent } from './index';

/** The shell event that carries every shortcut event, tagged with the channel it belongs to. */
const SHORTCUT_EVENT = 'global_shortcut:event';

describe('shell services inside the desktop shell', () => {
  let bridge: FakeBridge;
  beforeEach(() => {
    bridge = installFakeBridge();
  });
  afterEach(() => bridge.uninstall());

  it('queries, enables and disables start at login', async () => {
    let enabled = false;
    bridge.handle('autostart:is_enabled', () => enabled);
    bridge.handle('autostart:enable', () => {
      enabled = true;
      return null;
    });
    bridge.handle('autostart:disable', () => {
      throw new Error('cannot remove the entry');
    });
    expect(await platform.autostart.isEnabled()).toBe(false);
    await platform.autostart.setEnabled(true);
    expect(await platform.autostart.isEnabled()).toBe(true);
    await expect(platform.autostart.setEnabled(false)).rejects.toThrow('cannot remove the entry');
    expect(bridge.calls.map((c) => c.command)).toEqual([
      'autostart:is_enabled',
      'autostart:enable',
      'autostart:is_enabled',
      'autostart:disable',
    ]);
  });

  it('routes shortcut events to the channel that registered them', async () => {
    bridge.handle('global_shortcut:register', () => null);
    bridge.handle('global_shortcut:unregister', () => null);
    bridge.handle('global_shortcut:is_registered', ({ shortcut }) => shortcut === 'Alt+Shift+V');
    const first: ShortcutEvent[] = [];
    const second: ShortcutEvent[] = [];
    await platform.shortcuts.register('Alt+Shift+V', (e) => first.push(e));
    await platform.shortcuts.register(['F9', 'F10'], (e) => second.push(e));

    const [one, two] = bridge.calls.filter((c) => c.command === 'global_shortcut:register');
    expect(one.args.shortcuts).toEqual(['Alt+Shift+V']);
    expect(two.args.shortcuts).toEqual(['F9', 'F10']);
    expect(one.args.handler).not.toBe(two.args.handler);
    expect(bridge.listenerCount(SHORTCUT_EVENT)).toBe(1);

    bridge.emit(SHORTCUT_EVENT, { channel: one.args.handler, shortcut: 'Alt+Shift+V', id: 4, state: 'Pressed' });
    bridge.emit(SHORTCUT_EVENT, { channel: two.args.handler, shortcut: 'F9', id: 5, state: 'Released' });
    bridge.emit(SHORTCUT_EVENT, { channel: 999, shortcut: 'F9', id: 5, state: 'Pressed' });
    bridge.emit(SHORTCUT_EVENT, { channel: one.args.handler, shortcut: 'Alt+Shift+V', id: 4, state: 'Bogus' });
    expect(first).toEqual([{ shortcut: 'Alt+Shift+V', id: 4, state: 'Pressed' }]);
    expect(second).toEqual([{ shortcut: 'F9', id: 5, state: 'Released' }]);

    expect(await platform.shortcuts.isRegistered('Alt+Shift+V')).toBe(true);
    expect(await platform.shortcuts.isRegistered('F9')).toBe(false);

    await platform.shortcuts.unregister('Alt+Shift+V');
    bridge.emit(SHORTCUT_EVENT, { channel: one.args.handler, shortcut: 'Alt+Shift+V', id: 4, state: 'Released' });
    expect(first).toHaveLength(1);
    expect(bridge.calls.at(-1)).toEqual({
      command: 'global_shortcut:unregister',
      args: { shortcuts: ['Alt+Shift+V'] },
    });
  });

  it('passes a refused registration on and forgets its handler', async () => {
    bridge.handle('global_shortcut:register', () => {
      throw new Error('shortcut Alt+Shift+K could not be registered: another application holds Alt+Shift+K');
    });
    const seen: ShortcutEvent[] = [];
    await expect(platform.shortcuts.register('Alt+Shift+K', (e) => seen.push(e))).rejects.toThrow(
      'another application',
    );
    const { handler } = bridge.calls[0].args;
    bridge.emit(SHORTCUT_EVENT, { channel: handler, shortcut: 'Alt+Shift+K', id: 1, state: 'Pressed' });
    expect(seen).toEqual([]);
  });

  it('saves a file through the shell: saved when it names a path, cancelled otherwise', async () => {
    const answers: Array<string | null> = ['/home/u/a.png', null];
    bridge.handle('download_attachment_to_path', () => answers.shift() ?? null);
    expect(await platform.download.save('https://cdn.test/a.png', 'a.png')).toBe('saved');
    expect(await platform.download.save('https://cdn.test/a.png', 'a.png')).toBe('cancelled');
    expect(bridge.calls[0]).toEqual({
      command: 'download_attachment_to_path',
      args: { url: 'https://cdn.test/a.png', fileName: 'a.png' },
    });
    bridge.handle('download_attachment_to_path', () => {
      throw new Error('Dosya indirilemedi.');
    });
    await expect(platform.download.save('https://cdn.test/a.png', 'a.png')).rejects.toThrow('Dosya indirilemedi.');
  });
});
