// `npm run test:desktop`: runs the desktop suite against the built shell in a sealed session:
// a throw-away HOME and XDG directories, a private D-Bus session with an unlocked keyring, and
// (inside it, see session.js) a private X display and tray host. Voice files carry real media:
// their session runs in a network namespace holding only loopback.
import { existsSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProcess } from '../lib/processes.js';

const e2eDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = path.resolve(e2eDir, '..');
const shellBuild = path.resolve(repoDir, process.env.SHELL_BUILD || 'build/shell-local');
const SUITE_TIMEOUT_MS = 10 * 60 * 1000;

const filter = process.env.KORVATH_E2E_ONLY; // e.g. "tray" to run only matching files
const files = readdirSync(path.join(e2eDir, 'desktop/tests'))
  .filter((f) => f.endsWith('.test.js') && (!filter || f.includes(filter)))
  .sort()
  .map((f) => path.join(e2eDir, 'desktop/tests', f));
if (files.length === 0) {
  console.error(`no test files match KORVATH_E2E_ONLY=${filter}`);
  process.exit(1);
}
const isVoice = (file) => path.basename(file).startsWith('voice');

for (const binary of ['korvath', 'korvath-production-policy']) {
  if (!existsSync(path.join(shellBuild, binary))) {
    console.error(`desktop end-to-end: ${path.join(shellBuild, binary)} is missing; run \`make build\` first`);
    process.exit(1);
  }
}
// The tests drive the shell through --test-devtools-port, which only a build configured with
// KORVATH_TEST_HOOKS=ON accepts (`make test` configures it so).
const cmakeCache = path.join(shellBuild, 'CMakeCache.txt');
if (existsSync(cmakeCache) && !/^KORVATH_TEST_HOOKS:BOOL=ON$/m.test(readFileSync(cmakeCache, 'utf8'))) {
  console.error(
    `desktop end-to-end: ${shellBuild} is built without the test hooks; ` +
      `configure it with -DKORVATH_TEST_HOOKS=ON (as \`make test\` does) and build again`,
  );
  process.exit(1);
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
// Both sessions share the sandbox; they run one after another (the shell is single-instance).
const groups = [
  { files: files.filter((f) => !isVoice(f)), wrap: [] },
  { files: files.filter(isVoice), wrap: ['sh', path.join(e2eDir, 'lib/on-loopback.sh')] },
].filter((group) => group.files.length > 0);

async function runSession({ files: group, wrap }) {
  const [command, ...args] = [...wrap, 'dbus-run-session', '--', 'sh', '-c', inner];
  const session = startProcess(command, args, {
    // Test file paths hold no newline; session.js splits them back.
    env: { ...env, KORVATH_E2E_DIR: e2eDir, KORVATH_E2E_FILES: group.join('\n') },
    cwd: e2eDir,
    name: 'dbus-run-session',
    stdio: 'inherit',
  });
  try {
    const result = await session.waitForExit(SUITE_TIMEOUT_MS);
    return result.code ?? 1;
  } catch (error) {
    console.error(`desktop end-to-end: ${error.message}`);
    return 1;
  } finally {
    await session.stop();
  }
}

let code = 0;
for (const group of groups) {
  if ((await runSession(group)) !== 0) code = 1;
}
if (code === 0 || !process.env.KORVATH_E2E_KEEP) rmSync(sandbox, { recursive: true, force: true });
else console.error(`desktop end-to-end: sandbox kept at ${sandbox}`);
process.exit(code);
