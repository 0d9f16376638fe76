// Debian's Chromium driven by playwright-core (no downloaded browser), headless and kept on
// loopback.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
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
