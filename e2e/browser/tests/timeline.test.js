// The message timeline against the local service: a long channel paged back to its first message,
// a jump from a reply into old history and back to the present without a gap, edit with history,
// delete, forward, and reactions seen live by a second user.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { repoDir, startChatService } from '../../lib/chat-service.js';
import { api, demoAccounts } from '../../lib/demo-service.js';
import { launchBrowser, newUserPages, openClient, recordingIt, watchPageErrors } from '../lib/browser.js';

const UI = 15000;

const row = (page, id) => page.locator(`.message-row[data-message-id="${id}"]`);
const listedIds = (page) => page.locator('.message-row').evaluateAll((rows) => rows.map((r) => r.dataset.messageId));

async function openChannel(page, name) {
  await page.locator(`.channel-row[data-channel-name="${name}"]`).click({ timeout: UI });
  await page.locator('.channel-view .timeline-header-name', { hasText: name }).waitFor({ timeout: UI });
  await page.locator('.message-row').first().waitFor({ timeout: UI });
}

/** Hovers a row and presses one of its hover-bar actions. */
async function rowAction(page, id, label) {
  const target = row(page, id);
  await target.scrollIntoViewIfNeeded();
  await target.hover();
  await target.getByRole('button', { name: label, exact: true }).click({ timeout: UI });
}

