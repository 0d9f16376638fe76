import Database from 'better-sqlite3';
import { BASE_SCHEMA_SQL, MIGRATIONS, SCHEMA_VERSION } from './schema.js';

export type Db = Database.Database;

/** Opens the service's single SQLite file, creating it when new and bringing an older one up to date. */
export function openDatabase(file: string): Db {
  const db = new Database(file);
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.pragma('busy_timeout = 2000');
  const version = db.pragma('user_version', { simple: true }) as number;
  if (version > SCHEMA_VERSION) {
    db.close();
    throw new Error(
      `database ${file} has schema version ${version}, newer than this build's ${SCHEMA_VERSION}; start with a fresh --data directory`,
    );
  }
  // Each version in its own transaction, so a failed step leaves the file at the last good one.
  for (let next = Math.max(version, 0) + 1; next <= SCHEMA_VERSION; next += 1) {
    db.transaction(() => {
      db.exec(next === 1 ? BASE_SCHEMA_SQL : MIGRATIONS[next - 2]);
      db.pragma(`user_version = ${next}`);
    })();
  }
  return db;
}

/** Escapes a user-supplied fragment for a LIKE pattern written with ESCAPE '\\'. */
export function escapeLike(fragment: string): string {
  return fragment.replace(/[\\%_]/g, (c) => `\\${c}`);
}
