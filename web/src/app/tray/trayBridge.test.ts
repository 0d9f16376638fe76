import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { platform } from '../../core/platform';
import type { PresencePreference } from '../../core/api/types';
import { startTrayBridge } from './trayBridge';
import { readTrayAction, toTrayPresence } from './trayPresence';

/** An in-memory preference holder standing in for the presence store. */
function createLocalPresenceSource(initial: PresencePreference | null = null) {
  let preference = initial;
  const listeners = new Set<() => void>();
  return {
    getPreference: () => preference,
    setPreference: (next: PresencePreference | null) => {
      if (next === preference) return;
      preference = next;
      listeners.forEach((listener) => listener());
    },
    subscribe: (onChange: () => void) => {
      listeners.add(onChange);
      return () => listeners.delete(onChange);
    },
  };
}

describe('tray presence mapping', () => {
  it.each([
    ['online', 'online'],
    ['idle', 'idle'],
    ['dnd', 'dnd'],
    ['invisible', 'offline'],
    [null, 'online'],
  ] as const)('the page preference %s is shown as %s', (preference, shown) => {
    expect(toTrayPresence(preference)).toBe(shown);
  });

  it.each([
    [
      { kind: 'setPresence', presence: 'online' },
      { kind: 'setPresence', preference: 'online' },
    ],
    [
      { kind: 'setPresence', presence: 'idle' },
      { kind: 'setPresence', preference: 'idle' },
    ],
    [
      { kind: 'setPresence', presence: 'dnd' },
      { kind: 'setPresence', preference: 'dnd' },
    ],
    [
      { kind: 'setPresence', presence: 'offline' },
      { kind: 'setPresence', preference: 'invisible' },
    ],
    [{ kind: 'logout', presence: null }, { kind: 'logout' }],
    [{ kind: 'setPresence', presence: 'invisible' }, null],
    [{ kind: 'setPresence', presence: null }, null],
    [{ kind: 'quit', presence: null }, null],
    ['logout', null],
    [null, null],
  ])('the tray action %j asks for %j', (payload, command) => {
    expect(readTrayAction(payload)).toEqual(command);
  });
});

describe('tray bridge', () => {
  // The shell's names for the menu update and the menu's choices.
  const SYNC_TRAY_COMMAND = 'sync_tray_menu_state';
  const TRAY_ACTION_EVENT = 'korvath://tray-action';
  let bridge: FakeBridge;
  let signedIn: boolean;
  let authListeners: Set<() => void>;
  let language: 'en' | 'tr';
  let languageListeners: Set<() => void>;
  const setLanguage = (value: 'en' | 'tr') => {
    language = value;
    languageListeners.forEach((listener) => listener());
  };
  const setSignedIn = (value: boolean) => {
    signedIn = value;
    authListeners.forEach((listener) => listener());
  };
  const syncs = () => bridge.calls.filter((call) => call.command === SYNC_TRAY_COMMAND).map((call) => call.args);

  beforeEach(() => {
    bridge = installFakeBridge();
    bridge.handle(SYNC_TRAY_COMMAND, () => null);
    signedIn = false;
    authListeners = new Set();
    language = 'tr';
    languageListeners = new Set();
  });
  afterEach(() => bridge.uninstall());

  function start(overrides: { logout?: () => Promise<void> } = {}) {
    const presence = createLocalPresenceSource();
    const stop = startTrayBridge({
      host: platform,
      isAuthenticated: () => signedIn,
      followAuthentication: (onChange) => {
        authListeners.add(onChange);
        return () => authListeners.delete(onChange);
      },
      getPreference: presence.getPreference,
      followPreference: presence.subscribe,
      getLanguage: () => language,
      followLanguage: (onChange) => {
        languageListeners.add(onChange);
        return () => languageListeners.delete(onChange);
      },
      setPreference: presence.setPreference,
      logout: overrides.logout ?? (async () => setSignedIn(false)),
    });
    return { presence, stop };
  }

  it('syncs at start and on each change of the sign-in or the preference', async () => {
    const { presence, stop } = start();
    setSignedIn(true);
    presence.setPreference('dnd');
    presence.setPreference('invisible');
    setSignedIn(true); // no change, no call
    stop();
    presence.setPreference('idle');
    expect(syncs()).toEqual([
      { isAuthenticated: false, presencePreference: 'online', language: 'tr' },
      { isAuthenticated: true, presencePreference: 'online', language: 'tr' },
      { isAuthenticated: true, presencePreference: 'dnd', language: 'tr' },
      { isAuthenticated: true, presencePreference: 'offline', language: 'tr' },
    ]);
  });

  it('sends the interface language with the state and again when it changes', async () => {
    const { stop } = start();
    setSignedIn(true);
    setLanguage('en');
    setLanguage('en'); // no change, no call
    stop();
    setLanguage('tr');
    expect(syncs()).toEqual([
      { isAuthenticated: false, presencePreference: 'online', language: 'tr' },
      { isAuthenticated: true, presencePreference: 'online', language: 'tr' },
      { isAuthenticated: true, presencePreference: 'online', language: 'en' },
    ]);
  });

  it("carries out the tray's presence choice and reports it back", async () => {
    const { presence } = start();
    setSignedIn(true);
    await vi.waitFor(() => expect(bridge.listenerCount(TRAY_ACTION_EVENT)).toBe(1));

    bridge.emit(TRAY_ACTION_EVENT, { kind: 'setPresence', presence: 'offline' });
    expect(presence.getPreference()).toBe('invisible');
    expect(syncs().at(-1)).toEqual({ isAuthenticated: true, presencePreference: 'offline', language: 'tr' });

    bridge.emit(TRAY_ACTION_EVENT, { kind: 'setPresence', presence: 'busy' });
    expect(presence.getPreference()).toBe('invisible');
  });

  it('signs out on the tray action and reports the signed-out state', async () => {
    const logout = vi.fn(async () => setSignedIn(false));
    start({ logout });
    setSignedIn(true);
    await vi.waitFor(() => expect(bridge.listenerCount(TRAY_ACTION_EVENT)).toBe(1));
    bridge.emit(TRAY_ACTION_EVENT, { kind: 'logout', presence: null });
    await vi.waitFor(() => expect(logout).toHaveBeenCalledTimes(1));
    expect(syncs().at(-1)).toEqual({ isAuthenticated: false, presencePreference: 'online', language: 'tr' });
  });

  it('logs a failed sync and sends that state again on the next chance', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    bridge.handle(SYNC_TRAY_COMMAND, () => {
      throw new Error('Tray menüsü güncellenemedi.');
    });
    start();
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('[app] tray menu sync failed', expect.any(Error)));
    bridge.handle(SYNC_TRAY_COMMAND, () => null);
    setSignedIn(false); // an unchanged state, sent again because the first send failed
    setSignedIn(false);
    expect(syncs()).toEqual([
      { isAuthenticated: false, presencePreference: 'online', language: 'tr' },
      { isAuthenticated: false, presencePreference: 'online', language: 'tr' },
    ]);
    warn.mockRestore();
  });

  it('stops listening when stopped before the subscription settled', async () => {
    bridge.holdListens();
    const { stop } = start();
    stop();
    bridge.releaseListens();
    await Promise.resolve();
    await Promise.resolve();
    expect(bridge.listenerCount(TRAY_ACTION_EVENT)).toBe(0);
  });
});
