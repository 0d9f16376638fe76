import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { KEYS_FILE, loadOrCreateKeys } from './keys.js';
import { readCliOptions, USAGE } from './options.js';
import { startMediaServer } from './server.js';

const log = (line: string) => console.log(line);

async function main(): Promise<void> {
  const packageDir = join(dirname(fileURLToPath(import.meta.url)), '..');
  let options;
  try {
    options = readCliOptions(process.argv.slice(2), process.env, join(packageDir, '.data'));
  } catch (error) {
    console.error(`${(error as Error).message}\n\n${USAGE}`);
    process.exit(2);
  }
  if (options === 'help') {
    console.log(USAGE);
    return;
  }
  const keys = loadOrCreateKeys(options.dataDir);
  const server = await startMediaServer({
    port: options.port,
    keys,
    log,
    webhookUrl: options.webhookUrl,
    departureTimeoutMs: options.departureTimeoutMs,
  });
  log(`[media] listening on ${server.url} (keys: ${join(options.dataDir, KEYS_FILE)})`);
  if (options.webhookUrl) log(`[media] participant events go to ${options.webhookUrl}`);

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
  console.error(`[media] failed to start: ${(error as Error).stack ?? error}`);
  process.exit(1);
});
