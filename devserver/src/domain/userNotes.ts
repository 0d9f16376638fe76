import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';

// Private notes a user keeps about another user; only their owner ever reads them.

export function noteAbout(db: Db, ownerId: string, targetId: string): string | null {
  const row = db
    .prepare(`SELECT content FROM user_notes WHERE owner_id = ? AND target_id = ?`)
    .get(ownerId, targetId) as { content: string } | undefined;
  return row?.content ?? null;
}

/** Stores the note, or removes it when it is empty. */
export function saveNote(db: Db, ownerId: string, targetId: string, content: string): void {
  if (content) {
    db.prepare(
      `INSERT INTO user_notes (owner_id, target_id, content, updated_at) VALUES (?, ?, ?, ?)
       ON CONFLICT (owner_id, target_id) DO UPDATE SET content = excluded.content, updated_at = excluded.updated_at`,
    ).run(ownerId, targetId, content, nowIso());
  } else {
    db.prepare(`DELETE FROM user_notes WHERE owner_id = ? AND target_id = ?`).run(ownerId, targetId);
  }
}
