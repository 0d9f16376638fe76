import { hashToken, randomToken } from '../auth/secrets.js';
import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';

// One-time sign-in codes: a signed-in browser passes its sign-in to the desktop app with one.

export const HANDOFF_CODE_PATTERN = /^[A-Za-z0-9_-]{43}$/;
export const HANDOFF_CODE_TTL_MS = 5 * 60 * 1000;

/** A new code for the user; only its hash is stored. */
export function mintHandoffCode(db: Db, userId: string) {
  const code = randomToken();
  const expiresAt = new Date(Date.now() + HANDOFF_CODE_TTL_MS).toISOString();
  db.prepare(`INSERT INTO handoff_codes (code_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)`).run(
    hashToken(code),
    userId,
    nowIso(),
    expiresAt,
  );
  return { code, expiresAt };
}

/**
 * Uses up a code and answers whose it was; undefined for an unknown, used or expired code.
 * Claiming it in one statement makes a second exchange of the same code fail.
 */
export function claimHandoffCode(db: Db, code: string): string | undefined {
  const now = nowIso();
  const claimed = db
    .prepare(
      `UPDATE handoff_codes SET used_at = ? WHERE code_hash = ? AND used_at IS NULL AND expires_at > ? RETURNING user_id`,
    )
    .get(now, hashToken(code), now) as { user_id: string } | undefined;
  return claimed?.user_id;
}
