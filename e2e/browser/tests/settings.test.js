// The user dock and the settings dialog against the local service: the connection badge, a new
// display name seen by a second user, a theme kept over a reload, a presence chosen from the dock's
// menu, and a server's mention switch that stops mention notifications.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, demoAccounts } from '../../lib/demo-service.js';
import { launchBrowser, newUserPages, openClient, recordingIt, watchPageErrors } from '../lib/browser.js';

const UI = 15000;

const dock = (page) => page.locator('section.user-dock');
const memberRow = (page, userId) => page.locator(`.member-row[data-user-id="${userId}"]`);
const bellCount = (page) =>
  page.evaluate(() => Number(document.querySelector('.server-rail-bell .rail-badge')?.textContent || 0));

async function openSettingsPage(page, pageId) {
  await dock(page).locator('button[name="openSettings"]').click({ timeout: UI });
  const dialog = page.getByRole('dialog');
  await dialog.locator(`.side-nav-dialog-item[data-page="${pageId}"]`).click({ timeout: UI });
  await dialog.locator(`.side-nav-dialog-main[data-page="${pageId}"]`).waitFor({ timeout: UI });
  return dialog;
}

describe('user dock and settings', () => {
  let service;
  let browser;
  let aylin;
  let deniz;
  let accounts;
  let errors;
  let ids;
  let tokens;

  const signInBoth = async () => {
    await signIn(
      aylin,
      accounts.find((a) => a.username === 'aylin'),
    );
    await signIn(
      deniz,
      accounts.find((a) => a.username === 'deniz'),
    );
  };

  before(
    async () => {
      service = await startChatService();
      accounts = await demoAccounts(service);
      const logins = await Promise.all(
        ['aylin', 'deniz'].map((username) => {
          const account = accounts.find((a) => a.username === username);
          return api(service, 'POST', '/auth/login', {
            body: { identifier: account.username, password: account.password },
          });
        }),
      );
      ids = { aylin: logins[0].user.id, deniz: logins[1].user.id };
      tokens = { aylin: logins[0].accessToken, deniz: logins[1].accessToken };
      browser = await launchBrowser();
      [aylin, deniz] = await newUserPages(browser, 2);
      errors = watchPageErrors(aylin);
      await openClient([aylin, deniz], service, '?lang=en');
      await signInBoth();
    },
    { timeout: 90000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
  });
  const it = recordingIt(
    () => [
      [aylin, ''],
      [deniz, '-second-user'],
    ],
    () => service,
  );

  it('shows four online bars for a connection on loopback', async () => {
    const ping = dock(aylin).locator('[data-badge="ping"]');
    await dock(aylin).locator('[data-badge="ping"].online[data-active-bars="4"]').waitFor({ timeout: UI });
    assert.match(await ping.getAttribute('title'), /^Ping • \d+ ms$/);
    assert.equal(await ping.locator('.dock-badge-bar.is-active').count(), 4);
  });

  it('saves a new display name that the dock and the other member list show', async () => {
    await dock(aylin).locator('button[name="profileSettings"]').click({ timeout: UI });
    const dialog = aylin.getByRole('dialog', { name: 'Profile' });
    await dialog.locator('input[name="displayName"]').fill('Aylin Yıldız-Kaya');
    await dialog.locator('button[name="saveProfile"]').click();
    await aylin.getByText('Profile updated').waitFor({ timeout: UI });
    await dock(aylin).locator('.user-dock-name', { hasText: 'Aylin Yıldız-Kaya' }).waitFor({ timeout: UI });
    await memberRow(deniz, ids.aylin)
      .locator('.member-row-name', { hasText: 'Aylin Yıldız-Kaya' })
      .waitFor({ timeout: UI });
    await dialog.getByRole('button', { name: 'Close' }).click();
    await dialog.waitFor({ state: 'detached', timeout: UI });
  });

  it('keeps the chosen theme over a reload', async () => {
    const dialog = await openSettingsPage(aylin, 'app');
    await dialog.locator('[data-theme-choice="gece"]').click();
    assert.equal(await aylin.evaluate(() => document.documentElement.dataset.theme), 'gece');
    await aylin.reload({ waitUntil: 'load' });
    await aylin.locator('form.login-form').waitFor({ timeout: UI });
    assert.equal(await aylin.evaluate(() => document.documentElement.dataset.theme), 'gece');
    await signIn(
      aylin,
      accounts.find((a) => a.username === 'aylin'),
    );
    assert.equal(await aylin.evaluate(() => document.documentElement.dataset.theme), 'gece');
  });

  it('chooses Do not disturb from the presence menu; the other user sees it', async () => {
    await dock(aylin).locator('button[name="presence"]').click({ timeout: UI });
    await aylin.getByRole('menuitemradio', { name: /Do not disturb/ }).click();
    await dock(aylin).locator('button[name="presence"][data-status="dnd"]').waitFor({ timeout: UI });
    await dock(aylin)
      .locator('.user-dock-presence-text', { hasText: /^Do not disturb$/ })
      .waitFor({ timeout: UI });
    await memberRow(deniz, ids.aylin)
      .locator('.member-row-status', { hasText: 'Do not disturb' })
      .waitFor({ timeout: UI });
    await dock(aylin).locator('button[name="presence"]').click();
    const checked = aylin.getByRole('menuitemradio', { checked: true });
    assert.match(await checked.innerText(), /Do not disturb/);
    await aylin.keyboard.press('Escape');
  });

  it('a server whose mentions are switched off sends no mention notification', async () => {
    const channels = await api(service, 'GET', `/servers/${await activeServerId(deniz)}/channels`, {
      token: tokens.aylin,
    });
    const general = channels.find((c) => c.name === 'general');
    // Looking at the channel would consume a notification at once, so Deniz looks elsewhere.
    await deniz.locator('.channel-row[data-channel-name="random"]').click({ timeout: UI });
    const mention = (text) =>
      api(service, 'POST', `/channels/${general.id}/messages`, {
        token: tokens.aylin,
        body: { content: `<@${ids.deniz}> ${text}` },
      });

    const before = await bellCount(deniz);
    await mention('with mentions on');
    await deniz.waitForFunction(
      (count) => Number(document.querySelector('.server-rail-bell .rail-badge')?.textContent || 0) > count,
      before,
      { timeout: UI },
    );

    const dialog = await openSettingsPage(deniz, 'server');
    const toggle = dialog.getByRole('switch', { name: 'Receive mention notifications in this server' });
    assert.equal(await toggle.getAttribute('aria-checked'), 'true');
    await toggle.click();
    await dialog.locator('.settings-switch[aria-checked="false"]').waitFor({ timeout: UI });
    await dialog.getByRole('button', { name: 'Close' }).click();

    const counted = await bellCount(deniz);
    const silent = await mention('with mentions off');
    const listed = await api(service, 'GET', '/notifications', { token: tokens.deniz });
    assert.ok(!listed.some((n) => n.messageId === silent.id), 'a notification was made for the silenced mention');
    await deniz.waitForTimeout(1000);
    assert.equal(await bellCount(deniz), counted);
    assert.deepEqual(errors, []);
  });
});

/** The server the page has open, read from the rail's active button. */
async function activeServerId(page) {
  return page.evaluate(() => window.__korvathNavigation().activeServerId);
}
