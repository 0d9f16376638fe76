// Voice rooms in the desktop shell: the app user and a second user in a browser join the same
// voice channel from the sidebar, hear each other, see each other's mute and presence, and
// leaving stops every microphone track the app opened. Runs inside the loopback-only namespace.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { startMediaServer } from '../../lib/media-server.js';
import {
  VOICE_CHROMIUM_ARGS, speechCaptureFile, captureLocalTracks, capturedTrackStates, muteShown, registerOverApi, reportNetworkState,
  serviceOccupants, sharedVoiceServer, sidebarOccupants, until, voiceState,
} from '../../lib/voice-fixture.js';
import { launchBrowser, recordPageFailure } from '../../browser/lib/browser.js';
import { App, appEnv } from '../lib/app.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;
// The shell answers the microphone prompt itself. The engine's fake prompt would bypass it, and
// then WebRTC, seeing no granted microphone, offers only the default route's address (masked).
const APP_VOICE_FLAGS = VOICE_CHROMIUM_ARGS.filter((flag) => flag !== '--use-fake-ui-for-media-stream');

describe('voice rooms in the desktop shell', () => {
  let media;
  let service;
  let app;
  let browser;
  let benPage;
  let ana; // signed in to the desktop app
  let ben; // in a headless browser: the shell runs one instance only
  let room;
  let speechDir;

  before(async () => {
    // Both microphones speak a phrase: noise suppression stays on and must let speech through.
    speechDir = mkdtempSync(path.join(tmpdir(), 'korvath-voice-'));
    const speechFlag = `--use-file-for-fake-audio-capture=${speechCaptureFile(speechDir)}`;
    media = await startMediaServer();
    service = await startChatService({ port: SERVICE_PORT, media });
    [ana, ben] = [await registerOverApi(service, 'ana'), await registerOverApi(service, 'ben')];
    room = await sharedVoiceServer(service, ana, [ben]);

    app = await App.launch({ env: appEnv({}, { chromiumFlags: [...APP_VOICE_FLAGS, speechFlag] }) });
    // The engine offers loopback candidates only to an origin already granted the microphone, and
    // the client connects before it captures: take the shell's grant once, as an earlier call would.
    await app.page.evaluate(async () => {
      const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
      for (const track of stream.getTracks()) track.stop();
    });
    // Both must run before the client's own scripts, so the page starts over once they are in.
    await app.page.context().addInitScript(captureLocalTracks);
    await app.page.context().addInitScript(reportNetworkState);
    await app.page.reload({ waitUntil: 'load' });
    await app.page.waitForFunction(() => Boolean(window.__KORVATH_BRIDGE__), null, { timeout: 20000 });
    // The keyring outlives earlier suites' shells: start from the login form either way.
    const form = app.page.locator('form.login-form');
    const signedIn = app.page.locator('button[name="signOut"]');
    await form.or(signedIn).first().waitFor({ timeout: 15000 });
    if (await signedIn.isVisible()) await signOut(app.page);
    await signIn(app.page, ana);

    browser = await launchBrowser({ extraArgs: [...VOICE_CHROMIUM_ARGS, speechFlag] });
    const context = await browser.newContext();
    await context.addInitScript(reportNetworkState);
    benPage = await context.newPage();
    await benPage.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
    await signIn(benPage, ben);
  }, { timeout: 120000 });
  after(async () => {
    await browser?.close();
    await app?.stop();
    await service?.stop();
    await media?.stop();
    if (speechDir) rmSync(speechDir, { recursive: true, force: true });
  });

  const it = (name, body) => test(name, async (t) => {
    try {
      await body(t);
    } catch (error) {
      await app?.recordFailure(t.name).catch(() => {});
      await recordPageFailure(benPage, `desktop-${t.name}-ben`);
      console.error(`--- media server output (last part) ---\n${media?.process.output.slice(-3000)}`);
      throw error;
    }
  });
  const pageOf = (user) => (user === ana ? app.page : benPage);
  const pair = () => [[ana, ben], [ben, ana]];
  const occupants = () => serviceOccupants(service, ana.token, room.serverId, room.channelId);
  const joinByRow = async (user) => {
    await pageOf(user).locator(`button.channel-row[data-channel-id="${room.channelId}"]`).click({ timeout: 15000 });
    await until(() => voiceState(pageOf(user)), (s) => s?.connected && s.activeChannelId === room.channelId,
      `${user.username} connected`);
  };

  it('the app user and a browser user join through the channel row and hear each other', async () => {
    await joinByRow(ana);
    await joinByRow(ben);
    assert.deepEqual(await occupants(), [ana.id, ben.id].sort());
    for (const [listener, speaker] of pair()) {
      const page = pageOf(listener);
      await until(() => page.evaluate((id) => window.__korvathVoice.inboundPackets(id), speaker.id), (n) => n > 20,
        `${listener.username} receives packets from ${speaker.username}`);
      // The fake microphone beeps; a window may fall between beeps while the pipeline warms up.
      await until(() => page.evaluate((id) => window.__korvathVoice.loudness(id), speaker.id), (rms) => rms > 0.01,
        `${listener.username} hears ${speaker.username}`, 30000);
    }
  });

  it('occupancy shows in both sidebars', async () => {
    for (const user of [ana, ben]) {
      await until(() => sidebarOccupants(pageOf(user), room.channelId), (ids) => ids.join() === [ana.id, ben.id].sort().join(),
        `${user.username}'s sidebar lists both`);
    }
  });

  it('muting in either client shows on the other side', async () => {
    for (const [actor, watcher] of pair()) {
      await pageOf(actor).evaluate(() => window.__korvathVoice.toggleMute());
      await until(() => muteShown(pageOf(watcher), room.channelId, actor.id), Boolean,
        `${watcher.username} sees ${actor.username} muted`);
      await pageOf(actor).evaluate(() => window.__korvathVoice.toggleMute());
      await until(() => muteShown(pageOf(watcher), room.channelId, actor.id), (on) => !on,
        `${watcher.username} sees ${actor.username} unmuted`);
    }
  });

  it('leaving the room in the app stops every local track and empties its place everywhere', async () => {
    await app.page.evaluate(() => window.__korvathVoice.leave());
    assert.equal((await voiceState(app.page)).connected, false);
    const tracks = await capturedTrackStates(app.page);
    assert.ok(tracks.some((t) => t.startsWith('audio:')), 'the app captured a microphone');
    assert.deepEqual(tracks.filter((t) => !t.endsWith(':ended')), [], 'every local track stopped');
    await until(occupants, (ids) => ids.join() === ben.id, 'the service saw the app user leave');
    for (const user of [ana, ben]) {
      await until(() => sidebarOccupants(pageOf(user), room.channelId), (ids) => ids.join() === ben.id,
        `${user.username}'s sidebar lists only ${ben.username}`);
    }
  });
});
