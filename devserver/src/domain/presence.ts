import type { Db } from '../db/database.js';

export type PresenceStatus = 'online' | 'idle' | 'dnd' | 'offline';
export const PRESENCE_PREFERENCES = ['online', 'idle', 'dnd', 'invisible'] as const;
export type PresencePreference = (typeof PRESENCE_PREFERENCES)[number];

export interface PresenceFields {
  manual_status: string | null;
  is_idle: number;
}

/** How others see a user: no open hub connection or `invisible` reads as offline. */
export function publicStatus(row: PresenceFields, connected: boolean): PresenceStatus {
  if (!connected) return 'offline';
  switch (row.manual_status) {
    case 'invisible':
      return 'offline';
    case 'online':
    case 'idle':
    case 'dnd':
      return row.manual_status;
    default:
      return row.is_idle ? 'idle' : 'online';
  }
}

export interface PresenceRow extends PresenceFields {
  custom_status_text: string | null;
  custom_status_emoji: string | null;
  custom_status_expires_at: string | null;
  auto_idle_minutes: number;
}

/** Drops a custom status whose end has passed, so nobody reads a stale one. */
export function expireCustomStatus(db: Db, userId: string, row: PresenceRow): PresenceRow {
  if (row.custom_status_expires_at && Date.parse(row.custom_status_expires_at) <= Date.now()) {
    clearCustomStatus(db, userId);
    return { ...row, custom_status_text: null, custom_status_emoji: null, custom_status_expires_at: null };
  }
  return row;
}

export function setManualStatus(db: Db, userId: string, status: PresencePreference | null): void {
  db.prepare(`UPDATE users SET manual_status = ? WHERE id = ?`).run(status, userId);
}

export function setCustomStatus(
  db: Db,
  userId: string,
  text: string | null,
  emoji: string | null,
  expiresAt: string | null,
): void {
  db.prepare(
    `UPDATE users SET custom_status_text = ?, custom_status_emoji = ?, custom_status_expires_at = ? WHERE id = ?`,
  ).run(text, emoji, expiresAt, userId);
}

export function clearCustomStatus(db: Db, userId: string): void {
  db.prepare(
    `UPDATE users SET custom_status_text = NULL, custom_status_emoji = NULL, custom_status_expires_at = NULL WHERE id = ?`,
  ).run(userId);
}

/** Clears every custom status whose end has passed by `now`; returns the users it cleared. */
export function clearExpiredCustomStatuses(db: Db, now: Date): string[] {
  const rows = db
    .prepare(
      `UPDATE users SET custom_status_text = NULL, custom_status_emoji = NULL, custom_status_expires_at = NULL
     WHERE custom_status_expires_at IS NOT NULL AND custom_status_expires_at <= ? RETURNING id`,
    )
    .all(now.toISOString()) as { id: string }[];
  return rows.map((r) => r.id);
}

export function setAutoIdleMinutes(db: Db, userId: string, minutes: number): void {
  db.prepare(`UPDATE users SET auto_idle_minutes = ? WHERE id = ?`).run(minutes, userId);
}

/** Sets the away flag of an open session; false when it already had that value. */
export function setIdle(db: Db, userId: string, isIdle: boolean): boolean {
  return (
    db.prepare(`UPDATE users SET is_idle = ? WHERE id = ? AND is_idle <> ?`).run(isIdle ? 1 : 0, userId, isIdle ? 1 : 0)
      .changes > 0
  );
}

export function presenceRecord(row: PresenceRow) {
  return {
    manualStatus: (PRESENCE_PREFERENCES as readonly string[]).includes(row.manual_status ?? '')
      ? row.manual_status
      : null,
    customStatusText: row.custom_status_text,
    customStatusEmoji: row.custom_status_emoji,
    customStatusExpiresAt: row.custom_status_expires_at,
    autoIdleMinutes: row.auto_idle_minutes,
  };
}