describe('message timeline and reactions', () => {
  let service;
  let browser;
  let owner;
  let member;
  let ownerToken;
  let memberToken;
  let general;
  let errors;
  before(
    async () => {
      service = await startChatService();
      const accounts = await demoAccounts(service);
      const aylin = accounts.find((a) => a.username === 'aylin');
      const deniz = accounts.find((a) => a.username === 'deniz');
      ownerToken = (
        await api(service, 'POST', '/auth/login', { body: { identifier: 'aylin', password: aylin.password } })
      ).accessToken;
      memberToken = (
        await api(service, 'POST', '/auth/login', { body: { identifier: 'deniz', password: deniz.password } })
      ).accessToken;
      const [server] = await api(service, 'GET', '/servers', { token: ownerToken });
      general = (await api(service, 'GET', `/servers/${server.id}/channels`, { token: ownerToken })).find(
        (c) => c.name === 'general',
      );

      browser = await launchBrowser();
      [owner, member] = await newUserPages(browser, 2);
      errors = watchPageErrors(owner);
      await openClient([owner, member], service, '?lang=en');
      await signIn(owner, aylin);
      await signIn(member, deniz);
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

  it('opens a long channel at its newest message and pages back to the first one', async () => {
    let page = await api(service, 'GET', `/channels/${general.id}/messages?limit=100`, { token: ownerToken });
    const newestId = page.messages.at(-1).id;
    while (page.hasMore)
      page = await api(service, 'GET', `/channels/${general.id}/messages?limit=100&before=${page.oldestId}`, {
        token: ownerToken,
      });
    const firstId = page.messages[0].id;

    await openChannel(owner, 'general');
    await row(owner, newestId).waitFor({ timeout: UI });
    // The seeded history leaves the last few messages of #general unread.
    await owner.locator('.new-divider').first().waitFor({ timeout: UI });
    // An older page lands above what is on screen without moving it.
    const list = owner.locator('.message-list');
    await list.evaluate((el) => {
      el.scrollTop = 300;
    });
    await settled(owner);
    const anchor = await list.evaluate((el) => {
      const top = el.getBoundingClientRect().top;
      const first = [...el.querySelectorAll('.message-row')].find((r) => r.getBoundingClientRect().top > top + 280);
      return {
        id: first.dataset.messageId,
        y: first.getBoundingClientRect().top,
        count: el.querySelector('.message-list-inner').offsetHeight,
      };
    });
    await list.evaluate((el) => {
      el.scrollTop = 40;
    });
    await owner.waitForFunction(
      (height) => document.querySelector('.message-list-inner').offsetHeight > height,
      anchor.count,
      { timeout: UI },
    );
    await settled(owner);
    const moved = await row(owner, anchor.id).evaluate((r) => r.getBoundingClientRect().top);
    assert.ok(Math.abs(moved - (anchor.y + 260)) < 4, `the row on screen moved by ${moved - anchor.y - 260} px`);

    const beginning = owner.locator('.message-list-beginning');
    for (let tries = 0; tries < 40 && !(await beginning.isVisible()); tries += 1) {
      await owner.locator('.message-list').evaluate((el) => {
        el.scrollTop = 0;
      });
      await owner.waitForTimeout(250);
    }
    await beginning.waitFor({ timeout: UI });
    assert.equal((await listedIds(owner))[0], firstId);
  });

  it('jumps from a reply to an old message, highlights it, and gets back to the present with no gap', async () => {
    const old = (await api(service, 'GET', `/channels/${general.id}/messages?limit=100`, { token: ownerToken }))
      .messages[3];
    const reply = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: memberToken,
      body: { content: 'About that one', replyToMessageId: old.id },
    });
    await openChannel(member, 'general');
    await owner.locator('.message-list').evaluate((el) => {
      el.scrollTop = el.scrollHeight;
    });
    await row(owner, reply.id).locator('.message-reply').click({ timeout: UI });
    await owner.locator(`.message-row.is-highlighted[data-message-id="${old.id}"]`).waitFor({ timeout: UI });
    await owner.locator('.jump-to-present').waitFor({ timeout: UI });

    // A message sent now is not stuck after the gap; it arrives with the present.
    const live = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: memberToken,
      body: { content: 'Live while you were away' },
    });
    await owner.waitForTimeout(500);
    assert.equal(await row(owner, live.id).count(), 0);
    await owner.locator('.jump-to-present button').click();
    await row(owner, live.id).waitFor({ timeout: UI });
    const newest = (
      await api(service, 'GET', `/channels/${general.id}/messages?limit=6`, { token: ownerToken })
    ).messages.map((m) => m.id);
    assert.deepEqual((await listedIds(owner)).slice(-6), newest);
    assert.equal(await owner.locator('.jump-to-present').count(), 0);
  });

  it('brings the newest messages back after an own send from far up in the history', async () => {
    const field = owner.getByRole('textbox', { name: 'Message text' });
    const onScreen = (id) =>
      row(owner, id).evaluate((r) => {
        const list = r.closest('.message-list').getBoundingClientRect();
        const box = r.getBoundingClientRect();
        return box.top >= list.top - 1 && box.bottom <= list.bottom + 1;
      });
    const send = async (text) => {
      await field.fill(text);
      await field.press('Enter');
      const sent = owner.locator('.message-row', { hasText: text });
      await sent.waitFor({ timeout: UI });
      return sent.getAttribute('data-message-id');
    };

    // Scrolled up within the loaded page.
    await owner.locator('.message-list').evaluate((el) => {
      el.scrollTop = el.scrollHeight / 3;
    });
    await settled(owner);
    const first = await send('Sent while scrolled up');
    await owner.waitForFunction(
      (id) => {
        const list = document.querySelector('.message-list').getBoundingClientRect();
        const box = document.querySelector(`.message-row[data-message-id="${id}"]`)?.getBoundingClientRect();
        return box && box.top >= list.top - 1 && box.bottom <= list.bottom + 1;
      },
      first,
      { timeout: UI },
    );

    // Jumped into old history: the newest page is not loaded until the send brings it.
    const old = (await api(service, 'GET', `/channels/${general.id}/messages?limit=100`, { token: ownerToken }))
      .messages[5];
    const reply = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: memberToken,
      body: { content: 'Remember this?', replyToMessageId: old.id },
    });
    await row(owner, reply.id).locator('.message-reply').click({ timeout: UI });
    await owner.locator('.jump-to-present').waitFor({ timeout: UI });
    const second = await send('Sent from the past');
    await owner.locator('.jump-to-present').waitFor({ state: 'detached', timeout: UI });
    await settled(owner);
    assert.ok(await onScreen(second), 'the own message is on screen');
    assert.ok(await row(owner, reply.id).count(), 'the newest page is listed');
  });

  it('edits a message with its history, and deletes one for everybody', async () => {
    const typo = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: ownerToken,
      body: { content: 'Releese notes are out' },
    });
    await row(owner, typo.id).waitFor({ timeout: UI });
    await rowAction(owner, typo.id, 'Edit message');
    const field = row(owner, typo.id).getByRole('textbox', { name: 'Edit message' });
    await field.fill('Release notes are out');
    await field.press('Enter');
    await row(owner, typo.id).getByRole('button', { name: 'Edited' }).click({ timeout: UI });
    const history = owner.getByRole('dialog', { name: 'Previous versions of this message' });
    await history.getByText('Releese notes are out').waitFor({ timeout: UI });
    await history.getByText('Current version').waitFor();
    await owner.keyboard.press('Escape');
    await row(member, typo.id).getByText('Release notes are out').waitFor({ timeout: UI });

    const doomed = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: ownerToken,
      body: { content: 'Posted by mistake' },
    });
    await row(member, doomed.id).waitFor({ timeout: UI });
    owner.once('dialog', (dialog) => void dialog.accept());
    await rowAction(owner, doomed.id, 'Delete message');
    await row(owner, doomed.id).waitFor({ state: 'detached', timeout: UI });
    await row(member, doomed.id).waitFor({ state: 'detached', timeout: UI });
  });

  it('forwards a message to another channel', async () => {
    const source = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: ownerToken,
      body: { content: 'Worth sharing' },
    });
    await rowAction(owner, source.id, 'Forward');
    const dialog = owner.getByRole('dialog', { name: 'Forward message' });
    await dialog.getByRole('checkbox', { name: 'random' }).check();
    await dialog.getByRole('button', { name: 'Forward (1)' }).click();
    await owner.getByText('Forwarded to 1 channel.').waitFor({ timeout: UI });
    await dialog.waitFor({ state: 'detached', timeout: UI });
    await openChannel(owner, 'random');
    await owner
      .locator('.message-forwarded', { hasText: '↪ Forwarded from #general by Aylin Kaya' })
      .waitFor({ timeout: UI });
    await openChannel(owner, 'general');
  });

  it('reacts from the picker, toggles a pill, shows who reacted and clears them, live for both users', async () => {
    const target = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: memberToken,
      body: { content: 'React to this' },
    });
    await row(owner, target.id).waitFor({ timeout: UI });
    await row(member, target.id).waitFor({ timeout: UI });

    await rowAction(owner, target.id, 'Add reaction');
    await owner.getByRole('button', { name: 'React with 🔥' }).click({ timeout: UI });
    const ownerPill = row(owner, target.id).locator('.reaction-pill');
    const memberPill = row(member, target.id).locator('.reaction-pill');
    await ownerPill.and(owner.locator('[aria-pressed="true"]')).waitFor({ timeout: UI });
    assert.equal(await ownerPill.getAttribute('aria-label'), 'Reacted with 🔥, 1 person');
    await memberPill.and(member.locator('[aria-label="Reacted with 🔥, 1 person"]')).waitFor({ timeout: UI });
    assert.equal(await memberPill.getAttribute('aria-pressed'), 'false');

    await memberPill.click();
    await memberPill
      .and(member.locator('[aria-pressed="true"][aria-label="Reacted with 🔥, 2 people"]'))
      .waitFor({ timeout: UI });
    await ownerPill
      .and(owner.locator('[aria-pressed="true"][aria-label="Reacted with 🔥, 2 people"]'))
      .waitFor({ timeout: UI });

    await row(owner, target.id).getByRole('button', { name: 'Show who reacted with 🔥' }).click();
    const details = owner.getByRole('dialog', { name: '🔥' });
    await details.getByText('@aylin').waitFor({ timeout: UI });
    await details.getByText('@deniz').waitFor();
    mkdirSync(path.join(repoDir, 'e2e/artifacts'), { recursive: true });
    await owner.waitForTimeout(400); // past the dialog's entrance animation
    await owner.screenshot({ path: path.join(repoDir, 'e2e/artifacts/timeline-reaction-details.png') });
    await details.getByRole('button', { name: 'Clear all reactions' }).click();
    await details.waitFor({ state: 'detached', timeout: UI });
    await ownerPill.waitFor({ state: 'detached', timeout: UI });
    await memberPill.waitFor({ state: 'detached', timeout: UI });
    assert.deepEqual(errors, []);
  });

  it('shows link previews as cards and counts poll votes live', async () => {
    const link = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: memberToken,
      body: { content: `Notes: ${service.baseUrl}/test-pages/release-notes` },
    });
    await row(owner, link.id).locator('.link-card', { hasText: 'Korvath 0.2 release notes' }).waitFor({ timeout: UI });
    const poll = await api(service, 'POST', `/channels/${general.id}/messages`, {
      token: memberToken,
      body: {
        content: '',
        poll: { question: 'Ship on Friday?', options: ['Yes', 'No'], multipleChoice: false, durationHours: 24 },
      },
    });
    await row(owner, poll.id).getByRole('button', { name: /Yes/ }).click({ timeout: UI });
    await row(owner, poll.id).locator('.poll-option.is-voted', { hasText: '1 · 100%' }).waitFor({ timeout: UI });
    await row(member, poll.id)
      .locator('.poll-footer', { hasText: /^1 voter$/ })
      .waitFor({ timeout: UI });
    assert.equal(await row(member, poll.id).locator('.poll-option.is-voted').count(), 0);
    await owner.mouse.move(10, 10);
    await owner.screenshot({ path: path.join(repoDir, 'e2e/artifacts/timeline.png') });
    assert.deepEqual(errors, []);
  });
});

/** Waits until the list's height and scroll position stop changing (rows are measured after they render). */
async function settled(page) {
  await page.waitForFunction(
    () =>
      new Promise((resolve) => {
        const el = document.querySelector('.message-list');
        const inner = document.querySelector('.message-list-inner');
        const before = [inner.offsetHeight, el.scrollTop];
        setTimeout(() => resolve(inner.offsetHeight === before[0] && el.scrollTop === before[1]), 250);
      }),
    null,
    { timeout: 15000, polling: 100 },
  );
}
