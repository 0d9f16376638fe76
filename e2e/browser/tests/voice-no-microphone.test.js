// A voice room joined from a machine without a microphone: the user listens, is told once that
// nobody hears them, the microphone control shows as unavailable, and the room does not drop.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { signIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { startMediaServer } from '../../lib/media-server.js';
import {
  VOICE_CHROMIUM_ARGS,
  registerOverApi,
  serviceOccupants,
  sharedVoiceServer,
  voiceState,
} from '../../lib/voice-fixture.js';
import { joinByRow } from '../../lib/voice-scenarios.js';
import { launchBrowser, recordPageFailure } from '../lib/browser.js';

const NO_MICROPHONE = 'No microphone found — you can listen; others cannot hear you.';

describe('a voice room without a microphone', () => {
  let media;
  let service;
  let browser;
  let ana;
  let room;
  let page;

  before(
    async () => {
      media = await startMediaServer();
      service = await startChatService({ media });
      ana = await registerOverApi(service, 'ana');
      room = await sharedVoiceServer(service, ana, []);
      // Without the fake capture device the headless browser has no microphone at all.
      browser = await launchBrowser({
        extraArgs: VOICE_CHROMIUM_ARGS.filter((arg) => arg !== '--use-fake-device-for-media-stream'),
      });
      page = await (await browser.newContext()).newPage();
      await page.goto(`${service.baseUrl}/?lang=en`, { waitUntil: 'load', timeout: 20000 });
      await signIn(page, ana);
    },
    { timeout: 120000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
    await media?.stop();
  });

  test('joins to listen, says so once, and shows the microphone as unavailable', async (t) => {
    try {
      await joinByRow({ room, pageOf: () => page }, ana);
      const mute = page.locator('section.user-dock button[name="voiceMute"]');
      await mute.and(page.locator('[aria-label="Microphone unavailable"]')).waitFor({ timeout: 15000 });
      assert.ok(await mute.isDisabled(), 'the microphone button cannot be pressed');
      await page.getByText(/as a listener/).waitFor({ timeout: 5000 });
      assert.equal(await page.getByText(NO_MICROPHONE).count(), 1);

      // Still there a while later, with nothing claiming a live microphone.
      await page.waitForTimeout(4000);
      const state = await voiceState(page);
      assert.ok(state.connected, 'still in the room');
      assert.equal(state.isMuted, true);
      assert.deepEqual(await serviceOccupants(service, ana.token, room.serverId, room.channelId), [ana.id]);
      assert.equal(await page.getByText(/was lost|could not be joined/).count(), 0);
    } catch (error) {
      await recordPageFailure(page, t.name);
      console.error(`--- media server output (last part) ---\n${media?.process.output.slice(-3000)}`);
      throw error;
    }
  });
});
