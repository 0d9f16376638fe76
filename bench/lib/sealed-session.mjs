// A sealed desktop session for a benchmark, as the desktop end-to-end suite has: throw-away HOME
// and XDG directories, a private D-Bus session with an unlocked keyring, and (inside it) a private
// X display (e2e/desktop/lib/xvfb.js, started from inside). The caller's own desktop never leaks in. This module
// must not load e2e/lib/processes.js: its signal handlers would end us before the session is ended.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { groupRunning } from './process-tree.mjs';

const SANDBOX_DIRS = {
  HOME: 'home',
  XDG_CONFIG_HOME: 'config',
  XDG_DATA_HOME: 'data',
  XDG_CACHE_HOME: 'cache',
  XDG_RUNTIME_DIR: 'runtime',
};
const LEAKING = ['DBUS_SESSION_BUS_ADDRESS', 'DISPLAY', 'WAYLAND_DISPLAY', 'XAUTHORITY', 'GNOME_KEYRING_CONTROL'];
const KEYRING_PASSWORD = 'korvath-bench';
const STOP_GRACE_MS = 5000;

/**
 * Runs `node <script> <args>` inside a new sealed session and resolves to its exit code. The
 * session gets its own process group: a signal to us ends all of it, and the sandbox is removed
 * whatever happens.
 */
export async function runInSealedSession(script, args) {
  const sandbox = mkdtempSync(path.join(os.tmpdir(), 'korvath-bench-desktop-'));
  const env = { ...process.env };
  for (const name of LEAKING) delete env[name];
  for (const [name, sub] of Object.entries(SANDBOX_DIRS)) {
    env[name] = path.join(sandbox, sub);
    mkdirSync(env[name], { mode: 0o700 });
  }
  Object.assign(env, { QT_QPA_PLATFORM: 'xcb', KORVATH_BENCH_KEYRING_PASSWORD: KEYRING_PASSWORD, KORVATH_BENCH_SCRIPT: script });
  // gnome-keyring-daemon prints the variables of the unlocked keyring; the script needs them.
  const inner = [
    'eval "$(printf %s "$KORVATH_BENCH_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets)"',
    'export GNOME_KEYRING_CONTROL',
    'exec node "$KORVATH_BENCH_SCRIPT" "$@"',
  ].join('; ');
  const child = spawn('dbus-run-session', ['--', 'sh', '-c', inner, 'sh', ...args], { env, stdio: 'inherit', detached: true });
  const exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve(code ?? (signal ? 1 : 0)));
    child.on('error', (error) => {
      console.error(`could not start the sealed session: ${error.message}`);
      resolve(1);
    });
  });
  const signalGroup = (signal) => {
    try { process.kill(-child.pid, signal); } catch { /* nobody left */ }
  };
  // One way out for every ending: the script ends what it started on SIGTERM, the bus and the
  // keyring follow, and only then can the sandbox go (nothing writes into it any more).
  let stopping = null;
  const stop = () => {
    stopping ??= (async () => {
      signalGroup('SIGTERM');
      for (const deadline = Date.now() + STOP_GRACE_MS; Date.now() < deadline && groupRunning(child.pid);) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      signalGroup('SIGKILL');
      rmSync(sandbox, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    })();
    return stopping;
  };
  let interrupted = false;
  const onSignal = async () => {
    interrupted = true;
    await stop();
    process.exit(130);
  };
  process.once('SIGINT', onSignal);
  process.once('SIGTERM', onSignal);
  const code = await exited;
  await stop();
  return interrupted ? 130 : code;
}
