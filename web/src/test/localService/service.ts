/**
 * Runs the built local chat service as a child process on a free loopback port with a fresh,
 * seeded data directory and its development endpoints on. The service is (re)built first when its
 * build output is missing or older than its sources.
 */
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const SERVICE_DIR = resolve(import.meta.dirname, '../../../../devserver');
const ENTRY = join(SERVICE_DIR, 'dist/main.js');

export interface DemoAccount {
  username: string;
  password: string;
  displayName: string;
}

export interface LocalService {
  origin: string;
  accounts: DemoAccount[];
  stop(): Promise<void>;
}

function newestSourceTime(dir: string): number {
  let newest = 0;
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    newest = Math.max(newest, entry.isDirectory() ? newestSourceTime(path) : statSync(path).mtimeMs);
  }
  return newest;
}

function ensureBuilt(): void {
  if (existsSync(ENTRY) && statSync(ENTRY).mtimeMs >= newestSourceTime(join(SERVICE_DIR, 'src'))) return;
  const build = spawnSync('npm', ['run', '--silent', 'build'], { cwd: SERVICE_DIR, stdio: 'inherit' });
  if (build.status !== 0) throw new Error('building the local service failed');
}

export async function startLocalService(): Promise<LocalService> {
  ensureBuilt();
  const dataDir = mkdtempSync(join(tmpdir(), 'korvath-web-service-'));
  const child: ChildProcess = spawn(process.execPath, [ENTRY, '--port', '0', '--data', dataDir, '--seed', '--dev'], {
    cwd: SERVICE_DIR,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const origin = await new Promise<string>((resolveOrigin, reject) => {
    const timer = setTimeout(() => reject(new Error(`the local service did not start:\n${output}`)), 20_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolveOrigin(match[1]);
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the local service exited with ${code}:\n${output}`));
    });
  });
  const accounts = JSON.parse(readFileSync(join(dataDir, 'demo-accounts.json'), 'utf8')) as DemoAccount[];
  return {
    origin,
    accounts,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** Calls a development endpoint of the service. */
export async function devCall(service: LocalService, path: string, body: unknown): Promise<unknown> {
  const response = await fetch(`${service.origin}/api/dev${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`dev call ${path} failed: ${response.status} ${await response.text()}`);
  return response.json();
}
