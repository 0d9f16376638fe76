import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { seedIfEmpty } from '../demo.js';
import type { DemoAccount } from '../seed/seed.js';
import { DEFAULT_CORS_ORIGINS, startServer, type RunningServer, type ServerOptions } from '../server.js';

export interface TestServer extends RunningServer {
  /** REST base, e.g. http://127.0.0.1:40123/api */
  api: string;
  dataDir: string;
  /** Demo accounts when started with `seed`. */
  accounts: DemoAccount[];
}

/**
 * Starts the service in this process on a free port with a fresh temporary data directory,
 * development endpoints on. `close()` stops it and removes the directory.
 */
export async function startTestServer(options: Partial<ServerOptions> & { seed?: boolean } = {}): Promise<TestServer> {
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), 'korvath-devserver-'));
  const server = await startServer({
    port: 0,
    accessTokenTtlSeconds: 900,
    corsOrigins: DEFAULT_CORS_ORIGINS,
    dev: true,
    logRequests: false,
    log: () => {},
    ...options,
    dataDir,
  });
  const accounts = options.seed ? ((await seedIfEmpty(server.ctx.db, dataDir)) ?? []) : [];
  return {
    ...server,
    api: `${server.origin}/api`,
    dataDir,
    accounts,
    async close() {
      await server.close();
      if (!options.dataDir) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
