// The part of bench/desktop-startup.mjs that runs inside the sealed session: a private display, a
// tray host, the chat service on the local build's port, then the timed start-ups and one signed-in
// memory reading. Prints the table; exits non-zero on any failure.
import { rmSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { signIn } from '../../e2e/lib/auth-flow.js';
import { startChatService } from '../../e2e/lib/chat-service.js';
import { demoAccounts } from '../../e2e/lib/demo-service.js';
import { fetchJson, freePort } from '../../e2e/lib/net.js';
import { WaitAborted, startProcess, stopAll, waitFor } from '../../e2e/lib/processes.js';
import { APP_ORIGIN, appEnv, binaries } from '../../e2e/desktop/lib/app.js';
import { startFakeWatcher } from '../../e2e/desktop/lib/fake-watcher.js';
import { connectPage } from './cdp-page.mjs';
import { withApp } from './desktop-app.mjs';
import { readOptions } from './cli.mjs';
import { pageHeap } from './page-heap.mjs';
import { treeMemory } from './process-tree.mjs';
import { median, mib, ms, printTable } from './report.mjs';
import { openChannel } from './timeline-page.mjs';
import { startXvfb } from '../../e2e/desktop/lib/xvfb.js';

export const SERVICE_PORT = 5280; // the local build's API host
const POLL_MS = 10;
const START_TIMEOUT_MS = 60000;
const LOGIN_FORM_VISIBLE = `(() => {
  const form = document.querySelector('form.login-form');
  if (!form) return false;
  const box = form.getBoundingClientRect();
  return box.width > 0 && box.height > 0 && getComputedStyle(form).visibility !== 'hidden';
})()`;

const STAGES = [
  ['devtools', 'process start → DevTools endpoint answers'],
  ['bridge', 'process start → page exposes the bridge'],
  ['login', 'process start → login form visible'],
];

function tail(proc, lines = 40) {
  return proc.output.split('\n').slice(-lines).join('\n');
}

/** One cold launch of the shell, timed from spawn to each stage, then stopped. */
async function timeStartUp() {
  const port = await freePort();
  const started = performance.now();
  const proc = startProcess(binaries.local(), [`--test-devtools-port=${port}`], { env: appEnv(), name: 'korvath' });
  const until = (message, probe) => waitFor(async () => {
    if (proc.hasExited) throw new WaitAborted(`the shell exited during start-up:\n${tail(proc)}`);
    return probe();
  }, { timeout: START_TIMEOUT_MS, interval: POLL_MS, message });
  try {
    await until('the DevTools endpoint', () => fetchJson(`http://127.0.0.1:${port}/json/version`, { timeout: 1000 }));
    const devtools = performance.now() - started;
    const target = await until('the app page', async () => (await fetchJson(`http://127.0.0.1:${port}/json/list`, { timeout: 1000 }))
      .find((t) => t.type === 'page' && t.url.startsWith(`${APP_ORIGIN}/`) && t.webSocketDebuggerUrl));
    const page = await connectPage(target.webSocketDebuggerUrl);
    try {
      await until('the bridge', () => page.evaluate('Boolean(window.__KORVATH_BRIDGE__)'));
      const bridge = performance.now() - started;
      await until('the login form', () => page.evaluate(LOGIN_FORM_VISIBLE));
      const login = performance.now() - started;
      return { devtools, bridge, login };
    } finally {
      page.close();
    }
  } finally {
    await proc.stop();
  }
}

/** Signs in as the demo owner, opens #general and reads the memory of the shell's process tree. */
async function measureSignedIn(service) {
  const aylin = (await demoAccounts(service)).find((a) => a.username === 'aylin');
  return withApp(async (app) => {
    await signIn(app.page, aylin);
    await openChannel(app.page, 'general');
    await app.page.waitForTimeout(1000); // avatars and late measurements
    const memory = treeMemory(app.process.pid);
    let heap;
    try {
      heap = await pageHeap(app.page);
    } catch {
      // Without the protocol's heap call, the page's own (coarser) figure.
      heap = await app.page.evaluate(() => ({ used: performance.memory.usedJSHeapSize, total: performance.memory.totalJSHeapSize, nodes: NaN }));
    }
    return { memory, heap };
  });
}

async function main() {
  const options = readOptions('(run through bench/desktop-startup.mjs)', { runs: 5 });
  const xvfb = await startXvfb();
  process.env.DISPLAY = xvfb.display;
  const watcher = await startFakeWatcher();
  let service;
  try {
    service = await startChatService({ port: SERVICE_PORT });
    // A signal ends the started processes at once (see e2e/lib/processes.js); the data goes with them.
    const { dataDir } = service;
    process.on('exit', () => rmSync(dataDir, { recursive: true, force: true }));
    const runs = [];
    for (let run = 1; run <= options.runs; run += 1) {
      runs.push(await timeStartUp());
      console.error(`start-up ${run}/${options.runs}: ${ms(runs.at(-1).login)} to the login form`);
    }
    const { memory, heap } = await measureSignedIn(service);

    console.log(`desktop-startup: ${binaries.local()}, ${options.runs} start-ups (run 1 in a fresh profile), display 1600x1000`);
    printTable(['stage', 'median', 'min', 'max', 'run 1'], STAGES.map(([key, label]) => {
      const values = runs.map((r) => r[key]);
      return [label, ms(median(values)), ms(Math.min(...values)), ms(Math.max(...values)), ms(values[0])];
    }));
    console.log('');
    console.log('signed in as aylin, #general open (its newest page of messages):');
    printTable(['memory', 'value'], [
      [`resident set, shell and its ${memory.processes - 1} child processes (RSS sum)`, mib(memory.rss)],
      ['proportional set, same processes (PSS sum)', mib(memory.pss)],
      ['page JS heap used after GC', mib(heap.used)],
      ['page JS heap total', mib(heap.total)],
      ['page DOM nodes', Number.isNaN(heap.nodes) ? 'n/a' : heap.nodes],
    ]);
    return 0;
  } catch (error) {
    console.error(`desktop-startup failed: ${error.stack ?? error.message}`);
    return 1;
  } finally {
    await service?.stop();
    watcher.close();
    await xvfb.stop();
    await stopAll();
  }
}

process.exit(await main());
