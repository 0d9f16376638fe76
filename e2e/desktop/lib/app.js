// Launches the desktop shell with remote debugging on loopback and attaches playwright-core
// through the DevTools relay. One App = one running shell process.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startCdpProxy } from '../../lib/cdp-proxy.js';
import { fetchJson, freePort } from '../../lib/net.js';
import { WaitAborted, startProcess, waitFor, withTimeout } from '../../lib/processes.js';

const e2eDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const artifactsDir = path.join(e2eDir, 'artifacts');
export const APP_ORIGIN = 'korvath-app://app';

const shellBuild = () => process.env.SHELL_BUILD || path.resolve(e2eDir, '../build/shell-local');
export const binaries = {
  local: () => path.join(shellBuild(), 'korvath'),
  production: () => path.join(shellBuild(), 'korvath-production-policy'),
};

/** `chromiumFlags` are added to the engine's switches (the variable replaces them all). */
export function appEnv(extra = {}, { chromiumFlags = [] } = {}) {
  return {
    ...process.env,
    QTWEBENGINE_DISABLE_SANDBOX: '1', // the suite runs as root in CI
    KORVATH_LOG: 'stderr',
    // No test may reach a real host: every request off loopback goes to a dead proxy on loopback
    // (loopback itself bypasses proxies). Qt splits this variable at spaces, so no resolver rules.
    QTWEBENGINE_CHROMIUM_FLAGS: ['--proxy-server=127.0.0.1:9', ...chromiumFlags].join(' '),
    ...extra,
  };
}

export class App {
  #proxy = null;
  #browser = null;

  constructor(process, devtoolsPort) {
    this.process = process;
    this.devtoolsPort = devtoolsPort;
    this.page = null;
  }

  /** Starts the shell and waits until the web client's page exposes the bridge. */
  static async launch({ binary = binaries.local(), args = [], env } = {}) {
    const port = await freePort();
    const proc = startProcess(binary, [`--test-devtools-port=${port}`, ...args], {
      env: env ?? appEnv(),
      name: path.basename(binary),
    });
    const app = new App(proc, port);
    try {
      await app.#attach();
    } catch (error) {
      await app.recordFailure(`launch-${path.basename(binary)}`);
      await app.stop();
      throw error;
    }
    return app;
  }

