// The app root inside the shell: an invite deep link that arrives while signed out waits for
// the sign-in and is joined once; the tray's sign-out and presence choices reach the page, and
// the page's own tray sync moves the menu (entries enabled, check mark) accordingly.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { newAccount, signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, registerThroughApi } from '../../lib/demo-service.js';
import { waitFor } from '../../lib/processes.js';
import { App, launchSecondInstance, withFailureRecord } from '../lib/app.js';
import { TrayDriver } from '../lib/tray.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;
const PRESENCE_MENU = 'Durum değiştir';
const LOGOUT = 'Çıkış yap';
const PRESENCE_LABELS = { online: 'Çevrim içi', idle: 'Dışarıda', dnd: 'Meşgul', offline: 'Çevrim dışı' };

describe('deep links and the tray bridge in the desktop shell', () => {
  const owner = newAccount('owner');
  const member = newAccount('member');
  let service;
  let tray;
  let app;
  let inviteCode;
  let serverId;
  const joinRequests = [];
  before(
    async () => {
      service = await startChatService({ port: SERVICE_PORT });
      tray = new TrayDriver();
      const { accessToken } = await registerThroughApi(service, owner);
      await registerThroughApi(service, member);
      serverId = (await api(service, 'POST', '/servers', { token: accessToken, body: { name: 'Deep link guild' } })).id;
      inviteCode = (await api(service, 'POST', `/servers/${serverId}/invites`, { token: accessToken, body: {} })).code;
    },
    { timeout: 60000 },
  );
  after(async () => {
    tray?.close();
    await app?.stop();
    await service?.stop();
  });
  const it = (name, body) =>
    test(
      name,
      { timeout: 120000 },
      withFailureRecord(() => app, body),
    );

  const entry = async (label) => {
    const entries = await tray.menuEntries();
    const found = entries.find((e) => e.label === label);
    assert.ok(found, `no tray entry "${label}"`);
    return found;
  };
  const checkedPresence = async () => {
    const entries = await tray.menuEntries();
    return Object.entries(PRESENCE_LABELS)
      .filter(([, label]) => entries.find((e) => e.label === label)?.checked)
      .map(([value]) => value);
  };
  /** Waits until the page's sync has put the tray into the signed-in or signed-out state. */
  const waitForTraySignedIn = (expected) =>
    waitFor(
      async () => {
        const [menu, logout] = [await entry(PRESENCE_MENU), await entry(LOGOUT)];
        return menu.enabled === expected && logout.enabled === expected;
      },
      { timeout: 10000, message: `the tray entries to be ${expected ? 'enabled' : 'disabled'}` },
    );

  it('keeps an invite from a deep link pending while signed out and joins it once after sign-in', async () => {
    app = await App.launch();
    // The menu's Turkish texts; the English ones are checked with the close notice.
    await app.chooseLanguage('tr');
    app.page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes(`/invites/${inviteCode}/join`))
        joinRequests.push(request.url());
    });
    // An earlier file may have left a session in the keyring.
    const form = app.page.locator('form.login-form');
    const signedIn = app.page.locator('button[name="signOut"]');
    await form.or(signedIn).first().waitFor({ timeout: 15000 });
    if (await signedIn.isVisible()) await signOut(app.page);
    await waitForTraySignedIn(false);

    const link = `korvath://invite/${inviteCode}`;
    const second = await launchSecondInstance([link]);
    assert.equal(second.code, 0, `the second launch exits at once:\n${second.output}`);
    await sleep(1000); // room for a wrong, immediate join
    assert.deepEqual(joinRequests, [], 'nothing is joined while signed out');

    await app.page.evaluate(() => window.__KORVATH_BRIDGE__.invoke('window:show'));
    await signIn(app.page, member);
    await app.page.locator('.toast-success').first().waitFor({ timeout: 15000 });
    assert.equal(joinRequests.length, 1);
    const servers = await api(service, 'GET', '/servers', {
      token: (
        await api(service, 'POST', '/auth/login', { body: { identifier: member.username, password: member.password } })
      ).accessToken,
    });
    assert.ok(
      servers.some((s) => s.id === serverId),
      'the member belongs to the invited server',
    );

    // The same link again in this page's life does nothing.
    await launchSecondInstance([link]);
    await sleep(1000);
    assert.equal(joinRequests.length, 1);
  });

  it("follows the tray's presence choice and reports it back, `offline` as the page's invisible", async () => {
    await waitForTraySignedIn(true);
    const { accessToken } = await api(service, 'POST', '/auth/login', {
      body: { identifier: member.username, password: member.password },
    });
    /** The page carried the tray's choice out when the service holds it. */
    const serviceHolds = (manualStatus) =>
      waitFor(
        async () => (await api(service, 'GET', '/presence/me', { token: accessToken })).manualStatus === manualStatus,
        { timeout: 10000, message: `the service to hold ${manualStatus}` },
      );
    const trayChecks = (presence) =>
      waitFor(async () => (await checkedPresence()).join() === presence, {
        timeout: 10000,
        message: `the tray to check ${presence}`,
      });

    await tray.clickMenuItem(PRESENCE_LABELS.dnd);
    await serviceHolds('dnd');
    await trayChecks('dnd');

    await tray.clickMenuItem(PRESENCE_LABELS.offline);
    await serviceHolds('invisible');
    // The page holds `invisible` and sends it as "offline"; sent as "invisible" the shell would check online.
    await trayChecks('offline');

    // The tray's sign-out reaches the page; sign-out forgets the preference (automatic again),
    // and the page's sync disables the entries and checks online.
    await tray.clickMenuItem(LOGOUT);
    await app.page.locator('form.login-form').waitFor({ timeout: 15000 });
    await waitForTraySignedIn(false);
    assert.deepEqual(await checkedPresence(), ['online']);
  });
});
