import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readDemoAccounts, seedIfEmpty, wipeData } from './demo.js';
import { readCliOptions, USAGE } from './options.js';
import { startServer } from './server.js';

const log = (line: string) => console.log(line);

async function main(): Promise<void> {
  const packageDir = join(dirname(fileURLToPath(import.meta.url)), '..');
  let options;
  try {
    options = readCliOptions(
      process.argv.slice(2),
      process.env,
      join(packageDir, '.data'),
      join(packageDir, '../mediaserver/.data/media-keys.json'),
    );
  } catch (error) {
    console.error(`${(error as Error).message}\n\n${USAGE}`);
    process.exit(2);
  }
  if (options === 'help') {
    console.log(USAGE);
    return;
  }
  if (options.reseed) wipeData(options.dataDir);
  const server = await startServer({ ...options, log });
  if (!options.noSeed) await seedIfEmpty(server.ctx.db, options.dataDir);

  log(`[devserver] listening on ${server.origin} (data: ${options.dataDir})`);
  if (options.webDist) log(`[devserver] serving the web client from ${options.webDist}`);
  if (options.dev) log('[devserver] development endpoints enabled under /api/dev');
  const accounts = readDemoAccounts(options.dataDir);
  if (accounts.length) {
    log('[devserver] demo accounts (username / password):');
    for (const a of accounts)
      log(`[devserver]   ${a.username.padEnd(8)} ${a.password}   (${a.displayName}, ${a.email})`);
  }

  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    server.close().then(
      () => process.exit(0),
      () => process.exit(1),
    );
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((error) => {
  console.error(`[devserver] failed to start: ${(error as Error).stack ?? error}`);
  process.exit(1);
});
