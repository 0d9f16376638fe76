// The app page against the local service: the seeded server opens, the rail and the quick
// switcher move between servers and channels, and the channel tree is edited by hand — create,
// drag to another category (kept after a reload, seen live by a second user), delete.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, demoAccounts } from '../../lib/demo-service.js';
import { launchBrowser, newUserPages, openClient, recordingIt, watchPageErrors } from '../lib/browser.js';

const UI = 15000;

const activeChannel = (page) =>
  page.locator('.channel-row.is-active').getAttribute('data-channel-name', { timeout: UI });

/** Waits until the centre shows the channel of that name in the tree. */
async function centreShows(page, name) {
  const id = await page
    .locator(`.channel-row[data-channel-name="${name}"]`)
    .getAttribute('data-channel-id', { timeout: UI });
  await page.locator(`main.center-panel[data-channel-id="${id}"]`).waitFor({ timeout: UI });
}
const sidebarServer = (page) => page.locator('.sidebar-header-name').innerText({ timeout: UI });
const categoryBlock = (page, name) =>
  page.locator('.category-block', { has: page.locator('.category-name', { hasText: name }) });

/** Moves the pointer in small steps, as a hand would, so the drag passes its start distance. */
async function dragTo(page, source, target) {
  const from = await source.boundingBox();
  const to = await target.boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  // Past the start distance first, then on to the target.
  await page.mouse.move(from.x + from.width / 2 + 10, from.y + from.height / 2, { steps: 3 });
  await page.waitForTimeout(50);
  const steps = 12;
  for (let i = 1; i <= steps; i += 1) {
    await page.mouse.move(
      from.x + from.width / 2 + ((to.x + 20 - from.x - from.width / 2) * i) / steps,
      from.y + from.height / 2 + ((to.y + to.height / 2 - from.y - from.height / 2) * i) / steps,
    );
  }
  await page.waitForTimeout(100);
  await page.mouse.up();
}

describe('app page and channel sidebar', () => {
  let service;
  let browser;
  let owner;
  let member;
  let errors;
  let accounts;
  before(
    async () => {
      service = await startChatService();
      accounts = await demoAccounts(service);
      const aylin = accounts.find((a) => a.username === 'aylin');
      const login = await api(service, 'POST', '/auth/login', {
        body: { identifier: aylin.username, password: aylin.password },
      });
      await api(service, 'POST', '/servers', { token: login.accessToken, body: { name: 'Second Base' } });
      browser = await launchBrowser();
      [owner, member] = await newUserPages(browser, 2);
      errors = watchPageErrors(owner);
      await openClient([owner, member], service, '?lang=en');
    },
    { timeout: 90000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
  });
  const it = recordingIt(
    () => [
      [owner, ''],
      [member, '-second-user'],
    ],
    () => service,
  );

  it('opens the seeded server on its first message channel', async () => {
    await signIn(
      owner,
      accounts.find((a) => a.username === 'aylin'),
    );
    assert.equal(await sidebarServer(owner), 'Korvath Lounge');
    assert.equal(await activeChannel(owner), 'announcements');
    await centreShows(owner, 'announcements');
  });

  it('switches channels and servers with the tree, the rail and the quick switcher', async () => {
    await owner.locator('.channel-row[data-channel-name="general"]').click();
    await centreShows(owner, 'general');

    await owner.locator('.server-rail-button[aria-label="Second Base"]').click();
    await owner.locator('.sidebar-header-name', { hasText: 'Second Base' }).waitFor({ timeout: UI });
    assert.equal(await activeChannel(owner), 'general');

    await owner.keyboard.press('Control+k');
    await owner.locator('.quick-switcher-input').fill('random');
    await owner.locator('.quick-switcher-row.is-selected', { hasText: 'random' }).waitFor({ timeout: UI });
    await owner.keyboard.press('Enter');
    await owner.locator('.sidebar-header-name', { hasText: 'Korvath Lounge' }).waitFor({ timeout: UI });
    await centreShows(owner, 'random');
    assert.equal(await owner.locator('.quick-switcher').count(), 0);
  });

  it('creates a channel in a category, drags it to another one, keeps it after a reload and deletes it', async () => {
    await signIn(
      member,
      accounts.find((a) => a.username === 'deniz'),
    );
    await categoryBlock(member, 'Voice').waitFor({ timeout: UI });

    await owner.locator('.category-row', { hasText: 'Chat' }).click({ button: 'right' });
    await owner.getByRole('menuitem', { name: 'Create channel' }).click();
    const dialog = owner.getByRole('dialog', { name: 'Create channel' });
    await dialog.getByText('Add a new channel inside "Chat".').waitFor({ timeout: UI });
    await dialog.locator('input[name="name"]').fill('drag-me');
    await dialog.locator('button[name="submit"]').click();
    const inChat = categoryBlock(owner, 'Chat').locator('.channel-row[data-channel-name="drag-me"]');
    await inChat.waitFor({ timeout: UI });
    await dialog.waitFor({ state: 'detached', timeout: UI });

    await dragTo(owner, inChat, categoryBlock(owner, 'Voice').locator('.channel-row[data-channel-name="Lounge"]'));
    const inVoice = (page) => categoryBlock(page, 'Voice').locator('.channel-row[data-channel-name="drag-me"]');
    await inVoice(owner).waitFor({ timeout: UI });
    await owner.locator('.sidebar-toolbar-saving').waitFor({ state: 'detached', timeout: UI });
    const voiceOrder = await categoryBlock(owner, 'Voice')
      .locator('.channel-row')
      .evaluateAll((rows) => rows.map((r) => r.dataset.channelName));
    assert.deepEqual(voiceOrder, ['drag-me', 'Lounge', 'Gaming']);

    // The other member sees the new order without reloading.
    await inVoice(member).waitFor({ timeout: UI });

    // A plain browser keeps the session in memory only: the reload asks to sign in again.
    await owner.reload({ waitUntil: 'load' });
    await signIn(
      owner,
      accounts.find((a) => a.username === 'aylin'),
    );
    await inVoice(owner).waitFor({ timeout: UI });
    assert.deepEqual(
      await categoryBlock(owner, 'Voice')
        .locator('.channel-row')
        .evaluateAll((rows) => rows.map((r) => r.dataset.channelName)),
      ['drag-me', 'Lounge', 'Gaming'],
    );

    await inVoice(owner).click({ button: 'right' });
    await owner.getByRole('menuitem', { name: 'Delete' }).click();
    const confirm = owner.getByRole('dialog', { name: 'Delete confirmation' });
    await confirm.locator('button[name="confirm"]').click();
    await inVoice(owner).waitFor({ state: 'detached', timeout: UI });
    await inVoice(member).waitFor({ state: 'detached', timeout: UI });
    assert.deepEqual(errors, []);
  });
});
