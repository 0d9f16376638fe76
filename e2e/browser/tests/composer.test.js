// The composer against the local service: a message with a user and a role mention (the other
// user's bell counts it), a bot's slash command, two attachments, a GIF from the loopback
// stand-in, a recorded voice message played back, and a poll that a second user votes in.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { demoAccounts } from '../../lib/demo-service.js';
import { launchBrowser, newUserPages, openClient, recordingIt, watchPageErrors } from '../lib/browser.js';

const UI = 15000;

const field = (page) => page.getByRole('textbox', { name: 'Message text' });
const lastMessage = (page) => page.locator('article[data-message-id]').last();
const bellCount = async (page) =>
  Number(
    (await page
      .locator('.server-rail-bell .rail-badge')
      .textContent({ timeout: 1000 })
      .catch(() => '0')) || 0,
  );

async function openGeneral(page) {
  await page.locator('.channel-row[data-channel-name="general"]').click({ timeout: UI });
  await field(page).waitFor({ timeout: UI });
}

describe('composer', () => {
  let service;
  let browser;
  let aylin;
  let deniz;
  let errors;

  before(
    async () => {
      service = await startChatService();
      const accounts = await demoAccounts(service);
      browser = await launchBrowser({
        extraArgs: [
          '--use-fake-device-for-media-stream',
          '--use-fake-ui-for-media-stream',
          '--autoplay-policy=no-user-gesture-required',
        ],
      });
      [aylin, deniz] = await newUserPages(browser, 2);
      errors = watchPageErrors(aylin);
      await openClient([aylin, deniz], service, '?lang=en');
      await signIn(
        aylin,
        accounts.find((a) => a.username === 'aylin'),
      );
      await signIn(
        deniz,
        accounts.find((a) => a.username === 'deniz'),
      );
      await openGeneral(aylin);
      await openGeneral(deniz);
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

  it('sends a user and a role mention picked from the suggestions; the mentioned user is notified', async () => {
    // Looking at the channel would consume the notification at once, so Deniz looks elsewhere.
    await deniz.locator('.channel-row[data-channel-name="random"]').click({ timeout: UI });
    const before = await bellCount(deniz);
    await field(aylin).click();
    await field(aylin).pressSequentially('hello @den');
    await aylin
      .getByRole('listbox', { name: 'Mention suggestions' })
      .getByRole('option', { name: /Deniz/ })
      .waitFor({ timeout: UI });
    await aylin.keyboard.press('Enter');
    await field(aylin).pressSequentially('and @mod');
    await aylin.getByRole('option', { name: /Moderator/ }).waitFor({ timeout: UI });
    await aylin.keyboard.press('Tab');
    assert.equal(await field(aylin).inputValue(), 'hello @Deniz Demir and @Moderator ');
    await aylin.keyboard.press('Enter');

    await deniz.waitForFunction(
      (count) => Number(document.querySelector('.server-rail-bell .rail-badge')?.textContent || 0) > count,
      before,
      { timeout: UI },
    );
    await openGeneral(deniz);
    const sent = lastMessage(deniz);
    await sent.locator('.message-text', { hasText: 'hello' }).waitFor({ timeout: UI });
    await sent.getByText('@Deniz Demir').waitFor({ timeout: UI });
    await sent.getByText('@Moderator').waitFor({ timeout: UI });
    assert.equal(await field(aylin).inputValue(), '');
  });

  it('runs a bot command chosen from the slash suggestions', async () => {
    await field(aylin).pressSequentially('/rol');
    const list = aylin.getByRole('listbox', { name: 'Slash command suggestions' });
    await list.getByText('/roll', { exact: true }).waitFor({ timeout: UI });
    await aylin.keyboard.press('Enter');
    assert.equal(await field(aylin).inputValue(), '/roll ');
    await aylin.locator('.composer-command-bar', { hasText: 'Dicey' }).waitFor({ timeout: UI });
    await field(aylin).pressSequentially('20');
    await aylin.keyboard.press('Enter');
    await lastMessage(deniz)
      .getByText(/rolled \d+ \(d20\)/)
      .waitFor({ timeout: UI });
    assert.equal(await field(aylin).inputValue(), '');
  });

  it('uploads two attachments one after the other and shows them in the timeline', async () => {
    await aylin.getByTestId('composer-file-input').setInputFiles([
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('first file') },
      { name: 'data.csv', mimeType: 'text/csv', buffer: Buffer.from('a,b\n1,2\n') },
    ]);
    const chips = aylin.getByRole('list', { name: 'Attachments' });
    await chips.getByText('notes.txt').waitFor({ timeout: UI });
    await chips.getByText('data.csv').waitFor({ timeout: UI });
    await field(aylin).pressSequentially('two files');
    await aylin.keyboard.press('Enter');
    const message = lastMessage(deniz);
    await message.getByText('two files').waitFor({ timeout: UI });
    await message.getByText('notes.txt').waitFor({ timeout: UI });
    await message.getByText('data.csv').waitFor({ timeout: UI });
    assert.equal(await chips.count(), 0);
  });

  it('picks a GIF from the stand-in and sends it as an image', async () => {
    await aylin.getByRole('button', { name: 'Add GIF' }).click();
    const picker = aylin.getByRole('dialog', { name: 'GIFs' });
    await picker.getByText('Powered by KLIPY').waitFor({ timeout: UI });
    await picker.getByRole('searchbox').fill('cat');
    const cat = picker.locator('button.composer-gif[title="Cat nap"]');
    await cat.waitFor({ timeout: UI });
    await picker.locator('button.composer-gif').nth(1).waitFor({ state: 'detached', timeout: UI });
    await cat.click();
    await picker.waitFor({ state: 'detached', timeout: UI });
    const image = lastMessage(deniz).locator('.media-embed img');
    await image.waitFor({ timeout: UI });
    assert.match(await image.getAttribute('src'), /\/klipy\/media\/gif-cat-md\.gif$/);
    await deniz.waitForFunction((img) => img.complete && img.naturalWidth === 160, await image.elementHandle(), {
      timeout: UI,
    });
  });

  it('records a voice message, sends it and plays it back', async () => {
    await aylin.getByRole('button', { name: 'Record voice message' }).click();
    await aylin.getByRole('timer').waitFor({ timeout: UI });
    await aylin.waitForTimeout(1500);
    await aylin.getByRole('button', { name: 'Stop recording' }).click();
    const chip = aylin.getByRole('list', { name: 'Attachments' }).getByText(/^voice-\d+\.webm$/);
    await chip.waitFor({ timeout: UI });
    await aylin.getByRole('button', { name: 'Send message' }).click();

    const audio = lastMessage(deniz).locator('.attachment-audio audio');
    await audio.waitFor({ timeout: UI });
    const played = await audio.evaluate(async (element) => {
      element.muted = true;
      await element.play();
      await new Promise((resolve) => setTimeout(resolve, 400));
      return { time: element.currentTime, error: element.error?.code ?? null };
    });
    assert.equal(played.error, null);
    assert.ok(played.time > 0, `playback did not advance (${played.time})`);
  });

  it('creates a poll that a second user votes in', async () => {
    await aylin.getByRole('button', { name: 'Add to message' }).click();
    await aylin.getByRole('menuitem', { name: 'Create poll' }).click();
    const dialog = aylin.getByRole('dialog', { name: 'Create a new poll' });
    await dialog.getByLabel('Question').fill('Lunch?');
    await dialog.getByPlaceholder('Option 1').fill('Pizza');
    await dialog.getByPlaceholder('Option 2').fill('pizza');
    assert.equal(await dialog.getByRole('button', { name: 'Send poll' }).isDisabled(), true);
    await dialog.getByPlaceholder('Option 2').fill('Soup');
    await dialog.getByRole('button', { name: 'Send poll' }).click();
    await dialog.waitFor({ state: 'detached', timeout: UI });

    const poll = deniz.locator('section.poll', { hasText: 'Lunch?' });
    await poll.waitFor({ timeout: UI });
    await poll.locator('.poll-option', { hasText: 'Soup' }).click();
    await aylin
      .locator('section.poll', { hasText: 'Lunch?' })
      .locator('.poll-option', { hasText: 'Soup' })
      .getByText(/^1\b/)
      .waitFor({ timeout: UI });
    assert.deepEqual(errors, []);
  });
});
