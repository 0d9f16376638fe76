// A bare page that joins a voice room with the real client library, in Debian's Chromium.
import { readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Room } from 'livekit-client';
import { chromium, type Browser, type Page } from 'playwright-core';

// The package exports no path to its browser bundle, so it is read from the installed files.
const packageDir = join(dirname(fileURLToPath(import.meta.url)), '../..');
const clientBundle = readFileSync(join(packageDir, 'node_modules/livekit-client/dist/livekit-client.umd.js'), 'utf8');

const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost',
  '--use-fake-device-for-media-stream',
  '--use-fake-ui-for-media-stream',
  '--allow-loopback-in-peer-connection',
  '--autoplay-policy=no-user-gesture-required',
];

const PAGE = `<!doctype html><meta charset="utf-8"><title>voice</title><script src="/client.js"></script>
<script>
  // The same room options the web client uses; everything the test reads is kept on window.
  window.voice = {
    speakers: [],
    async join(url, token, webAudioMix = true) {
      const { Room, RoomEvent } = LivekitClient;
      const room = new Room({ dynacast: true, webAudioMix });
      this.room = room;
      room.on(RoomEvent.ActiveSpeakersChanged, (list) => this.speakers.push(list.map((p) => p.identity)));
      room.on(RoomEvent.TrackSubscribed, (track) => {
        if (track.kind === 'audio') document.body.appendChild(track.attach());
      });
      await room.connect(url, token);
      await room.localParticipant.setMicrophoneEnabled(true);
    },
    remote(identity) {
      const p = this.room.remoteParticipants.get(identity);
      if (!p) return null;
      const pub = p.getTrackPublication(LivekitClient.Track.Source.Microphone);
      return { muted: pub ? pub.isMuted : null, subscribed: !!(pub && pub.track), speaking: p.isSpeaking };
    },
    async inbound(identity) {
      const p = this.room.remoteParticipants.get(identity);
      const track = p && p.getTrackPublication(LivekitClient.Track.Source.Microphone)?.track;
      if (!track) return null;
      const report = await track.getRTCStatsReport();
      for (const s of report.values()) {
        if (s.type === 'inbound-rtp') return { packets: s.packetsReceived || 0 };
      }
      return null;
    },
    // With webAudioMix the browser's own inbound level stays 0, so the loudness is measured the
    // way the client's speaking monitor does: an analyser on the received track.
    async loudness(identity) {
      const p = this.room.remoteParticipants.get(identity);
      const track = p && p.getTrackPublication(LivekitClient.Track.Source.Microphone)?.track;
      if (!track) return 0;
      const context = new AudioContext();
      const analyser = context.createAnalyser();
      analyser.fftSize = 512;
      context.createMediaStreamSource(new MediaStream([track.mediaStreamTrack])).connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let loudest = 0;
      for (let i = 0; i < 30; i++) {
        await new Promise((r) => setTimeout(r, 50));
        analyser.getFloatTimeDomainData(samples);
        loudest = Math.max(loudest, Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length));
      }
      await context.close();
      return loudest;
    },
  };
</script>`;

/** What the page keeps on `window.voice`, for tests that read it inside `page.evaluate`. */
export interface PageVoice {
  room: Room;
  /** Every active-speaker list the room reported, oldest first. */
  speakers: string[][];
  join(url: string, token: string, webAudioMix?: boolean): Promise<void>;
  remote(identity: string): { muted: boolean | null; subscribed: boolean; speaking: boolean } | null;
  inbound(identity: string): Promise<{ packets: number } | null>;
  loudness(identity: string): Promise<number>;
}

export interface VoiceHarness {
  browser: Browser;
  origin: string;
  newPage(): Promise<Page>;
  /** Console errors and uncaught exceptions of every page so far. */
  errors: string[];
  close(): Promise<void>;
}

export async function startVoiceHarness(): Promise<VoiceHarness> {
  const server: Server = createServer((request, response) => {
    if (request.url === '/client.js') {
      response.writeHead(200, { 'Content-Type': 'text/javascript' });
      return response.end(clientBundle);
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(PAGE);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  const origin = `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}`;
  const browser = await chromium.launch({
    executablePath: process.env.KORVATH_E2E_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    timeout: 30000,
  });
  const errors: string[] = [];
  return {
    browser,
    origin,
    errors,
    async newPage() {
      const context = await browser.newContext();
      const page = await context.newPage();
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(origin);
      return page;
    },
    async close() {
      await browser.close();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
