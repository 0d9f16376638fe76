// Friends and conversations through the real client: a request found by search and accepted, a
// direct message with typing, a group made from it, a server invite sent as a message and joined
// from its card, a call rung and joined, and a block that refuses the next message.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api } from '../../lib/demo-service.js';
import { startMediaServer } from '../../lib/media-server.js';
import { VOICE_CHROMIUM_ARGS, registerOverApi } from '../../lib/voice-fixture.js';
import { launchBrowser, recordPageFailure } from '../lib/browser.js';

const UI = { timeout: 20000 };

describe('friends and conversations in a browser', () => {
  let media;
  let service;
  let browser;
  let ana;
  let ben;
  let cem;
  const pages = {};

  before(
    async () => {
      media = await startMediaServer();
      service = await startChatService({ media });
      [ana, ben, cem] = [
        await registerOverApi(service, 'ana'),
        await registerOverApi(service, 'ben'),
        await registerOverApi(service, 'cem'),
      ];
      browser = await launchBrowser({ extraArgs: VOICE_CHROMIUM_ARGS });
      for (const user of [ana, ben]) {
        const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
        const page = await context.newPage();
        await page.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
        await signIn(page, user);
        await page.getByRole('button', { name: 'Korvath home space' }).click();
        pages[user.username] = page;
      }
    },
    { timeout: 120000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
    await media?.stop();
  });

  const it = (name, body) =>
    test(name, async (t) => {
      try {
        await body();
      } catch (error) {
        for (const [who, page] of Object.entries(pages)) await recordPageFailure(page, `${t.name}-${who}`);
        throw error;
      }
    });
  const page = (user) => pages[user.username];
  const centre = (user) => page(user).locator('main[data-view="conversation"]');
  const composer = (user) => centre(user).locator('textarea.conversation-field');
  const send = async (user, text) => {
    await composer(user).fill(text);
    await composer(user).press('Enter');
  };
  const message = (user, text) => centre(user).locator('.conversation-message', { hasText: text });
  const inboxRow = (user, text) => page(user).locator('.inbox-row', { hasText: text });

  it('a found person accepts the request and lands in the direct message; both chat and see typing', async () => {
    const search = page(ana).getByRole('searchbox', { name: 'Search friends' });
    await search.fill(ben.username.slice(0, 1));
    await page(ana).getByText('Type at least 2 characters to start searching.').waitFor(UI);
    await search.fill(ben.username);
    const result = page(ana).locator(`.panel-person[data-user-id="${ben.id}"]`);
    await result.getByRole('button', { name: 'Send request' }).click();
    await page(ana).getByText('Friend request sent').waitFor(UI);

    await page(ben)
      .locator('.panel-person', { hasText: ana.displayName })
      .getByRole('button', { name: 'Accept' })
      .click();
    await centre(ben).locator('.conversation-title', { hasText: ana.displayName }).waitFor(UI);

    await send(ben, 'hello from ben');
    await message(ben, 'hello from ben').waitFor(UI);
    await inboxRow(ana, ben.displayName).click();
    await message(ana, 'hello from ben').waitFor(UI);

    await composer(ana).pressSequentially('typing now', { delay: 30 });
    await centre(ben).locator('.composer-typing', { hasText: ana.displayName }).waitFor(UI);
    await composer(ana).press('Enter');
    await message(ben, 'typing now').waitFor(UI);
  });

  it('adding a friend to the direct conversation turns it into a group', async () => {
    const request = await api(service, 'GET', '/friends/search?q=' + cem.username, { token: ana.token });
    assert.equal(request.length, 1);
    await api(service, 'POST', '/friends/requests', { token: ana.token, body: { targetUserId: cem.id } });
    const overview = await api(service, 'GET', '/friends', { token: cem.token });
    await api(service, 'POST', `/friends/requests/${overview.incomingRequests[0].friendshipId}/accept`, {
      token: cem.token,
    });
    await page(ana)
      .locator('.panel-person', { hasText: cem.displayName })
      .first()
      .waitFor(UI)
      .catch(() => {});
    // The acceptance reaches the open page as a notification, which reloads the friends.
    await centre(ana).getByRole('button', { name: 'Add people' }).click();
    await page(ana).getByRole('checkbox', { name: cem.displayName }).check();
    await page(ana).getByRole('dialog').getByRole('button', { name: 'Create group' }).click();
    await page(ana).getByText('The direct conversation was converted into a group').waitFor(UI);
    await page(ana).locator('.inbox-row .inbox-avatar', { hasText: 'GR' }).waitFor(UI);
  });

  it('a server invite sent as a direct message shows a card the other person joins from', async () => {
    const server = await api(service, 'POST', '/servers', { token: ana.token, body: { name: 'Invite Harbour' } });
    const sent = await api(service, 'POST', `/servers/${server.id}/invites/direct-messages`, {
      token: ana.token,
      body: { targetUserId: ben.id },
    });
    const row = page(ben).locator(`.inbox-row[data-conversation-id="${sent.conversationId}"]`);
    await row.waitFor(UI);
    await row.click();
    const card = centre(ben).locator(`.invite-card[data-invite-code="${sent.invite.code}"]`);
    await card.getByText('Invite Harbour').waitFor(UI);
    await card.getByText('24-hour invite').waitFor(UI);
    await card.getByRole('button', { name: 'Join' }).click();
    await page(ben).getByText('Invite accepted').waitFor(UI);
    await page(ben).getByRole('button', { name: 'Invite Harbour' }).first().waitFor(UI);
    await page(ben).getByRole('button', { name: 'Korvath home space' }).click();
    await page(ben).locator(`.inbox-row[data-conversation-id="${sent.conversationId}"]`).click();
  });

  it('a call rings the other person, who joins; both see two in voice', async () => {
    const direct = (await api(service, 'GET', '/conversations', { token: ana.token })).find((c) => c.type === 'direct');
    await page(ana).locator(`.inbox-row[data-conversation-id="${direct.id}"]`).click();
    await centre(ben).locator('.conversation-title', { hasText: ana.displayName }).waitFor(UI);

    await centre(ana).getByRole('button', { name: 'Call', exact: true }).click();
    await page(ana).getByText('Call notification sent').waitFor(UI);
    await page(ben).locator('.toast-message', { hasText: 'is inviting you to voice chat' }).first().waitFor(UI);
    await centre(ben).getByRole('button', { name: 'Join', exact: true }).click();
    for (const user of [ana, ben])
      await centre(user).locator('.conversation-chip', { hasText: 'In voice 2' }).waitFor(UI);
    await centre(ben).getByRole('button', { name: 'Leave', exact: true }).click();
    await centre(ana).getByRole('button', { name: 'Leave', exact: true }).click();
  });

  it('after a block the next message is refused and its text stays in the field', async () => {
    await api(service, 'POST', '/friends/blocks', { token: ana.token, body: { targetUserId: ben.id } });
    await send(ben, 'are you still there');
    await page(ben)
      .getByText('You cannot send messages to this user.')
      .or(page(ben).getByText('The message could not be sent'))
      .first()
      .waitFor(UI);
    assert.equal(await composer(ben).inputValue(), 'are you still there');
    assert.equal(await message(ana, 'are you still there').count(), 0);
  });
});
