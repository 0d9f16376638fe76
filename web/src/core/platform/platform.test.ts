import { AUTOSTART_UNAVAILABLE_MESSAGE, POPUP_BLOCKED_MESSAGE, UPDATER_UNAVAILABLE_MESSAGE } from './browserPlatform';
import { installFakeBridge, type FakeBridge } from './fakeBridge.testing';
import { platform, resetBrowserPlatformForTests } from './index';

afterEach(() => vi.restoreAllMocks());

it.each([
  ['a plain browser', false, 'browser'],
  ['the desktop shell', true, 'desktop'],
])(
  'in %s, tells which host it is and whether it has an app window, the updater, notifications and a save dialog',
  (_, inShell, kind) => {
    const bridge = inShell ? installFakeBridge() : null;
    try {
      expect({
        kind: platform.kind,
        appWindow: platform.window.isAppWindow,
        updater: platform.updater.available,
        notifications: platform.notifications.available,
        saveDialog: platform.download.asksWhereToSave,
      }).toEqual({ kind, appWindow: inShell, updater: inShell, notifications: inShell, saveDialog: inShell });
    } finally {
      bridge?.uninstall();
    }
  },
);

describe('platform in a plain browser', () => {
  it.each([
    ['checking for an update', () => platform.updater.check(), UPDATER_UNAVAILABLE_MESSAGE],
    ['installing an update', () => platform.updater.install(), UPDATER_UNAVAILABLE_MESSAGE],
    ['turning start at login on', () => platform.autostart.setEnabled(true), AUTOSTART_UNAVAILABLE_MESSAGE],
    [
      'registering a global shortcut',
      () => platform.shortcuts.register('F9', () => undefined),
      'not available in the browser',
    ],
    [
      'showing a notification',
      () => platform.notifications.notify({ title: 't', body: 'b', extra: {} }),
      'not available in the browser',
    ],
  ])('refuses %s with its text', async (_, operation, text) => {
    await expect(operation()).rejects.toThrow(text);
  });

  it('answers what only the shell has as absent', async () => {
    expect(await platform.window.isMaximized()).toBe(false);
    expect(await platform.autostart.isEnabled()).toBe(false);
    expect(await platform.notifications.isPermissionGranted()).toBe(false);
    expect(await platform.deepLinks.startupLinks()).toEqual([]);
    const file = new File(['x'], 'a.txt');
    expect(await platform.upload.presignedPost({ url: 'http://127.0.0.1:9/b', fields: {}, file })).toBe('unsupported');
  });

  it.each([
    ['window resizes', (h: () => void) => platform.window.onResized(h)],
    ['update progress', (h: () => void) => platform.updater.onProgress(h)],
    ['notification clicks', (h: () => void) => platform.notifications.onAction(h)],
    ['tray choices', (h: () => void) => platform.tray.onAction(h)],
    ['new deep links', (h: () => void) => platform.deepLinks.onNewLinks(h)],
  ])('hears no %s and ends the subscription quietly', async (_, subscribe) => {
    const stop = await subscribe(() => undefined);
    expect(() => stop()).not.toThrow();
  });

  it('keeps credentials in memory until a fresh page', async () => {
    await platform.credentials.set('accessToken', 'secret');
    await platform.credentials.set('refreshToken', 'other');
    await platform.credentials.delete('refreshToken');
    expect(await platform.credentials.get('accessToken')).toBe('secret');
    expect(await platform.credentials.get('refreshToken')).toBeNull();
    resetBrowserPlatformForTests();
    expect(await platform.credentials.get('accessToken')).toBeNull();
    expect(localStorage.length + sessionStorage.length).toBe(0);
  });

  it('asks the tab for focus when the window should come forward', async () => {
    const focus = vi.spyOn(window, 'focus').mockImplementation(() => undefined);
    await platform.window.setFocus();
    expect(focus).toHaveBeenCalledTimes(1);
  });

  it('downloads a file through a temporary link that sends no referrer', async () => {
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this);
    });
    expect(await platform.download.save('https://cdn.test/a/cat.png', 'cat.png')).toBe('started');
    expect(
      clicked.map(({ href, download, target, rel, referrerPolicy }) => ({
        href,
        download,
        target,
        rel,
        referrerPolicy,
      })),
    ).toEqual([
      {
        href: 'https://cdn.test/a/cat.png',
        download: 'cat.png',
        target: '_blank',
        rel: 'noopener noreferrer',
        referrerPolicy: 'no-referrer',
      },
    ]);
    expect(clicked[0].isConnected).toBe(false);
  });

  describe('opening a web link', () => {
    it('fails with the pop-up text when the browser refuses a new tab', async () => {
      vi.spyOn(window, 'open').mockReturnValue(null);
      await expect(platform.openExternal('https://example.com/')).rejects.toThrow(POPUP_BLOCKED_MESSAGE);
    });

    it('opens a detached tab and navigates it without a referrer', async () => {
      const tabDocument = document.implementation.createHTMLDocument('');
      const tab = { opener: window as unknown, document: tabDocument, location: { replace: vi.fn() } };
      const open = vi.spyOn(window, 'open').mockReturnValue(tab as unknown as Window);
      const clicks: HTMLAnchorElement[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
        clicks.push(this);
      });

      await platform.openExternal('https://example.com/page?q=1');

      expect(open).toHaveBeenCalledWith('', '_blank');
      expect(tab.opener).toBeNull();
      expect(clicks).toHaveLength(1);
      expect(clicks[0].ownerDocument).toBe(tabDocument);
      expect(clicks[0].href).toBe('https://example.com/page?q=1');
      expect(clicks[0].rel).toBe('noreferrer');
    });
  });
});

