// Native notifications in the desktop shell: a mention that arrives while the window is hidden
// raises exactly one system notification; clicking it brings the window back and opens the
// mentioned channel; while the window is in view a mention raises none.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { newAccount, signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, registerThroughApi } from '../../lib/demo-service.js';
import { waitFor } from '../../lib/processes.js';
import { App, setCloseNoticeShown, withFailureRecord } from '../lib/app.js';
import { startNotificationServer } from '../lib/notification-server.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;

describe('native notifications in the desktop shell', () => {
  const author = newAccount('author');
  const reader = newAccount('reader');
  let service;
  let notifications;
  let app;
  let authorToken;
  let readerId;
  let serverId;
  let channelId;
  const hubNotifications = [];

  before(
    async () => {
      // Only the mentions' notifications count here, not the notice of a first close.
      setCloseNoticeShown(true);
      service = await startChatService({ port: SERVICE_PORT });
      notifications = await startNotificationServer();
      authorToken = (await registerThroughApi(service, author)).accessToken;
      const registered = await registerThroughApi(service, reader);
      readerId = registered.user.id;
      serverId = (await api(service, 'POST', '/servers', { token: authorToken, body: { name: 'Mention guild' } })).id;
      const channels = await api(service, 'GET', `/servers/${serverId}/channels`, { token: authorToken });
      // Not the first text channel, so opening the server's default channel would not pass for it.
      channelId = channels.filter((c) => c.type === 'text').at(-1).id;
      const { code } = await api(service, 'POST', `/servers/${serverId}/invites`, { token: authorToken, body: {} });
      await api(service, 'POST', `/invites/${code}/join`, { token: registered.accessToken });
    },
    { timeout: 60000 },
  );
  after(async () => {
    await app?.stop();
    notifications?.close();
    await service?.stop();
  });
  const it = (name, body) =>
    test(
      name,
      { timeout: 120000 },
      withFailureRecord(() => app, body),
    );

  const mention = (text) =>
    api(service, 'POST', `/channels/${channelId}/messages`, {
      token: authorToken,
      body: { content: `<@${readerId}> ${text}` },
    });
  const readerIsOnline = async () => {
    const members = await api(service, 'GET', `/servers/${serverId}/members`, { token: authorToken });
    return members.find((m) => m.userId === readerId)?.status === 'online';
  };

  it('raises one notification for a mention while hidden, and its click opens the channel', async () => {
    app = await App.launch();
    await app.chooseLanguage('tr'); // the action's Turkish label below
    // What the hub delivers to the page, to tell "not shown" from "never arrived".
    app.page.on('websocket', (socket) =>
      socket.on('framereceived', ({ payload }) => {
        if (String(payload).includes('"target":"NotificationCreated"')) hubNotifications.push(String(payload));
      }),
    );
    const form = app.page.locator('form.login-form');
    const signedIn = app.page.locator('button[name="signOut"]');
    await form.or(signedIn).first().waitFor({ timeout: 15000 });
    if (await signedIn.isVisible()) await signOut(app.page);
    await signIn(app.page, reader);
    await waitFor(readerIsOnline, { timeout: 20000, message: 'the reader to connect to the hub' });

    assert.equal((await app.invoke('window:close')).ok, true);
    await app.waitForVisibility(false);
    await mention('are you there?');

    const [shown] = await waitFor(() => (notifications.notifications.length > 0 ? notifications.notifications : null), {
      timeout: 15000,
      message: 'a native notification',
    });
    await sleep(1500); // room for a wrong second one
    assert.equal(notifications.notifications.length, 1);
    assert.equal(shown.appName, 'Korvath');
    assert.equal(shown.summary, `${author.displayName} · Mention guild`);
    const channelName = (await api(service, 'GET', `/servers/${serverId}/channels`, { token: authorToken })).find(
      (c) => c.id === channelId,
    ).name;
    assert.equal(
      shown.body,
      `#${channelName}: &lt;@${readerId}&gt; are you there?`,
      'user text reaches a markup server escaped',
    );
    assert.deepEqual(
      shown.actions.map((a) => a.key),
      ['default', 'open-notification'],
    );
    assert.equal(shown.actions[0].label, 'Aç');

    notifications.invokeAction(shown.id, 'default');
    await app.waitForVisibility(true);
    const opened = await waitFor(
      async () => {
        const where = await app.page.evaluate(() => window.__korvathNavigation?.());
        return where?.activeChannelId === channelId ? where : null;
      },
      { timeout: 15000, message: 'the mentioned channel to open' },
    );
    assert.deepEqual(opened, {
      activeWorkspace: 'server',
      activeServerId: serverId,
      activeChannelId: channelId,
      activeTextChannelId: channelId,
      selectedConversationId: null,
    });
    await waitFor(() => notifications.closedIds.includes(shown.id), {
      timeout: 5000,
      message: 'the clicked notification to close',
    });
  });

  it('raises none while the window is in view', async () => {
    notifications.clear();
    hubNotifications.length = 0;
    await app.invoke('window:set_focus');
    await app.page.bringToFront();
    await waitFor(
      async () => {
        const focused = await app.invoke('window:is_focused');
        return focused.value === true && (await app.page.evaluate(() => document.hasFocus()));
      },
      { timeout: 10000, message: 'the window and the page to have focus' },
    );

    const sent = await mention('seen it live');
    // The mention reaches the page ...
    await waitFor(() => hubNotifications.some((frame) => frame.includes(sent.id)), {
      timeout: 10000,
      message: 'the mention to reach the page',
    });
    await sleep(1500);
    // ... and no system notification is raised for it.
    assert.deepEqual(notifications.notifications, []);
  });
});
