// Voice rooms for the end-to-end suites: accounts and a shared server made over REST, and the
// reads both suites make of a page (the sidebar, the session, the captured local tracks).
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { newAccount } from './auth-flow.js';
import { api, registerThroughApi } from './demo-service.js';
import { waitFor } from './processes.js';

/** Chromium switches for voice tests: fake capture without a prompt, media on loopback, audio that plays. */
export const VOICE_CHROMIUM_ARGS = [
  '--use-fake-device-for-media-stream',
  '--use-fake-ui-for-media-stream',
  '--allow-loopback-in-peer-connection',
  '--autoplay-policy=no-user-gesture-required',
];

/**
 * A spoken phrase for the fake microphone. The engine's built-in fake source beeps, and noise
 * suppression rightly removes most of a beep; speech is what it must let through.
 */
export function speechCaptureFile(dir) {
  const raw = path.join(dir, 'speech-raw.wav');
  const file = path.join(dir, 'speech.wav');
  execFileSync('espeak-ng', [
    '-s',
    '150',
    '-w',
    raw,
    'Hello everyone, can you hear me in the voice room? This is a test of the microphone. One two three four five.',
  ]);
  execFileSync('sox', [raw, '-r', '48000', '-c', '1', file, 'gain', '-n', '-3']);
  return file;
}

/** An account registered over REST; `token` is its own access token for the test's reads. */
export async function registerOverApi(service, prefix) {
  const account = newAccount(prefix);
  const result = await registerThroughApi(service, account);
  return { ...account, id: result.user.id, token: result.accessToken };
}

/** A server owned by `owner` with every other account in it; returns its voice channel. */
export async function sharedVoiceServer(service, owner, others) {
  const server = await api(service, 'POST', '/servers', { token: owner.token, body: { name: 'Voice e2e' } });
  for (const member of others) {
    const invite = await api(service, 'POST', `/servers/${server.id}/invites`, { token: owner.token, body: {} });
    await api(service, 'POST', `/invites/${invite.code}/join`, { token: member.token });
  }
  const channels = await api(service, 'GET', `/servers/${server.id}/channels`, { token: owner.token });
  const channel = channels.find((c) => c.type === 'voice');
  return { serverId: server.id, channelId: channel.id };
}

/** Who the chat service says sits in the room, sorted. */
export async function serviceOccupants(service, token, serverId, channelId) {
  const state = await api(service, 'GET', `/servers/${serverId}/voice-state`, { token });
  const entry = state.find((e) => e.channelId === channelId);
  return (entry?.participants ?? []).map((p) => p.userId).sort();
}

/**
 * Installed before any page script: remembers every local media track the page makes (capture
 * and web-audio outputs), so a test can tell whether leaving stopped them all.
 */
export function captureLocalTracks() {
  const tracks = [];
  Object.defineProperty(window, '__korvathCapturedTracks', { value: tracks });
  const devices = navigator.mediaDevices;
  if (devices?.getUserMedia) {
    const getUserMedia = devices.getUserMedia.bind(devices);
    devices.getUserMedia = async (constraints) => {
      const stream = await getUserMedia(constraints);
      tracks.push(...stream.getTracks());
      return stream;
    };
  }
  const createDestination = AudioContext.prototype.createMediaStreamDestination;
  AudioContext.prototype.createMediaStreamDestination = function createMediaStreamDestination() {
    const node = createDestination.call(this);
    tracks.push(...node.stream.getTracks());
    return node;
  };
}

/**
 * Installed before any page script. Voice tests run in a network namespace holding only
 * loopback, where Chromium always reports itself offline; the page is shown the network state a
 * machine with a network has, and `setNetwork` below changes it together with real cut-offs.
 */
export function reportNetworkState() {
  let online = true;
  Object.defineProperty(Navigator.prototype, 'onLine', { get: () => online, configurable: true });
  Object.defineProperty(window, '__korvathSetOnline', {
    value: (next) => {
      online = next;
      window.dispatchEvent(new Event(next ? 'online' : 'offline'));
    },
  });
}

/** Takes a page's network away (requests fail, the page hears `offline`) or gives it back. */
export async function setNetwork(page, online) {
  await page.context().setOffline(!online);
  await page.evaluate((next) => window.__korvathSetOnline(next), online);
}

export const capturedTrackStates = (page) =>
  page.evaluate(() => window.__korvathCapturedTracks.map((t) => `${t.kind}:${t.label || 'unnamed'}:${t.readyState}`));

export const voiceState = (page) => page.evaluate(() => window.__korvathVoice?.state() ?? null);

/** Polls a read of the page until `accept` takes it; fails with the last value seen. */
export async function until(read, accept, message, timeout = 20000) {
  let last;
  try {
    const found = await waitFor(
      async () => {
        last = await read();
        return accept(last) ? { value: last } : null;
      },
      { timeout, interval: 200, message },
    );
    return found.value;
  } catch (error) {
    throw new Error(`${error.message}; last seen: ${JSON.stringify(last)}`, { cause: error });
  }
}

/** The occupant row of `userId` under the voice channel's row in the page's sidebar. */
export const occupantRow = (page, channelId, userId) =>
  page.locator(
    `li.channel-item:has(> button[data-channel-id="${channelId}"]) li.voice-occupant[data-user-id="${userId}"]`,
  );

export const sidebarOccupants = (page, channelId) =>
  page
    .locator(`li.channel-item:has(> button[data-channel-id="${channelId}"]) li.voice-occupant`)
    .evaluateAll((rows) => rows.map((row) => row.dataset.userId).sort());

export const speakingShown = (page, channelId, userId) =>
  occupantRow(page, channelId, userId)
    .locator('.occupant-name.is-speaking')
    .count()
    .then((n) => n > 0);

export const muteShown = (page, channelId, userId) =>
  occupantRow(page, channelId, userId)
    .locator('.occupant-flag')
    .count()
    .then((n) => n > 0);

export const PENDING_LEAVES_KEY = 'korvath.voice.pendingLeaves';
