// Runs inside the private D-Bus session (see run.js): brings up a virtual display and a fake
// tray host, then the test files one after another (the app is single-instance per user).
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProcess, withTimeout } from '../lib/processes.js';
import { startFakeWatcher } from './lib/fake-watcher.js';

const here = path.dirname(fileURLToPath(import.meta.url));

async function startXvfb() {
  // -displayfd makes Xvfb pick a free display and write its number to fd 3.
  const xvfb = startProcess('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    name: 'Xvfb',
    stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
  });
  const display = await withTimeout(new Promise((resolve, reject) => {
    let text = '';
    xvfb.child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.exited.then(() => reject(new Error(`Xvfb exited early:\n${xvfb.output}`)));
  }), 15000, 'Xvfb did not report its display');
  return { xvfb, display };
}

function testFiles() {
  const filter = process.env.KORVATH_E2E_ONLY; // e.g. "tray" to run only matching files
  const dir = path.join(here, 'tests');
  return readdirSync(dir)
    .filter((f) => f.endsWith('.test.js') && (!filter || f.includes(filter)))
    .sort()
    .map((f) => path.join(dir, f));
}

const files = testFiles();
if (files.length === 0) {
  console.error(`no test files match KORVATH_E2E_ONLY=${process.env.KORVATH_E2E_ONLY}`);
  process.exit(1);
}

let code = 1;
const { xvfb, display } = await startXvfb();
const watcher = await startFakeWatcher();
try {
  const runner = startProcess(process.execPath, [
    '--test', '--test-concurrency=1', '--test-reporter=spec', '--test-timeout=120000', ...files,
  ], { env: { ...process.env, DISPLAY: display }, name: 'node --test', stdio: 'inherit' });
  code = (await runner.exited).code ?? 1;
  await runner.stop();
} finally {
  watcher.close();
  await xvfb.stop();
}
process.exit(code);
