// Servers coming into a user's list: a new user creates one from a template and opens it, a
// second one joins it by a pasted invite link, and a third finds the seeded server in the public
// directory (after its owner applied and the review approved it), joins and sees its channels.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { newAccount, register, signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, demoAccounts } from '../../lib/demo-service.js';
import { launchBrowser, newUserPages, openClient, recordingIt, watchPageErrors } from '../lib/browser.js';

const UI = 15000;

/** Opens the server from the rail and waits for its channel tree and a channel in the centre. */
async function openFromRail(page, name, channelName) {
  await page.locator(`.server-rail-button[aria-label="${name}"]`).click({ timeout: UI });
  await page.locator('.sidebar-header-name', { hasText: name }).waitFor({ timeout: UI });
  await channelsShown(page, channelName);
}

async function channelsShown(page, channelName) {
  await page.locator(`.channel-row[data-channel-name="${channelName}"]`).waitFor({ timeout: UI });
  await page.locator('main.center-panel[data-channel-id]').waitFor({ timeout: UI });
}

describe('creating, joining and discovering servers', () => {
  let service;
  let browser;
  let maker, joiner, aylinPage, seeker;
  let errors;
  let aylin;
  before(
    async () => {
      service = await startChatService({ dev: true });
      aylin = (await demoAccounts(service)).find((a) => a.username === 'aylin');
      browser = await launchBrowser();
      [maker, joiner, aylinPage, seeker] = await newUserPages(browser, 4);
      errors = [maker, joiner, aylinPage, seeker].map(watchPageErrors);
      await openClient([maker, joiner, aylinPage, seeker], service, '?lang=en');
    },
    { timeout: 90000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
  });
  const it = recordingIt(
    () => [
      [maker, ''],
      [joiner, '-joiner'],
      [aylinPage, '-aylin'],
      [seeker, '-seeker'],
    ],
    () => service,
  );

  let inviteLink;

  it('a new user creates a server from a template and lands in its channels after opening it', async () => {
    const account = newAccount('maker');
    await register(maker, account);
    await maker.locator('main.center-hero button.center-hero-mark').click({ timeout: UI });
    const dialog = maker.getByRole('dialog', { name: 'Create a server' });
    await dialog.getByLabel('Server name').fill('  Night Owls  ');
    await dialog.getByRole('button', { name: 'Gaming' }).click({ timeout: UI });
    await dialog.getByRole('button', { name: 'Create server' }).click();
    await dialog.waitFor({ state: 'detached', timeout: UI });

    await openFromRail(maker, 'Night Owls', 'looking-for-group');
    assert.equal(await maker.locator('.channel-row[data-channel-name="clips"]').count(), 1);

    const session = await api(service, 'POST', '/auth/login', {
      body: { identifier: account.username, password: account.password },
    });
    const [server] = await api(service, 'GET', '/servers', { token: session.accessToken });
    const invite = await api(service, 'POST', `/servers/${server.id}/invites`, {
      token: session.accessToken,
      body: {},
    });
    inviteLink = `${service.baseUrl}/en/invite/${invite.code}?from=mail`;
  });

  it('a second new user joins it by a pasted invite link', async () => {
    await register(joiner, newAccount('joiner'));
    await joiner.locator('.server-rail-button[aria-label="Add server"]').click({ timeout: UI });
    await joiner.getByRole('tab', { name: 'Join' }).click({ timeout: UI });
    const dialog = joiner.getByRole('dialog', { name: 'Join a server' });
    await dialog.getByLabel('Invite code').fill(`  ${inviteLink} `);
    await dialog.getByRole('button', { name: 'Join server' }).click();
    await dialog.waitFor({ state: 'detached', timeout: UI });
    await openFromRail(joiner, 'Night Owls', 'general');
  });

  it('aylin applies the seeded server to the directory, and a third new user finds it and joins', async () => {
    await signIn(aylinPage, aylin);
    await aylinPage.locator('.server-rail-button[aria-label="Korvath Lounge"]').click({ button: 'right', timeout: UI });
    await aylinPage.getByRole('menuitem', { name: 'Server settings' }).click({ timeout: UI });
    // The owner's settings open on the general tab.
    await aylinPage
      .getByRole('dialog', { name: 'Server settings' })
      .getByRole('button', { name: 'Discovery' })
      .click({ timeout: UI });
    const settings = aylinPage.getByRole('dialog', { name: 'Directory application' });
    await settings.getByLabel('Category').selectOption('muzik', { timeout: UI });
    await settings.getByLabel('Short description').fill('Lo-fi beats and chat');
    await settings.getByLabel('Tags (comma separated)').fill('Lofi, Chill');
    await settings.getByRole('button', { name: 'Apply to the directory' }).click();
    await settings.getByText('Under review').waitFor({ timeout: UI });
    await settings.getByRole('button', { name: 'Close server settings' }).click();
    await settings.waitFor({ state: 'detached', timeout: UI });

    const session = await api(service, 'POST', '/auth/login', {
      body: { identifier: aylin.username, password: aylin.password },
    });
    const lounge = (await api(service, 'GET', '/servers', { token: session.accessToken })).find(
      (s) => s.name === 'Korvath Lounge',
    );
    await api(service, 'POST', '/dev/directory/review', { body: { serverId: lounge.id, status: 'Approved' } });

    await register(seeker, newAccount('seeker'));
    await seeker.locator('.server-rail-button[aria-label="Discover servers"]').click({ timeout: UI });
    const discover = seeker.getByRole('dialog', { name: 'Discover servers' });
    await discover.getByRole('button', { name: 'Music' }).click({ timeout: UI });
    await discover.getByRole('searchbox', { name: 'Search servers…' }).fill('lofi');
    const card = discover.locator('.discover-card', { hasText: 'Korvath Lounge' });
    await card.getByText('#lofi #chill').waitFor({ timeout: UI });
    await card.getByRole('button', { name: 'Join' }).click();
    await discover.waitFor({ state: 'detached', timeout: UI });
    await seeker.locator('.sidebar-header-name', { hasText: 'Korvath Lounge' }).waitFor({ timeout: UI });
    await channelsShown(seeker, 'general');

    // A server without a listing answers 404 by design; the browser logs that load as an error.
    const listingAbsent = /Failed to load resource: .*404/;
    assert.deepEqual(
      errors.flat().filter((e) => !listingAbsent.test(e)),
      [],
    );
  });
});
