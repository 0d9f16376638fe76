import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Db } from './db/database.js';
import { countUsers } from './domain/users.js';
import { seedDemoData, type DemoAccount } from './seed/seed.js';

const ACCOUNTS_FILE = 'demo-accounts.json';
const DATA_FILES = ['korvath.sqlite', 'korvath.sqlite-wal', 'korvath.sqlite-shm', ACCOUNTS_FILE];

/** Removes the database, stored files and demo accounts; signing keys stay. */
export function wipeData(dataDir: string): void {
  for (const file of DATA_FILES) rmSync(join(dataDir, file), { force: true });
  rmSync(join(dataDir, 'storage'), { recursive: true, force: true });
}

/** Seeds a new (empty) database and remembers the demo passwords beside it. */
export async function seedIfEmpty(db: Db, dataDir: string): Promise<DemoAccount[] | null> {
  if (countUsers(db) > 0) return null;
  const accounts = await seedDemoData(db);
  writeFileSync(join(dataDir, ACCOUNTS_FILE), JSON.stringify(accounts, null, 2) + '\n', { mode: 0o600 });
  return accounts;
}

export function readDemoAccounts(dataDir: string): DemoAccount[] {
  const file = join(dataDir, ACCOUNTS_FILE);
  if (!existsSync(file)) return [];
  try {
    return JSON.parse(readFileSync(file, 'utf8')) as DemoAccount[];
  } catch {
    return [];
  }
}
