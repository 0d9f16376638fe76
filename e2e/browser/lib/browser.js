// Debian's Chromium driven by playwright-core (no downloaded browser), headless and kept on
// loopback.
import { chromium } from 'playwright-core';

const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost',
];

export async function launchBrowser() {
  // playwright-core gives it a fresh --user-data-dir and, as it is not asked for the sandbox,
  // --no-sandbox (the suite runs as root in CI).
  return chromium.launch({
    executablePath: process.env.KORVATH_E2E_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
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
