// Runs inside the private D-Bus session (see run.js): brings up a virtual display and a fake
// tray host, then the test files one after another (the app is single-instance per user).
import { startProcess } from '../lib/processes.js';
import { startFakeWatcher } from './lib/fake-watcher.js';
import { startXvfb } from './lib/xvfb.js';

// run.js hands over this session's test files, one path a line.
const files = (process.env.KORVATH_E2E_FILES ?? '').split('\n').filter(Boolean);
if (files.length === 0) {
  console.error('desktop session: no test files given (start the suite with `npm run test:desktop`)');
  process.exit(1);
}

let code;
const xvfb = await startXvfb();
const watcher = await startFakeWatcher();
try {
  const runner = startProcess(process.execPath, ['--test', '--test-concurrency=1', '--test-timeout=120000', ...files], {
    env: { ...process.env, DISPLAY: xvfb.display },
    name: 'node --test',
    stdio: 'inherit',
  });
  code = (await runner.exited).code ?? 1;
  await runner.stop();
} finally {
  watcher.close();
  await xvfb.stop();
}
process.exit(code);
