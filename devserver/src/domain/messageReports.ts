import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';

// Reports of channel and conversation messages (message ids are unique across both).

/** Files a user's report of a message; false when that user reported it before. */
export function fileMessageReport(db: Db, messageId: string, reporterId: string, reason: string | null): boolean {
  return (
    db
      .prepare(
        `INSERT OR IGNORE INTO message_reports (message_id, reporter_id, reason, created_at) VALUES (?, ?, ?, ?)`,
      )
      .run(messageId, reporterId, reason, nowIso()).changes > 0
  );
}
