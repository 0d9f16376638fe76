import Database from 'better-sqlite3';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { openDatabase } from '../src/db/database.js';
import { BASE_SCHEMA_SQL, SCHEMA_VERSION } from '../src/db/schema.js';

const tableNames = (file: string): string[] => {
  const db = new Database(file, { readonly: true });
  const rows = db.prepare("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') ORDER BY name").all();
  db.close();
  return rows.map((row) => (row as { name: string }).name);
};

describe('database file versions', () => {
  const dirs: string[] = [];
  const freshFile = () => {
    const dir = mkdtempSync(join(tmpdir(), 'korvath-db-'));
    dirs.push(dir);
    return join(dir, 'korvath.sqlite');
  };
  afterEach(() => {
    for (const dir of dirs.splice(0)) rmSync(dir, { recursive: true, force: true });
  });

  test('brings a file written by the first version up to the same schema as a new one, keeping its rows', () => {
    const old = freshFile();
    const first = new Database(old);
    first.exec(BASE_SCHEMA_SQL);
    first.pragma('user_version = 1');
    first
      .prepare(
        "INSERT INTO users (id, username, email, display_name, password_hash, created_at) VALUES ('u1', 'ayla', 'a@example.test', 'Ayla', 'x', '2026-01-01')",
      )
      .run();
    first.close();

    openDatabase(old).close();
    const created = freshFile();
    openDatabase(created).close();

    assert.deepEqual(tableNames(old), tableNames(created));
    const reopened = new Database(old, { readonly: true });
    assert.equal(reopened.pragma('user_version', { simple: true }), SCHEMA_VERSION);
    assert.deepEqual(reopened.prepare('SELECT username FROM users').all(), [{ username: 'ayla' }]);
    reopened.close();
  });

  test('refuses a file from a newer build', () => {
    const file = freshFile();
    const newer = new Database(file);
    newer.pragma(`user_version = ${SCHEMA_VERSION + 1}`);
    newer.close();
    assert.throws(() => openDatabase(file), /newer than this build/);
  });
});
