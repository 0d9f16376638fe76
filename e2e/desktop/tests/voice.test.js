// Voice rooms in the desktop shell: the app user and a second user in a browser join the same
// voice channel from the sidebar, hear each other, see each other speak, mute and come and go;
// the app rejoins after a reload and sends a leave made offline once it is back. Runs inside the
// loopback-only namespace.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { signIn, signOut } from '../../lib/auth-flow.js';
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
import { launchBrowser, recordPageFailure } from '../../browser/lib/browser.js';
import { App, appEnv } from '../lib/app.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;
// The shell answers the microphone prompt itself: the engine's fake prompt would bypass it.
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

  before(
    async () => {
      // Both microphones speak a phrase: noise suppression stays on and must let speech through.
      speechDir = mkdtempSync(path.join(tmpdir(), 'korvath-voice-'));
      const speechFlag = `--use-file-for-fake-audio-capture=${speechCaptureFile(speechDir)}`;
      media = await startMediaServer({ servicePort: SERVICE_PORT });
      service = await startChatService({ port: SERVICE_PORT, media });
      [ana, ben] = [await registerOverApi(service, 'ana'), await registerOverApi(service, 'ben')];
      room = await sharedVoiceServer(service, ana, [ben]);

      app = await App.launch({ env: appEnv({}, { chromiumFlags: [...APP_VOICE_FLAGS, speechFlag] }) });
      // Sealed in loopback, the engine has no address to offer before a capture grant: it masks
      // host addresses behind mDNS names, and mDNS needs a real interface. A machine on a network
      // offers its default route's address, so the first join works there; here the shell's grant
      // is taken once beforehand, as an earlier call would have done.
      // A session left in the keyring by an earlier suite belongs to another service: its refused
      // renewal signs out and starts the page over, which may cut this call short once.
      const grantOnce = () =>
        app.page.evaluate(async () => {
          const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
          for (const track of stream.getTracks()) track.stop();
        });
      await grantOnce().catch(async (error) => {
        if (!/Execution context was destroyed/.test(String(error))) throw error;
        await app.page.waitForLoadState('load');
        await grantOnce();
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
      await context.addInitScript(captureLocalTracks);
      await context.addInitScript(reportNetworkState);
      benPage = await context.newPage();
      await benPage.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
      await signIn(benPage, ben);
    },
    { timeout: 120000 },
  );
  after(async () => {
    await browser?.close();
    await app?.stop();
    await service?.stop();
    await media?.stop();
    if (speechDir) rmSync(speechDir, { recursive: true, force: true });
  });

  const it = (name, body) =>
    test(name, async (t) => {
      try {
        await body(t);
      } catch (error) {
        await app?.recordFailure(t.name).catch(() => {});
        await recordPageFailure(benPage, `desktop-${t.name}-ben`);
        console.error(`--- media server output (last part) ---\n${media?.process.output.slice(-3000)}`);
        throw error;
      }
    });
  const ctx = roomContext(
    () => ({ service, ana, ben, room }),
    (user) => (user === ana ? app.page : benPage),
  );
  roomTests(it, ctx, {
    where: 'in the app',
    reloadAna: async () => {
      // The app keeps its session in the keyring: no new sign-in, the room follows by itself.
      await app.page.reload({ waitUntil: 'load' });
      await app.page.waitForFunction(() => Boolean(window.__KORVATH_BRIDGE__), null, { timeout: 20000 });
    },
  });
});
