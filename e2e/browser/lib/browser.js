// Debian's Chromium driven by playwright-core (no downloaded browser), headless and kept on
// loopback.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import { repoDir } from '../../lib/chat-service.js';

const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost',
];

export async function launchBrowser({ extraArgs = [] } = {}) {
  // playwright-core gives it a fresh --user-data-dir and, as it is not asked for the sandbox,
  // --no-sandbox (the suite runs as root in CI).
  return chromium.launch({
    executablePath: process.env.KORVATH_E2E_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...CHROMIUM_ARGS, ...extraArgs],
    timeout: 30000,
  });
}

/** Collects console errors and uncaught exceptions of a page. */
export function watchPageErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  return errors;
}

/** Leaves a screenshot in e2e/artifacts/ and prints the service's log after a failed test. */
export async function recordPageFailure(page, label, service) {
  const dir = path.join(repoDir, 'e2e/artifacts');
  mkdirSync(dir, { recursive: true });
  const file = path.join(dir, `browser-${label.replace(/[^a-z0-9]+/gi, '-').toLowerCase()}.png`);
  await page?.screenshot({ path: file, timeout: 5000 }).catch(() => {});
  if (service) console.error(`--- chat service output (last part) ---\n${service.process.output.slice(-4000)}`);
}

/** Pages in contexts of their own (separate storage: separate users), at a desktop window's size. */
export async function newUserPages(browser, count, { viewport = { width: 1440, height: 900 } } = {}) {
  const pages = [];
  for (let i = 0; i < count; i += 1) pages.push(await (await browser.newContext({ viewport })).newPage());
  return pages;
}

/** Opens the service's client in each page (`query` such as "?lang=en" picks the language). */
export async function openClient(pages, service, query = '') {
  for (const page of pages) await page.goto(`${service.baseUrl}/${query}`, { waitUntil: 'load', timeout: 20000 });
}

/**
 * The suite's `it`: a failing test leaves a screenshot of every page `recorded()` names (with the
 * label suffix given there) and the service's log before it fails.
 */
export function recordingIt(recorded, service) {
  return (name, body) =>
    test(name, async (t) => {
      try {
        await body(t);
      } catch (error) {
        const pages = recorded();
        for (const [index, [page, suffix]] of pages.entries()) {
          await recordPageFailure(page, `${t.name}${suffix}`, index === 0 ? service() : undefined);
        }
        throw error;
      }
    });
}
