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

const nodeTest = (list, timeout = 120000) => [
  process.execPath,
  '--test',
  '--test-concurrency=1',
  `--test-timeout=${timeout}`,
  ...list,
];
// Voice tests carry real media: they run in a network namespace with only loopback up.
const isVoice = (file) => path.basename(file).startsWith('voice');
const runs = [
  nodeTest(files.filter((f) => !isVoice(f))),
  ['sh', path.join(here, '../lib/on-loopback.sh'), ...nodeTest(files.filter(isVoice), 300000)],
].filter((command) => command.some(isTestFile));

let failed = false;
for (const [command, ...args] of runs) {
  const runner = startProcess(command, args, { name: 'node --test', stdio: 'inherit' });
  const { code } = await runner.exited;
  await runner.stop();
  if (code !== 0) failed = true;
}
process.exit(failed ? 1 : 0);

function isTestFile(arg) {
  return arg.endsWith('.test.js');
}
