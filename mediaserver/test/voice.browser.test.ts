import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Page } from 'playwright-core';
import {
  call,
  freePort,
  registerUser,
  sharedVoiceChannel,
  startChatService,
  webhookUrl,
  type ChatService,
  type User,
} from './support/chatService.js';
import { startTestMediaServer, type TestMediaServer } from './support/mediaServer.js';
import { startVoiceHarness, type PageVoice, type VoiceHarness } from './support/voicePage.js';

declare const voice: PageVoice;

/** Polls a page function until it returns something truthy, and returns that. */
async function until<A, T>(page: Page, fn: (arg: A) => T | Promise<T>, arg: A, label: string): Promise<NonNullable<T>> {
  const deadline = Date.now() + 15000;
  let last: T | undefined;
  while (Date.now() < deadline) {
    last = (await page.evaluate(fn as never, arg)) as T;
    if (last) return last;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`${label}: still ${JSON.stringify(last)}`);
}

const DEPARTURE_TIMEOUT_MS = 500;

describe('voice room with the real client in Chromium', { timeout: 120000 }, () => {
  let media: TestMediaServer;
  let chat: ChatService;
  let harness: VoiceHarness;
  let ana: User;
  let ben: User;
  let serverId: string;
  let channelId: string;
  const pages = new Map<string, Page>();

  before(async () => {
    const chatPort = await freePort();
    media = await startTestMediaServer({ webhookUrl: webhookUrl(chatPort), departureTimeoutMs: DEPARTURE_TIMEOUT_MS });
    chat = await startChatService(media, chatPort);
    harness = await startVoiceHarness();
    [ana, ben] = [await registerUser(chat, 'ana'), await registerUser(chat, 'ben')];
    ({ serverId, channelId } = await sharedVoiceChannel(chat, ana, ben));
  });
  after(async () => {
    await harness?.close();
    await chat?.close();
    await media?.close();
  });

  const occupancy = async () => {
    const state = await call(chat, 'GET', `/servers/${serverId}/voice-state`, ana.token);
    return state
      .find((e: { channelId: string }) => e.channelId === channelId)
      .participants.map((p: { userId: string }) => p.userId)
      .sort();
  };
  const pair = () =>
    [
      [ana, ben],
      [ben, ana],
    ] as const;

  test('two users join through the chat service and hear each other', async () => {
    for (const user of [ana, ben]) {
      const grant = await call(chat, 'POST', `/channels/${channelId}/voice/join`, user.token);
      const page = await harness.newPage();
      pages.set(user.id, page);
      await page.evaluate(([url, token]) => voice.join(url, token), [grant.url, grant.token]);
    }
    assert.deepEqual(await occupancy(), [ana.id, ben.id].sort());
    assert.deepEqual(media.occupants(`channel-${channelId}`).sort(), [ana.id, ben.id].sort());

    for (const [listener, speaker] of pair()) {
      const page = pages.get(listener.id)!;
      const stats = await until(
        page,
        async (id) => {
          const s = await voice.inbound(id);
          return s && s.packets > 20 ? s : null;
        },
        speaker.id,
        `${listener.id} receives ${speaker.id}`,
      );
      assert.ok(stats.packets > 20);
      const loudness = await page.evaluate((id) => voice.loudness(id), speaker.id);
      assert.ok(loudness > 0.01, `${listener.id} hears ${speaker.id} (rms ${loudness})`);
    }
  });

  test('active speakers are reported to the others', async () => {
    for (const [listener, speaker] of pair()) {
      await until(
        pages.get(listener.id)!,
        (id) => voice.speakers.some((list: string[]) => list.includes(id)),
        speaker.id,
        `${listener.id} sees ${speaker.id} speaking`,
      );
    }
  });

  test('muting shows on the other side, and so does unmuting', async () => {
    const anaPage = pages.get(ana.id)!;
    const benPage = pages.get(ben.id)!;
    await anaPage.evaluate(() => voice.room.localParticipant.setMicrophoneEnabled(false));
    await until(benPage, (id) => voice.remote(id)?.muted === true, ana.id, 'ben sees ana muted');
    // A muted speaker drops out of the active speakers.
    await until(
      benPage,
      (id) => !voice.room.activeSpeakers.some((p: { identity: string }) => p.identity === id),
      ana.id,
      'ana no longer speaking',
    );
    await anaPage.evaluate(() => voice.room.localParticipant.setMicrophoneEnabled(true));
    await until(benPage, (id) => voice.remote(id)?.muted === false, ana.id, 'ben sees ana unmuted');
  });

  test('a leave removes the participant from the room and from the chat service', async () => {
    await pages.get(ana.id)!.evaluate(() => voice.room.disconnect());
    await call(chat, 'POST', `/channels/${channelId}/voice/leave`, ana.token);
    await until(pages.get(ben.id)!, (id) => voice.remote(id) === null, ana.id, 'ben no longer sees ana');
    assert.deepEqual(await occupancy(), [ben.id]);
    assert.deepEqual(media.occupants(`channel-${channelId}`), [ben.id]);
  });

  test('the client reported no errors along the way', () => {
    assert.deepEqual(harness.errors, []);
  });

  test('a client that vanishes without a leave is removed from the chat service once the timeout passes', async () => {
    const page = pages.get(ben.id)!;
    // A crash sends no leave, neither to the media server nor to the chat service.
    const crashed = Date.now();
    const session = await page.context().newCDPSession(page);
    // The crashed page never answers this command.
    void session.send('Page.crash').catch(() => {});
    const deadline = Date.now() + 10000;
    while ((await occupancy()).length > 0 && Date.now() < deadline)
      await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepEqual(await occupancy(), []);
    assert.ok(Date.now() - crashed >= DEPARTURE_TIMEOUT_MS, 'the connection was given the timeout to come back');
    assert.deepEqual(media.occupants(`channel-${channelId}`), []);
  });
});
