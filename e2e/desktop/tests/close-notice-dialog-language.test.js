// What a first-time user meets in the shell: the tray menu speaks the app's language, a close
// tells once (per install) that the app keeps running in the tray, and the page's confirmation
// is the app's own box, whose answer the page follows.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { newAccount, signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, registerThroughApi } from '../../lib/demo-service.js';
import { waitFor } from '../../lib/processes.js';
import { App, setCloseNoticeShown, withFailureRecord } from '../lib/app.js';
import { DialogDriver } from '../lib/dialogs.js';
import { startNotificationServer } from '../lib/notification-server.js';
import { TrayDriver } from '../lib/tray.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;
const UI = 15000;
const MENU = {
  en: ['Show Korvath', 'Change status', 'Online', 'Away', 'Do not disturb', 'Offline', '', 'Sign out', 'Quit Korvath'],
  tr: [
    "Korvath'i Göster",
    'Durum değiştir',
    'Çevrim içi',
    'Dışarıda',
    'Meşgul',
    'Çevrim dışı',
    '',
    'Çıkış yap',
    'Uygulamayı kapat',
  ],
};

describe('shell texts, the close notice and the confirmation box', () => {
  const user = newAccount('firstrun');
  let service;
  let notifications;
  let tray;
  let dialogs;
  let app;
  let token;
  let channelId;
  before(
    async () => {
      setCloseNoticeShown(false); // a fresh install
      service = await startChatService({ port: SERVICE_PORT });
      notifications = await startNotificationServer();
      tray = new TrayDriver();
      dialogs = new DialogDriver();
      token = (await registerThroughApi(service, user)).accessToken;
      const serverId = (await api(service, 'POST', '/servers', { token, body: { name: 'First run guild' } })).id;
      const channels = await api(service, 'GET', `/servers/${serverId}/channels`, { token });
      channelId = channels.find((c) => c.type === 'text').id;
    },
    { timeout: 60000 },
  );
  after(async () => {
    tray?.close();
    dialogs?.close();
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

  const menuReads = (language) =>
    waitFor(async () => (await tray.menuEntries()).map((e) => e.label).join('|') === MENU[language].join('|'), {
      timeout: 10000,
      message: `the tray menu in ${language}`,
    });

  it('labels the tray menu in the language the app shows', async () => {
    app = await App.launch();
    await app.chooseLanguage('en');
    await menuReads('en');
    await app.chooseLanguage('tr');
    await menuReads('tr');
    await app.chooseLanguage('en');
    await menuReads('en');
  });

  it('tells once per install, on the first close, that the app goes on in the tray', async () => {
    const notices = () => notifications.notifications.filter((n) => n.summary === 'Korvath is still running');
    assert.equal((await app.invoke('window:close')).ok, true);
    await app.waitForVisibility(false);
    const [notice] = await waitFor(() => (notices().length > 0 ? notices() : null), {
      timeout: 10000,
      message: 'the close-to-tray notice',
    });
    assert.equal(notice.appName, 'Korvath');
    assert.match(notice.body, /“Quit Korvath”/);

    await app.invoke('window:show');
    await app.waitForVisibility(true);
    assert.equal((await app.invoke('window:close')).ok, true);
    await app.waitForVisibility(false);
    // A new start of the same install does not tell again either.
    await app.stop();
    app = await App.launch();
    assert.equal((await app.invoke('window:close')).ok, true);
    await app.waitForVisibility(false);
    await sleep(1500); // room for a wrong second notice
    assert.equal(notices().length, 1);
    await app.invoke('window:show');
    await app.waitForVisibility(true);
  });

  it("asks before deleting a message in the app's own box and follows the answer", async () => {
    // DevTools reports every page dialog, and playwright answers those nobody listens for; the
    // answer here must come from the box alone.
    app.page.on('dialog', () => {});
    const form = app.page.locator('form.login-form');
    const signedIn = app.page.locator('button[name="signOut"]');
    await form.or(signedIn).first().waitFor({ timeout: UI });
    if (await signedIn.isVisible()) await signOut(app.page);
    await signIn(app.page, user);
    const message = await api(service, 'POST', `/channels/${channelId}/messages`, {
      token,
      body: { content: 'Delete me, maybe' },
    });
    const row = app.page.locator(`.message-row[data-message-id="${message.id}"]`);
    await row.waitFor({ timeout: UI });
    const stillStored = async () =>
      (await api(service, 'GET', `/channels/${channelId}/messages?limit=50`, { token })).messages.some(
        (m) => m.id === message.id,
      );

    /** Presses delete (the page then waits in the box), answers the box, and returns what it showed. */
    const deleteAnswering = async (accept) => {
      await row.hover();
      const pressing = row.getByRole('button', { name: 'Delete message', exact: true }).click({ timeout: UI });
      const box = await waitFor(() => dialogs.current(), { timeout: UI, message: 'the confirmation box' });
      await dialogs.answer(accept);
      await pressing;
      await waitFor(async () => (await dialogs.current()) === null, { timeout: 5000, message: 'the box to close' });
      return box;
    };

    const box = await deleteAnswering(false);
    assert.equal(box.kind, 'message');
    assert.equal(box.title, 'Korvath');
    assert.equal(box.text, 'Do you want to delete this message?');
    assert.deepEqual(box.buttons, ['OK', 'Cancel']);
    assert.equal(box.plainText, true);
    assert.equal(box.hasIcon, true);
    assert.equal(box.windowModal, true);
    await sleep(1000); // room for a wrong delete
    assert.equal(await row.count(), 1, 'a "no" keeps the message');
    assert.equal(await stillStored(), true);

    await deleteAnswering(true);
    await row.waitFor({ state: 'detached', timeout: UI });
    assert.equal(await stillStored(), false);
  });
});
