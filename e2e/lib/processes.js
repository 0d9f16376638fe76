// Child processes for the end-to-end suites: each runs in its own process group so that a
// kill reaches everything it spawned (Chromium helpers, renderer processes), and each one's
// output is kept so a failing test can print it.
import { spawn } from 'node:child_process';

const running = new Set();
const OUTPUT_LIMIT = 256 * 1024;

export function startProcess(command, args, { env, cwd, name = command, stdio } = {}) {
  const child = spawn(command, args, {
    cwd,
    env: env ?? process.env,
    detached: true, // own process group
    stdio: stdio ?? ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const keep = (chunk) => {
    output += chunk.toString();
    if (output.length > OUTPUT_LIMIT) output = output.slice(-OUTPUT_LIMIT);
  };
  child.stdout?.on('data', keep);
  child.stderr?.on('data', keep);
  const exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve({ code, signal }));
    child.on('error', (error) => {
      keep(`spawn failed: ${error.message}\n`);
      resolve({ code: null, signal: null, error });
    });
  });
  const handle = {
    name,
    child,
    pid: child.pid,
    exited,
    get output() {
      return output;
    },
    get hasExited() {
      return child.exitCode !== null || child.signalCode !== null;
    },
    /** Resolves with the exit status, or rejects after `ms`. */
    waitForExit(ms) {
      return withTimeout(exited, ms, `${name} did not exit within ${ms} ms`);
    },
    /** SIGTERM to the whole group, SIGKILL after `graceMs`. Never throws. */
    async stop(graceMs = 3000) {
      signalGroup(child.pid, 'SIGTERM');
      const done = await Promise.race([exited.then(() => true), sleep(graceMs).then(() => false)]);
      // The leader may be gone while its children linger: kill the group either way.
      signalGroup(child.pid, 'SIGKILL');
      if (!done) await Promise.race([exited, sleep(1000)]);
      running.delete(handle);
    },
  };
  running.add(handle);
  exited.then(() => {
    if (!isGroupAlive(child.pid)) running.delete(handle);
  });
  return handle;
}

function signalGroup(pid, signal) {
  if (!pid) return;
  try {
    process.kill(-pid, signal);
  } catch {
    /* already gone */
  }
}

function isGroupAlive(pid) {
  try {
    process.kill(-pid, 0);
    return true;
  } catch {
    return false;
  }
}

export async function stopAll() {
  await Promise.all([...running].map((p) => p.stop()));
}

// Last line of defence when the runner exits abruptly: nothing we started may survive us.
process.on('exit', () => {
  for (const p of running) signalGroup(p.pid, 'SIGKILL');
});
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.once(sig, () => {
    for (const p of running) signalGroup(p.pid, 'SIGKILL');
    process.exit(130);
  });
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export function withTimeout(promise, ms, message) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(message)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

/** Thrown by a waitFor probe to stop waiting at once (say, the process it waits on died). */
export class WaitAborted extends Error {}

/** Polls `probe` until it returns a truthy value; throws with `message` after `timeout` ms. */
export async function waitFor(probe, { timeout = 10000, interval = 100, message = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      if (error instanceof WaitAborted) throw error;
      lastError = error;
    }
    if (Date.now() > deadline) {
      const why = lastError ? ` (last error: ${lastError.message})` : '';
      throw new Error(`timed out after ${timeout} ms waiting for ${message}${why}`);
    }
    await sleep(interval);
  }
}
