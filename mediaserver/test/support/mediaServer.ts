import { AccessToken } from 'livekit-server-sdk';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { loadOrCreateKeys, type ApiKeys } from '../../src/keys.js';
import { startMediaServer, type MediaServerOptions, type RunningMediaServer } from '../../src/server.js';

export interface TestMediaServer extends RunningMediaServer {
  dataDir: string;
  keys: ApiKeys;
  token(identity: string, grant?: { room?: string; canPublish?: boolean }, keys?: ApiKeys): Promise<string>;
}

/** The media server on a free loopback port with a fresh data directory (and so fresh keys). */
export async function startTestMediaServer(
  options: Pick<MediaServerOptions, 'webhookUrl' | 'departureTimeoutMs'> & { log?(line: string): void } = {},
): Promise<TestMediaServer> {
  const dataDir = mkdtempSync(join(tmpdir(), 'korvath-media-'));
  const keys = loadOrCreateKeys(dataDir);
  const server = await startMediaServer({ port: 0, keys, log: () => {}, ...options });
  return {
    ...server,
    dataDir,
    keys,
    async token(identity, grant = {}, signWith = keys) {
      const token = new AccessToken(signWith.apiKey, signWith.apiSecret, { identity, name: identity.toUpperCase() });
      token.addGrant({
        room: grant.room ?? 'room-1',
        roomJoin: true,
        canPublish: grant.canPublish ?? true,
        canSubscribe: true,
      });
      return token.toJwt();
    },
    async close() {
      await server.close();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