describe('platform inside the desktop shell', () => {
  let bridge: FakeBridge;
  beforeEach(() => {
    bridge = installFakeBridge();
  });
  afterEach(() => bridge.uninstall());

  it('maps window operations to the service operation names', async () => {
    bridge.handle('window:is_maximized', () => true);
    bridge.handle('window:toggle_maximize', () => null);
    bridge.handle('window:start_dragging', () => null);
    expect(await platform.window.isMaximized()).toBe(true);
    await platform.window.toggleMaximize();
    await platform.window.startDragging();
    expect(bridge.calls.map((c) => c.command)).toEqual([
      'window:is_maximized',
      'window:toggle_maximize',
      'window:start_dragging',
    ]);
  });

  it('passes camel-case arguments through and turns rejection strings into errors', async () => {
    bridge.handle('open_external_url', (args) => {
      if (args.url !== 'https://a.test/') throw new Error('bad url');
      return null;
    });
    await platform.openExternal('https://a.test/');
    expect(bridge.calls[0]).toEqual({ command: 'open_external_url', args: { url: 'https://a.test/' } });
    const failure = await platform.tray
      .sync({ isAuthenticated: false, presencePreference: 'online', language: 'en' })
      .catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe('unknown command: sync_tray_menu_state');
  });

  it('delivers resize events until unlistened', async () => {
    const sizes: unknown[] = [];
    const stop = await platform.window.onResized((size) => sizes.push(size));
    bridge.emit('window:resized', { width: 900, height: 600 });
    stop();
    stop();
    bridge.emit('window:resized', { width: 1280, height: 800 });
    expect(sizes).toEqual([{ width: 900, height: 600 }]);
    expect(bridge.listenerCount('window:resized')).toBe(0);
  });

  it('reads credentials as text and anything else as none', async () => {
    const stored: Record<string, unknown> = { accessToken: 'acc', refreshToken: 42 };
    bridge.handle('credential_get', ({ key }) => stored[key as string]);
    expect(await platform.credentials.get('accessToken')).toBe('acc');
    expect(await platform.credentials.get('refreshToken')).toBeNull();
    expect(bridge.calls[0]).toEqual({ command: 'credential_get', args: { key: 'accessToken' } });
  });

  it.each([
    ['granted', 'granted'],
    ['denied', 'denied'],
    ['default', 'default'],
    [null, 'default'],
    ['prompt', 'default'],
  ])('reads the permission answer %j as %s', async (answer, permission) => {
    bridge.handle('notification:request_permission', () => answer);
    expect(await platform.notifications.requestPermission()).toBe(permission);
  });

  it.each([
    ['startup', ['korvath://invite/a', 7, 'korvath://auth?code=c'], ['korvath://invite/a', 'korvath://auth?code=c']],
    ['startup', null, []],
    ['new', ['korvath://invite/b', null], ['korvath://invite/b']],
    ['new', 'korvath://invite/c', []],
  ])('keeps only the text links of %s deep links %j', async (which, sent, links) => {
    const seen: string[][] = [];
    if (which === 'startup') {
      bridge.handle('deep_link:get_current', () => sent);
      seen.push(await platform.deepLinks.startupLinks());
    } else {
      await platform.deepLinks.onNewLinks((received) => seen.push(received));
      bridge.emit('deep_link:new_url', sent);
    }
    expect(seen).toEqual([links]);
  });

  it.each([
    [
      { id: 3, actionId: 'open-notification', extra: { kind: 'notification' } },
      { id: 3, actionId: 'open-notification', extra: { kind: 'notification' } },
    ],
    [null, {}],
    ['open-notification', {}],
  ])('hands the notification click %j on as %j', async (sent, received) => {
    const seen: unknown[] = [];
    await platform.notifications.onAction((payload) => seen.push(payload));
    bridge.emit('notification:action', sent);
    expect(seen).toEqual([received]);
  });
});
