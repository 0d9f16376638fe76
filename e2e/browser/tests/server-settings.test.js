// A server's administration: aylin renames the seeded server and gives it an avatar, a banner and a
// vanity code while deniz watches them arrive live; she makes a permanent invite and copies its link,
// which lets a new user in until she deletes it; and a member who may only create invites gets a
// 24-hour invite from the invite window, with no way into the server settings.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { newAccount, register, signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, demoAccounts, registerThroughApi } from '../../lib/demo-service.js';
import { launchBrowser, newUserPages, openClient, recordingIt, watchPageErrors } from '../lib/browser.js';

const UI = { timeout: 15000 };
// A 1×1 PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);
const image = (name) => ({ name, mimeType: 'image/png', buffer: PNG });

const openServer = async (page, name) => {
  await page.locator(`.server-rail-button[aria-label="${name}"]`).click(UI);
  await page.locator('.sidebar-header-name', { hasText: name }).waitFor(UI);
};
/** Opens the channel sidebar's server menu; a channel still settling its scroll may close it once. */
async function openServerMenu(page, name) {
  const menu = page.getByRole('menu', { name: `${name} menu` });
  for (let attempt = 0; attempt < 3; attempt += 1) {
    if (!(await menu.isVisible())) await page.getByRole('button', { name: `${name} menu` }).click(UI);
    try {
      await menu.waitFor({ timeout: 2000 });
      await page.waitForTimeout(300);
      if (await menu.isVisible()) return menu;
    } catch {
      // Closed before it showed; open it again.
    }
  }
  throw new Error(`the ${name} menu does not stay open`);
}
const toast = (page, text) => page.locator('.toast-message', { hasText: text }).first();

