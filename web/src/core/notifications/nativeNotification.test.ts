import { installFakeBridge, type FakeBridge } from '../platform/fakeBridge.testing';
import { notification } from '../../test/fixtures/notificationFixtures';
import { resetNotificationBootstrapForTests, startNotificationBootstrap } from './bootstrap';
import { raiseNativeNotification } from './nativeNotification';

let bridge: FakeBridge;
let windowState: { focused: boolean; visible: boolean; minimized: boolean };

function setPageFocus(focused: boolean) {
  vi.spyOn(document, 'hasFocus').mockReturnValue(focused);
  window.dispatchEvent(new Event(focused ? 'focus' : 'blur'));
}

const commands = () => bridge.calls.map((call) => call.command);

beforeEach(async () => {
  bridge = installFakeBridge();
  windowState = { focused: false, visible: false, minimized: false };
  bridge.handle('window:is_focused', () => windowState.focused);
  bridge.handle('window:is_visible', () => windowState.visible);
  bridge.handle('window:is_minimized', () => windowState.minimized);
  for (const op of ['show', 'set_focus', 'unminimize', 'request_user_attention'])
    bridge.handle(`window:${op}`, () => null);
  bridge.handle('notification:is_permission_granted', () => true);
  bridge.handle('notification:register_action_types', () => null);
  bridge.handle('notification:notify', () => ({ id: 7 }));
  resetNotificationBootstrapForTests();
  await startNotificationBootstrap(opener);
  setPageFocus(true);
});
afterEach(() => {
  bridge.uninstall();
  vi.restoreAllMocks();
});

describe('raising a native notification', () => {
  it('registers the open action with the shell at start', () => {
    expect(
      bridge.calls.filter((call) => call.command === 'notification:register_action_types').map((call) => call.args),
    ).toEqual([
      {
        types: [
          {
            id: 'korvath-notification-actions',
            actions: [{ id: 'open-notification', title: 'Open', foreground: true }],
          },
        ],
      },
    ]);
  });

  it('shows one while the window is hidden, with the open action and the ids', async () => {
    expect(await raiseNativeNotification(notification('1'))).toBe(true);
    const notify = bridge.calls.filter((call) => call.command === 'notification:notify');
    expect(notify.map((call) => call.args)).toEqual([
      {
        title: 'Deniz · Lounge',
        body: '#general: hello there',
        autoCancel: true,
        actionTypeId: 'korvath-notification-actions',
        extra: {
          kind: 'notification',
          notificationId: '1',
          friendshipId: null,
          serverId: 's1',
          channelId: 'c1',
          messageId: 'm-1',
          conversationId: null,
          conversationMessageId: null,
        },
      },
    ]);
  });

  it.each([
    ['shows none while the window is in view', { focused: true, visible: true, minimized: false }, false],
    ['shows one while minimized even with page focus', { focused: true, visible: true, minimized: true }, true],
  ])('%s', async (_, state, shown) => {
    windowState = state;
    expect(await raiseNativeNotification(notification('1'))).toBe(shown);
    expect(commands().includes('notification:notify')).toBe(shown);
  });

  it('asks for permission when not granted and shows nothing on a refusal', async () => {
    bridge.handle('notification:is_permission_granted', () => false);
    bridge.handle('notification:request_permission', () => 'denied');
    expect(await raiseNativeNotification(notification('1'))).toBe(false);
    expect(commands()).toContain('notification:request_permission');
    expect(commands()).not.toContain('notification:notify');
  });

  it('reports failure when the shell cannot show it', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    bridge.handle('notification:notify', () => {
      throw new Error('no notification service');
    });
    expect(await raiseNativeNotification(notification('1'))).toBe(false);
  });
});

const opened: unknown[] = [];
let signedIn = true;
const opener = {
  isReady: () => signedIn,
  open: async (target: unknown) => {
    opened.push({ target, shownFirst: commands().includes('window:show') && commands().includes('window:set_focus') });
  },
};

describe('notification clicks', () => {
  it('bring the window forward, then open the target; foreign payloads are ignored', async () => {
    opened.length = 0;
    signedIn = true;
    bridge.emit('notification:action', {
      id: 7,
      actionId: 'default',
      extra: { kind: 'reminder', notificationId: 'x' },
    });
    bridge.emit('notification:action', {
      id: 7,
      actionId: 'open-notification',
      extra: { kind: 'notification', notificationId: 'n1', serverId: 's1', channelId: 'c1', messageId: 'm1' },
    });
    await vi.waitFor(() => expect(opened).toHaveLength(1));
    expect(opened[0]).toMatchObject({
      target: { notificationId: 'n1', serverId: 's1', channelId: 'c1' },
      shownFirst: true,
    });

    signedIn = false;
    bridge.emit('notification:action', { extra: { kind: 'notification', notificationId: 'n2' } });
    await Promise.resolve();
    expect(opened).toHaveLength(1);
  });
});
