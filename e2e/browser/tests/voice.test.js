// Two people in one voice channel through the real client, the chat service and the media
// server: audio both ways, mute and speaking on the other side, occupancy, a reload that rejoins,
// an offline leave that is sent later, and leaving that stops the microphone.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { startMediaServer } from '../../lib/media-server.js';
import {
  VOICE_CHROMIUM_ARGS,
  captureLocalTracks,
  registerOverApi,
  reportNetworkState,
  sharedVoiceServer,
  speechCaptureFile,
} from '../../lib/voice-fixture.js';
import { roomContext, roomTests } from '../../lib/voice-scenarios.js';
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

  before(
    async () => {
      media = await startMediaServer();
      service = await startChatService({ media });
      [ana, ben] = [await registerOverApi(service, 'ana'), await registerOverApi(service, 'ben')];
      room = await sharedVoiceServer(service, ana, [ben]);
      speechDir = mkdtempSync(path.join(tmpdir(), 'korvath-voice-'));
      const speech = speechCaptureFile(speechDir);
      browser = await launchBrowser({
        extraArgs: [...VOICE_CHROMIUM_ARGS, `--use-file-for-fake-audio-capture=${speech}`],
      });
      for (const user of [ana, ben]) {
        const context = await browser.newContext();
        await context.addInitScript(captureLocalTracks);
        await context.addInitScript(reportNetworkState);
        const page = await context.newPage();
        await page.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
        await signIn(page, user);
        pages[user.id] = page;
      }
    },
    { timeout: 120000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
    await media?.stop();
    if (speechDir) rmSync(speechDir, { recursive: true, force: true });
  });
  const it = (name, body) =>
    test(name, async (t) => {
      try {
        await body(t);
      } catch (error) {
        for (const [id, page] of Object.entries(pages))
          await recordPageFailure(page, `${t.name}-${id === ana.id ? 'ana' : 'ben'}`);
        console.error(`--- media server output (last part) ---\n${media?.process.output.slice(-3000)}`);
        throw error;
      }
    });
  const ctx = roomContext(
    () => ({ service, ana, ben, room }),
    (user) => pages[user.id],
  );
  roomTests(it, ctx, {
    where: 'in a browser',
    reloadAna: async () => {
      const page = pages[ana.id];
      await page.reload({ waitUntil: 'load' });
      // A browser keeps no session across a reload: the user signs in again and the room follows.
      await signIn(page, ana);
    },
  });
});
