import { AccessToken } from 'livekit-server-sdk';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { loadOrCreateKeys } from '/work/main/mediaserver/src/keys.ts';
import { startMediaServer } from '/work/main/mediaserver/src/server.ts';
import { startVoiceHarness } from '/work/main/mediaserver/test/support/voicePage.ts';

const keys = loadOrCreateKeys(mkdtempSync(join(tmpdir(), 'ms-')));
const server = await startMediaServer({ port: 0, keys, log: (l) => console.log(l) });
const token = async (id: string) => {
  const t = new AccessToken(keys.apiKey, keys.apiSecret, { identity: id, name: id.toUpperCase() });
  t.addGrant({ room: 'r1', roomJoin: true, canPublish: true, canSubscribe: true });
  return t.toJwt();
};
const h = await startVoiceHarness();
const a = await h.newPage(); const b = await h.newPage();
for (const p of [a, b]) p.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') console.log('[page]', m.type(), m.text().slice(0, 300)); });
await a.evaluate(([u, t]) => (window as any).voice.join(u, t), [server.url, await token('alice')]);
console.log('alice joined');
await b.evaluate(([u, t]) => (window as any).voice.join(u, t), [server.url, await token('bob')]);
console.log('bob joined');
for (let i = 0; i < 10; i++) {
  await new Promise((r) => setTimeout(r, 1000));
  console.log(i, JSON.stringify(await a.evaluate(() => (window as any).voice.remote('bob'))), JSON.stringify(await a.evaluate(() => (window as any).voice.inbound('bob'))),
    JSON.stringify(await b.evaluate(() => (window as any).voice.remote('alice'))), JSON.stringify(await b.evaluate(() => (window as any).voice.inbound('alice'))));
}
console.log('speakers seen by b', JSON.stringify((await b.evaluate(() => (window as any).voice.speakers)).slice(-5)));
await h.close(); await server.close();
