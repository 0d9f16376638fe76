// Two people in one voice channel through the real client, the chat service and the media
// server: audio both ways, mute and speaking on the other side, occupancy, a reload that rejoins,
// an offline leave that is sent later, and leaving that stops the microphone.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { startMediaServer } from '../../lib/media-server.js';
import {
  PENDING_LEAVES_KEY, VOICE_CHROMIUM_ARGS,
  speechCaptureFile, captureLocalTracks, capturedTrackStates, muteShown, occupantRow,
  registerOverApi, reportNetworkState, serviceOccupants, setNetwork, sharedVoiceServer, sidebarOccupants, speakingShown,
  until, voiceState,
} from '../../lib/voice-fixture.js';
import { launchBrowser, recordPageFailure } from '../lib/browser.js';

describe('voice rooms in a browser', () => {
  let media;
  let service;
  let browser;
  let ana;
  let ben;
  let room;
  let speechDir;
  const pages = {};

  before(async () => {
    media = await startMediaServer();
    service = await startChatService({ media });
    [ana, ben] = [await registerOverApi(service, 'ana'), await registerOverApi(service, 'ben')];
    room = await sharedVoiceServer(service, ana, [ben]);
    speechDir = mkdtempSync(path.join(tmpdir(), 'korvath-voice-'));
    const speech = speechCaptureFile(speechDir);
    browser = await launchBrowser({ extraArgs: [...VOICE_CHROMIUM_ARGS, `--use-file-for-fake-audio-capture=${speech}`] });
    for (const user of [ana, ben]) {
      const context = await browser.newContext();
      await context.addInitScript(captureLocalTracks);
      await context.addInitScript(reportNetworkState);
      const page = await context.newPage();
      await page.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
      await signIn(page, user);
      pages[user.id] = page;
    }
  }, { timeout: 120000 });
  after(async () => {
    await browser?.close();
    await service?.stop();
    await media?.stop();
    if (speechDir) rmSync(speechDir, { recursive: true, force: true });
  });
  const it = (name, body) => test(name, async (t) => {
    try {
      await body(t);
    } catch (error) {
      for (const [id, page] of Object.entries(pages)) await recordPageFailure(page, `${t.name}-${id === ana.id ? 'ana' : 'ben'}`);
      console.error(`--- media server output (last part) ---\n${media?.process.output.slice(-3000)}`);
      throw error;
    }
  });
  const pageOf = (user) => pages[user.id];
  const pair = () => [[ana, ben], [ben, ana]];
  const occupants = () => serviceOccupants(service, ana.token, room.serverId, room.channelId);
  const joinByRow = async (user) => {
    await pageOf(user).locator(`button.channel-row[data-channel-id="${room.channelId}"]`).click({ timeout: 15000 });
    await until(() => voiceState(pageOf(user)), (s) => s?.connected && s.activeChannelId === room.channelId, `${user.username} connected`);
  };

  it('two users join through the channel row and each hears the other', async () => {
    await joinByRow(ana);
    await joinByRow(ben);
    assert.deepEqual(await occupants(), [ana.id, ben.id].sort());
    for (const [listener, speaker] of pair()) {
      const page = pageOf(listener);
      await until(() => page.evaluate((id) => window.__korvathVoice.inboundPackets(id), speaker.id), (n) => n > 20,
        `${listener.username} receives packets from ${speaker.username}`);
      // The fake microphone speaks; a window may fall between words while the pipeline warms up.
      await until(() => page.evaluate((id) => window.__korvathVoice.loudness(id), speaker.id), (rms) => rms > 0.01,
        `${listener.username} hears ${speaker.username}`);
    }
  });

  it('occupancy shows in both sidebars', async () => {
    for (const user of [ana, ben]) {
      await until(() => sidebarOccupants(pageOf(user), room.channelId), (ids) => ids.join() === [ana.id, ben.id].sort().join(),
        `${user.username}'s sidebar lists both`);
    }
  });

  it('the speaking flag follows the audio, and muting shows on the other side', async () => {
    const benPage = pageOf(ben);
    await until(() => speakingShown(benPage, room.channelId, ana.id), Boolean, 'ben sees ana speaking');
    assert.equal(await muteShown(benPage, room.channelId, ana.id), false);

    await pageOf(ana).evaluate(() => window.__korvathVoice.toggleMute());
    await until(() => muteShown(benPage, room.channelId, ana.id), Boolean, 'ben sees ana muted');
    await until(() => speakingShown(benPage, room.channelId, ana.id), (on) => !on, 'ana no longer speaking for ben');
    // Silence for a while: a muted microphone must not light the flag again.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await speakingShown(benPage, room.channelId, ana.id), false);

    await pageOf(ana).evaluate(() => window.__korvathVoice.toggleMute());
    await until(() => muteShown(benPage, room.channelId, ana.id), (on) => !on, 'ben sees ana unmuted');
    await until(() => speakingShown(benPage, room.channelId, ana.id), Boolean, 'ben sees ana speaking again');
  });

  it('a reload rejoins the room with the microphone still muted', async () => {
    const anaPage = pageOf(ana);
    await anaPage.evaluate(() => window.__korvathVoice.toggleMute());
    await until(() => muteShown(pageOf(ben), room.channelId, ana.id), Boolean, 'ben sees ana muted before the reload');

    await anaPage.reload({ waitUntil: 'load' });
    // A browser keeps no session across a reload: the user signs in again and the room follows.
    await signIn(anaPage, ana);
    const state = await until(() => voiceState(anaPage), (s) => s?.connected && s.activeChannelId === room.channelId,
      'ana back in the room');
    assert.equal(state.isMuted, true, 'the rejoin kept the microphone muted');
    await until(() => anaPage.evaluate(() => window.__korvathVoice.publishedMuted()), (m) => m !== false,
      'no live microphone on the media server');
    await until(() => occupantRow(pageOf(ben), room.channelId, ana.id).count(), (n) => n === 1, 'ben sees ana back');
    await until(() => muteShown(pageOf(ben), room.channelId, ana.id), Boolean, 'ben sees ana still muted');
    assert.deepEqual(await occupants(), [ana.id, ben.id].sort());

    await anaPage.evaluate(() => window.__korvathVoice.toggleMute());
    await until(() => muteShown(pageOf(ben), room.channelId, ana.id), (on) => !on, 'ben sees ana unmuted after the reload');
    await until(() => pageOf(ben).evaluate((id) => window.__korvathVoice.loudness(id), ana.id), (rms) => rms > 0.01,
      'ben hears ana after the reload');
  });

  it('a leave made offline reaches the service once the connection returns, and every local track stops', async () => {
    const anaPage = pageOf(ana);
    await setNetwork(anaPage, false);
    try {
      await anaPage.evaluate(() => window.__korvathVoice.leave());
      assert.equal((await voiceState(anaPage)).connected, false);
      const queued = await anaPage.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '[]'), PENDING_LEAVES_KEY);
      assert.deepEqual(queued.map((e) => [e.userId, e.roomId]), [[ana.id, room.channelId]]);
      assert.deepEqual(await occupants(), [ana.id, ben.id].sort(), 'the service has not heard the leave yet');
      const tracks = await capturedTrackStates(anaPage);
      assert.ok(tracks.length > 0, 'the page captured a microphone');
      assert.deepEqual(tracks.filter((t) => !t.endsWith(':ended')), [], 'every local track stopped');
    } finally {
      await setNetwork(anaPage, true);
    }
    await until(occupants, (ids) => ids.join() === ben.id, 'the queued leave arrived');
    assert.equal(await anaPage.evaluate((key) => localStorage.getItem(key), PENDING_LEAVES_KEY), null);
    await until(() => sidebarOccupants(pageOf(ben), room.channelId), (ids) => ids.join() === ben.id, "ana gone from ben's sidebar");
  });

  it('the last one out leaves the room empty everywhere', async () => {
    const benPage = pageOf(ben);
    await benPage.evaluate(() => window.__korvathVoice.leave());
    const tracks = await capturedTrackStates(benPage);
    assert.ok(tracks.length > 0);
    assert.deepEqual(tracks.filter((t) => !t.endsWith(':ended')), [], 'every local track stopped');
    assert.deepEqual(await occupants(), []);
    for (const user of [ana, ben]) {
      await until(() => sidebarOccupants(pageOf(user), room.channelId), (ids) => ids.length === 0, `${user.username}'s sidebar empty`);
    }
  });
});