describe('server settings and invites', () => {
  let service;
  let browser;
  let aylinPage, denizPage, firstGuest, secondGuest, creatorPage;
  let aylin, deniz;
  let errors;
  before(
    async () => {
      service = await startChatService({ dev: true });
      const accounts = await demoAccounts(service);
      aylin = accounts.find((a) => a.username === 'aylin');
      deniz = accounts.find((a) => a.username === 'deniz');
      browser = await launchBrowser();
      [aylinPage, denizPage, firstGuest, secondGuest, creatorPage] = await newUserPages(browser, 5);
      await aylinPage.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: service.baseUrl });
      errors = [aylinPage, denizPage].map(watchPageErrors);
      await openClient([aylinPage, denizPage, creatorPage], service, '?lang=en');
      await signIn(aylinPage, aylin);
      await signIn(denizPage, deniz);
      await openServer(aylinPage, 'Korvath Lounge');
      await openServer(denizPage, 'Korvath Lounge');
    },
    { timeout: 90000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
  });
  const it = recordingIt(
    () => [
      [aylinPage, '-aylin'],
      [denizPage, '-deniz'],
      [firstGuest, '-guest'],
      [secondGuest, '-guest2'],
      [creatorPage, '-creator'],
    ],
    () => service,
  );

  let inviteLink;

  it('aylin renames the server and gives it an avatar, a banner and a vanity code; deniz sees them live', async () => {
    await openServerMenu(aylinPage, 'Korvath Lounge');
    await aylinPage.getByRole('menuitem', { name: 'Server settings' }).click(UI);
    const settings = aylinPage.getByRole('dialog', { name: 'Server settings' });
    await settings.locator('input[name="iconFile"]').setInputFiles(image('avatar.png'));
    await toast(aylinPage, 'Server avatar updated').waitFor(UI);
    await settings.locator('input[name="backgroundFile"]').setInputFiles(image('banner.png'));
    await toast(aylinPage, 'Server banner updated').waitFor(UI);
    await settings.getByRole('button', { name: 'Change avatar' }).waitFor(UI);

    const vanity = settings.getByLabel('Vanity invite URL');
    await vanity.fill('Lounge Crew!');
    assert.equal(await vanity.inputValue(), 'loungecrew');
    await settings.getByLabel('Server name').fill('  Lounge HQ ');
    await settings.getByRole('button', { name: 'Save vanity code' }).click();
    await toast(aylinPage, 'Vanity invite link updated.').waitFor(UI);
    // The vanity save left the typed name alone.
    assert.equal(await settings.getByLabel('Server name').inputValue(), '  Lounge HQ ');
    await settings.getByRole('button', { name: 'Save changes' }).click();
    await settings.waitFor({ state: 'detached', ...UI });
    await toast(aylinPage, 'Server settings updated').waitFor(UI);

    await denizPage.locator('.sidebar-header-name', { hasText: 'Lounge HQ' }).waitFor(UI);
    await denizPage.locator('.server-rail-button[aria-label="Lounge HQ"] img.server-rail-icon').waitFor(UI);
    await denizPage.getByRole('img', { name: 'Lounge HQ background' }).waitFor(UI);
    const session = await api(service, 'POST', '/auth/login', {
      body: { identifier: deniz.username, password: deniz.password },
    });
    const lounge = (await api(service, 'GET', '/servers', { token: session.accessToken })).find(
      (s) => s.name === 'Lounge HQ',
    );
    assert.equal(lounge.vanityCode, 'loungecrew');
  });

  it('she creates a permanent invite and copies its link; a new user who opens it lands in the server', async () => {
    await openServerMenu(aylinPage, 'Lounge HQ');
    await aylinPage.getByRole('menuitem', { name: 'Server settings' }).click(UI);
    await aylinPage.getByRole('dialog', { name: 'Server settings' }).getByRole('button', { name: 'Invites' }).click(UI);
    const settings = aylinPage.getByRole('dialog', { name: 'Invites' });
    await settings.getByRole('switch', { name: 'Permanent invite' }).click(UI);
    await settings.getByRole('button', { name: 'Create permanent invite' }).click();
    await toast(aylinPage, 'Permanent invite link created').waitFor(UI);
    const latest = settings.getByRole('group', { name: 'Latest link' });
    await latest.getByRole('button', { name: 'Copy link' }).click();
    await latest.getByRole('button', { name: 'Copied' }).waitFor(UI);
    inviteLink = await aylinPage.evaluate(() => navigator.clipboard.readText());
    assert.match(inviteLink, new RegExp(`^${service.baseUrl}/en/invite/[A-Za-z0-9]+$`));
    await settings.locator('.invites-entry', { hasText: 'Status: Permanent' }).waitFor(UI);

    await firstGuest.goto(inviteLink, { waitUntil: 'load', ...UI });
    await register(firstGuest, newAccount('guest'));
    await toast(firstGuest, 'Invite accepted').waitFor(UI);
    await firstGuest.locator('.sidebar-header-name', { hasText: 'Lounge HQ' }).waitFor(UI);
  });

  it('after she deletes the invite, a second new user who opens the link gets an error', async () => {
    const settings = aylinPage.getByRole('dialog', { name: 'Invites' });
    const code = inviteLink.split('/').pop();
    const entry = settings.locator('.invites-entry', { hasText: code });
    await entry.getByRole('button', { name: 'Delete' }).click(UI);
    await toast(aylinPage, 'Invite link deleted').waitFor(UI);
    await entry.waitFor({ state: 'detached', ...UI });
    assert.equal(await settings.getByRole('group', { name: 'Latest link' }).count(), 0);
    await settings.getByRole('button', { name: 'Close server settings' }).click();

    await secondGuest.goto(inviteLink, { waitUntil: 'load', ...UI });
    await register(secondGuest, newAccount('late'));
    await secondGuest.locator('.toast-error', { hasText: 'This invite could not be found.' }).waitFor(UI);
    assert.equal(await secondGuest.locator('.server-rail-button[aria-label="Lounge HQ"]').count(), 0);
  });

  it('a member who may only create invites gets a 24-hour invite, no permanent switch and no settings', async () => {
    const account = newAccount('creator');
    const { accessToken } = await registerThroughApi(service, account);
    // Members hold Create invites through the everyone role, and no other invite or settings right.
    const joined = await api(service, 'POST', '/invites/loungecrew/join', { token: accessToken });
    assert.ok(joined.currentUserPermissions.includes('CreateInvites'));
    assert.ok(!joined.currentUserPermissions.some((p) => ['ManageInvites', 'ManageServerSettings'].includes(p)));

    await signIn(creatorPage, account);
    await openServer(creatorPage, 'Lounge HQ');
    await openServerMenu(creatorPage, 'Lounge HQ');
    assert.equal(await creatorPage.getByRole('menuitem', { name: 'Server settings' }).count(), 0);
    await creatorPage.getByRole('menuitem', { name: 'Create invite' }).click();

    const dialog = creatorPage.getByRole('dialog', { name: 'Lounge HQ' });
    await dialog.getByText('This link is valid until', { exact: false }).waitFor(UI);
    await dialog.getByText('24 hours', { exact: true }).waitFor(UI);
    assert.equal(await dialog.getByRole('switch').count(), 0);
    const code = (await dialog.locator('.invites-code').innerText()).trim();
    const lookup = await api(service, 'GET', `/invites/${code}`, { token: accessToken });
    const hours = (Date.parse(lookup.expiresAt) - Date.now()) / 3_600_000;
    assert.ok(hours > 23.5 && hours <= 24, `expires in ${hours} h`);
    await dialog.getByRole('button', { name: 'Close window' }).click();
    await dialog.waitFor({ state: 'detached', ...UI });

    await creatorPage.locator('.server-rail-button[aria-label="Lounge HQ"]').click({ button: 'right', ...UI });
    await creatorPage.getByRole('menuitem', { name: 'Leave server' }).waitFor(UI);
    assert.equal(await creatorPage.getByRole('menuitem', { name: 'Server settings' }).count(), 0);
    assert.deepEqual(errors.flat(), []);
  });
});
