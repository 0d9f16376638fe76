// `npm run test:desktop`: runs the desktop suite against the built shell in a sealed session:
// a throw-away HOME and XDG directories, a private D-Bus session with an unlocked keyring, and
// (inside it, see session.js) a private X display and tray host.
import { existsSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProcess } from '../lib/processes.js';

const e2eDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = path.resolve(e2eDir, '..');
const shellBuild = path.resolve(repoDir, process.env.SHELL_BUILD || 'build/shell-local');
const SUITE_TIMEOUT_MS = 10 * 60 * 1000;

for (const binary of ['korvath', 'korvath-production-policy']) {
  if (!existsSync(path.join(shellBuild, binary))) {
    console.error(`desktop end-to-end: ${path.join(shellBuild, binary)} is missing; run \`make build\` first`);
    process.exit(1);
  }
}

const sandbox = mkdtempSync(path.join(os.tmpdir(), 'korvath-e2e-desktop-'));
const dirs = {
  HOME: 'home',
  XDG_CONFIG_HOME: 'config',
  XDG_DATA_HOME: 'data',
  XDG_CACHE_HOME: 'cache',
  XDG_RUNTIME_DIR: 'runtime',
};
const env = { ...process.env };
for (const [name, sub] of Object.entries(dirs)) {
  env[name] = path.join(sandbox, sub);
  mkdirSync(env[name], { mode: 0o700 });
}
// Nothing of the caller's desktop may leak in: the suite brings its own bus and display.
for (const name of ['DBUS_SESSION_BUS_ADDRESS', 'DISPLAY', 'WAYLAND_DISPLAY', 'XAUTHORITY', 'GNOME_KEYRING_CONTROL']) {
  delete env[name];
}
Object.assign(env, {
  SHELL_BUILD: shellBuild,
  KORVATH_E2E_SANDBOX: sandbox,
  QT_QPA_PLATFORM: 'xcb',
  KORVATH_E2E_KEYRING_PASSWORD: 'korvath-e2e',
});

// gnome-keyring-daemon prints the variables of the unlocked keyring; they must reach the tests.
const inner = [
  'eval "$(printf %s "$KORVATH_E2E_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets)"',
  'export GNOME_KEYRING_CONTROL',
  'exec node "$KORVATH_E2E_DIR/desktop/session.js"',
].join('; ');
const session = startProcess('dbus-run-session', ['--', 'sh', '-c', inner], {
  env: { ...env, KORVATH_E2E_DIR: e2eDir },
  cwd: e2eDir,
  name: 'dbus-run-session',
  stdio: 'inherit',
});

let code = 1;
try {
  const result = await session.waitForExit(SUITE_TIMEOUT_MS);
  code = result.code ?? 1;
} catch (error) {
  console.error(`desktop end-to-end: ${error.message}`);
} finally {
  await session.stop();
  if (code === 0 || !process.env.KORVATH_E2E_KEEP) rmSync(sandbox, { recursive: true, force: true });
  else console.error(`desktop end-to-end: sandbox kept at ${sandbox}`);
}
process.exit(code);
