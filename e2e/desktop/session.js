// Runs inside the private D-Bus session (see run.js): brings up a virtual display and a fake
// tray host, then the test files one after another (the app is single-instance per user).
import { startProcess, withTimeout } from '../lib/processes.js';
import { startFakeWatcher } from './lib/fake-watcher.js';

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

// run.js hands over this session's test files, one path a line.
const files = (process.env.KORVATH_E2E_FILES ?? '').split('\n').filter(Boolean);
if (files.length === 0) {
  console.error('desktop session: no test files given (start the suite with `npm run test:desktop`)');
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