  async #attach() {
    await waitFor(
      async () => {
        this.#exitedGuard();
        return fetchJson(`http://127.0.0.1:${this.devtoolsPort}/json/version`, { timeout: 1000 });
      },
      { timeout: 60000, message: 'the shell to open its DevTools endpoint' },
    );
    this.#proxy = await startCdpProxy(this.devtoolsPort);
    this.#browser = await chromium.connectOverCDP(this.#proxy.endpoint, { timeout: 20000 });
    this.page = await waitFor(
      () =>
        this.#exitedGuard() ||
        this.#browser
          .contexts()
          .flatMap((c) => c.pages())
          .find((p) => p.url().startsWith(`${APP_ORIGIN}/`)),
      { timeout: 20000, message: 'the app page' },
    );
    await this.page.waitForFunction(() => Boolean(window.__KORVATH_BRIDGE__), null, { timeout: 20000 });
  }

  #exitedGuard() {
    if (this.process.hasExited) throw new WaitAborted(`the shell exited during start-up:\n${this.tail()}`);
    return null;
  }

  /** Calls the bridge from the page; resolves to {ok: true, value} or {ok: false, error}. */
  invoke(command, args) {
    return this.page.evaluate(
      ([c, a]) =>
        window.__KORVATH_BRIDGE__.invoke(c, a).then(
          (value) => ({ ok: true, value }),
          (error) => ({ ok: false, error: String(error) }),
        ),
      [command, args],
    );
  }

  /** Sets the app language ("en", "tr" or "system") as the settings dialog stores it; a reload applies it. */
  async chooseLanguage(language) {
    await this.page.evaluate((choice) => {
      const stored = JSON.parse(localStorage.getItem('korvath-settings') ?? 'null') ?? { state: {}, version: 1 };
      stored.state.localePreference = choice;
      localStorage.setItem('korvath-settings', JSON.stringify(stored));
    }, language);
    await this.page.reload();
    await this.page.waitForFunction(() => Boolean(window.__KORVATH_BRIDGE__), null, { timeout: 20000 });
  }

  async isVisible() {
    const answer = await this.invoke('window:is_visible');
    if (!answer.ok) throw new Error(`window:is_visible failed: ${answer.error}`);
    return answer.value;
  }

  waitForVisibility(expected, timeout = 10000) {
    return waitFor(async () => (await this.isVisible()) === expected, {
      timeout,
      message: `the window to be ${expected ? 'visible' : 'hidden'}`,
    });
  }

  /** Starts collecting a bridge event's payloads in the page; read them with events(). */
  async recordEvents(name) {
    await this.page.evaluate((event) => {
      window.__e2eEvents ??= {};
      window.__e2eEvents[event] = [];
      return window.__KORVATH_BRIDGE__
        .listen(event, (payload) => window.__e2eEvents[event].push(payload))
        .then(() => null);
    }, name);
  }

  events(name) {
    return this.page.evaluate((event) => window.__e2eEvents?.[event] ?? [], name);
  }

  waitForEvent(name, timeout = 10000) {
    return waitFor(
      async () => {
        const seen = await this.events(name);
        return seen.length > 0 ? seen : null;
      },
      { timeout, message: `the "${name}" event` },
    );
  }

  tail(lines = 80) {
    return this.process.output.split('\n').slice(-lines).join('\n');
  }

  /** Saves a screenshot and the shell's log into e2e/artifacts/ and prints the log's tail. */
  async recordFailure(label) {
    const slug = label
      .replace(/[^a-z0-9]+/gi, '-')
      .replace(/^-|-$/g, '')
      .toLowerCase();
    mkdirSync(artifactsDir, { recursive: true });
    writeFileSync(path.join(artifactsDir, `${slug}.log`), this.process.output);
    if (this.page) {
      await withTimeout(
        this.page.screenshot({ path: path.join(artifactsDir, `${slug}.png`) }),
        5000,
        'screenshot',
      ).catch((error) => console.error(`(no screenshot: ${error.message})`));
    }
    console.error(`--- shell output (${this.process.name}, last lines; full log in artifacts/${slug}.log) ---`);
    console.error(this.tail());
  }

  /** Ends the shell process group and the DevTools connection; safe to call twice. */
  async stop() {
    await this.#browser?.close().catch(() => {});
    this.#browser = null;
    await this.#proxy?.close().catch(() => {});
    this.#proxy = null;
    await this.process.stop();
  }
}

/** The shell's settings file in the sandbox (shared by every file of a run). */
const shellSettingsFile = () => path.join(process.env.XDG_CONFIG_HOME, 'korvath/settings.ini');

/**
 * Whether this install has told the user, on a first close, that the app goes on in the tray.
 * Tests that count notifications start from "told"; the test of the notice from "not told".
 */
export function setCloseNoticeShown(shown) {
  rmSync(shellSettingsFile(), { force: true });
  if (!shown) return;
  mkdirSync(path.dirname(shellSettingsFile()), { recursive: true });
  writeFileSync(shellSettingsFile(), '[notices]\nclose_to_tray_shown=true\n');
}

/** A second launch of the shell: it hands its arguments to the running one and exits. */
export async function launchSecondInstance(args = [], { binary = binaries.local(), timeout = 15000 } = {}) {
  const proc = startProcess(binary, args, { env: appEnv(), name: `second ${path.basename(binary)}` });
  try {
    const result = await proc.waitForExit(timeout);
    return { ...result, output: proc.output };
  } finally {
    await proc.stop(500);
  }
}

/**
 * Wraps a test body so that a failure leaves a screenshot and the shell's log behind.
 * `getApp` is read at failure time, since the app may be replaced during the suite.
 */
export function withFailureRecord(getApp, body) {
  return async (t) => {
    try {
      await body(t);
    } catch (error) {
      await getApp()
        ?.recordFailure(t.name)
        .catch(() => {});
      throw error;
    }
  };
}
