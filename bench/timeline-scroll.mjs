#!/usr/bin/env node
// A long channel in the web client: Debian's Chromium (headless, through playwright-core) signed in
// as the demo owner against a local chat service on a free port that serves the built client. A new
// channel gets --messages messages over REST first.
//
// What the numbers mean:
//   open          click on the channel → its newest message is on screen (timed inside the page).
//   rows in DOM   message rows rendered once the list settles, and the most seen while scrolling:
//                 the list is virtual, so both stay a few dozen whatever the channel holds.
//   scroll        mouse-wheel steps (one per frame) from the newest message until the oldest one and
//                 the channel's beginning are shown, older pages loading on the way.
//   frames        requestAnimationFrame intervals during the scroll; "long" ones exceed 50 ms and
//                 are what a user sees as stutter. Headless Chromium draws at most 60 a second.
//   JS heap       used heap after a forced collection, before and after the scroll (all pages held).
//
//   node bench/timeline-scroll.mjs [--messages 5000] [--wheel-step 400]   (after `make build`)
import { rmSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { signIn } from '../e2e/lib/auth-flow.js';
import { startChatService } from '../e2e/lib/chat-service.js';
import { api, demoAccounts } from '../e2e/lib/demo-service.js';
import { launchBrowser, newUserPages, openClient } from '../e2e/browser/lib/browser.js';
import { readOptions } from './lib/cli.mjs';
import { seedLongChannel } from './lib/long-channel.mjs';
import { pageHeap } from './lib/page-heap.mjs';
import { waitUntilListSettled } from './lib/timeline-page.mjs';
import { mib, ms, printTable, seconds } from './lib/report.mjs';

const USAGE = `Usage: node bench/timeline-scroll.mjs [--messages N] [--wheel-step PX]
  --messages N     messages in the long channel (default 5000)
  --wheel-step PX  pixels per mouse-wheel step while scrolling up (default 400)
  --help           show this text`;
const CHANNEL_NAME = 'long-history';
const UI_TIMEOUT = 30000;
const SCROLL_LIMIT_MS = 150000;
const LONG_FRAME_MS = 50;

const options = readOptions(USAGE, { messages: 5000, 'wheel-step': 400 });

const rowSelector = (id) => `.message-row[data-message-id="${id}"]`;

/** Records in the page when the next click lands and when `newestId` is first inside the list's view. */
function watchOpening(page, newestId) {
  return page.evaluate((selector) => {
    const seen = { clickAt: null, shownAt: null };
    window.__benchOpening = seen;
    document.addEventListener('click', () => { seen.clickAt ??= performance.now(); }, { capture: true, once: true });
    const inView = () => {
      const list = document.querySelector('.message-list');
      const row = document.querySelector(selector);
      if (!list || !row) return false;
      const a = list.getBoundingClientRect();
      const b = row.getBoundingClientRect();
      return b.bottom > a.top && b.top < a.bottom;
    };
    const tick = () => {
      if (seen.clickAt !== null && inView()) seen.shownAt = performance.now();
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }, rowSelector(newestId));
}

/** Starts counting frames and the rendered rows in every frame; stop with stopFrames(). */
function startFrames(page) {
  return page.evaluate(() => {
    const frames = { running: true, last: null, deltas: [], maxRows: 0 };
    window.__benchFrames = frames;
    const tick = (now) => {
      if (!frames.running) return;
      if (frames.last !== null) frames.deltas.push(now - frames.last);
      frames.last = now;
      frames.maxRows = Math.max(frames.maxRows, document.querySelectorAll('.message-row').length);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

function stopFrames(page, longFrameMs) {
  return page.evaluate((limit) => {
    const frames = window.__benchFrames;
    frames.running = false;
    const long = frames.deltas.filter((d) => d > limit);
    return { count: frames.deltas.length, long: long.length, longest: Math.max(0, ...frames.deltas), maxRows: frames.maxRows };
  }, longFrameMs);
}

/** Wheels up one step per frame until the oldest message and the channel's beginning show. */
async function scrollToOldest(page, firstId, step) {
  const list = page.locator('.message-list');
  const box = await list.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const deadline = Date.now() + SCROLL_LIMIT_MS;
  for (let steps = 1; ; steps += 1) {
    await page.mouse.wheel(0, -step);
    const reached = await page.evaluate((selector) => new Promise((resolve) => requestAnimationFrame(() => {
      resolve(Boolean(document.querySelector('.message-list-beginning') && document.querySelector(selector)));
    })), rowSelector(firstId));
    if (reached) return steps;
    if (Date.now() > deadline) throw new Error(`the oldest message was not reached within ${seconds(SCROLL_LIMIT_MS)} (${steps} wheel steps)`);
  }
}

const renderedRows = (page) => page.locator('.message-row').count();

async function run(service) {
  const aylin = (await demoAccounts(service)).find((a) => a.username === 'aylin');
  const { accessToken } = await api(service, 'POST', '/auth/login', { body: { identifier: 'aylin', password: aylin.password } });
  const [server] = await api(service, 'GET', '/servers', { token: accessToken });

  const seedStart = performance.now();
  const seeded = await seedLongChannel(service, { ownerToken: accessToken, serverId: server.id, name: CHANNEL_NAME, count: options.messages });
  const seedMs = performance.now() - seedStart;

  const browser = await launchBrowser();
  try {
    const [page] = await newUserPages(browser, 1);
    let pageLoads = 0;
    page.on('request', (request) => {
      if (request.method() === 'GET' && request.url().includes(`/api/channels/${seeded.channel.id}/messages`)) pageLoads += 1;
    });
    await openClient([page], service, '?lang=en');
    await signIn(page, aylin);

    await watchOpening(page, seeded.newestId);
    await page.locator(`.channel-row[data-channel-name="${CHANNEL_NAME}"]`).click({ timeout: UI_TIMEOUT });
    const opening = await page.waitForFunction(() => window.__benchOpening.shownAt !== null && window.__benchOpening, null,
      { timeout: UI_TIMEOUT }).then((handle) => handle.jsonValue());
    await waitUntilListSettled(page);
    const rowsAtNewest = await renderedRows(page);
    const heapBefore = await pageHeap(page);

    pageLoads = 0;
    await startFrames(page);
    const scrollStart = performance.now();
    const steps = await scrollToOldest(page, seeded.firstId, options['wheel-step']);
    const scrollMs = performance.now() - scrollStart;
    const frames = await stopFrames(page, LONG_FRAME_MS);
    await waitUntilListSettled(page);
    const rowsAtOldest = await renderedRows(page);
    const heapAfter = await pageHeap(page);

    console.log(`timeline-scroll: #${CHANNEL_NAME} with ${options.messages} messages by ${seeded.authorCount} authors `
      + `(written over REST in ${seconds(seedMs)}), window 1440x900, wheel step ${options['wheel-step']} px`);
    printTable(['measure', 'value'], [
      ['open channel → newest message shown', ms(opening.shownAt - opening.clickAt)],
      ['message rows in the DOM at the newest', rowsAtNewest],
      ['message rows in the DOM at the oldest', rowsAtOldest],
      ['message rows in the DOM, most while scrolling', frames.maxRows],
      ['scroll newest → oldest', `${seconds(scrollMs)} (${steps} wheel steps, ${pageLoads} older pages loaded)`],
      ['frames while scrolling', frames.count],
      [`long frames (> ${LONG_FRAME_MS} ms)`, `${frames.long} (${(100 * frames.long / Math.max(1, frames.count)).toFixed(1)} %)`],
      ['longest frame', ms(frames.longest)],
      ['JS heap used after GC, at the newest', mib(heapBefore.used)],
      ['JS heap used after GC, at the oldest', mib(heapAfter.used)],
      ['DOM nodes, newest → oldest', `${heapBefore.nodes} → ${heapAfter.nodes}`],
    ], { align: ['left', 'left'] });
  } finally {
    await browser.close().catch(() => {});
  }
}

const service = await startChatService();
// Ctrl-C ends the started processes at once (see e2e/lib/processes.js); the data goes with them.
process.on('exit', () => rmSync(service.dataDir, { recursive: true, force: true }));
let code = 0;
try {
  await run(service);
} catch (error) {
  console.error(`timeline-scroll failed: ${error.stack ?? error.message}`);
  code = 1;
} finally {
  await service.stop();
}
process.exit(code);
