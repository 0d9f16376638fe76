// `npm run test:browser`: the web client served by the local chat service, in headless Chromium.
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProcess } from '../lib/processes.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const filter = process.env.KORVATH_E2E_ONLY;
const files = readdirSync(path.join(here, 'tests'))
  .filter((f) => f.endsWith('.test.js') && (!filter || f.includes(filter)))
  .sort()
  .map((f) => path.join(here, 'tests', f));

if (files.length === 0) {
  console.error(`no test files match KORVATH_E2E_ONLY=${filter}`);
  process.exit(1);
}

const runner = startProcess(process.execPath, [
  '--test', '--test-concurrency=1', '--test-reporter=spec', '--test-timeout=120000', ...files,
], { name: 'node --test', stdio: 'inherit' });
const { code } = await runner.exited;
await runner.stop();
process.exit(code ?? 1);
