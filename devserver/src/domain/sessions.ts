import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { hashToken, randomToken } from '../auth/secrets.js';
import { unauthorized } from '../http/errors.js';
import type { AppContext } from './context.js';
import { findUser, selfUser, type UserRow } from './users.js';

export interface SessionRow {
  id: string;
  user_id: string;
  device_label: string;
  user_agent: string;
  ip_address: string;
  created_at: string;
  last_seen_at: string;
  revoked_at: string | null;
}

export interface ClientInfo {
  userAgent: string;
  ipAddress: string;
}

export function sessionIsLive(db: Db, sessionId: string, userId: string): boolean {
  return !!db
    .prepare(`SELECT 1 FROM sessions WHERE id = ? AND user_id = ? AND revoked_at IS NULL`)
    .get(sessionId, userId);
}

/** Opens a device session and answers with the token pair and the user. */
export async function openSession(ctx: AppContext, user: UserRow, client: ClientInfo) {
  const sessionId = newId();
  const now = nowIso();
  ctx.db
    .prepare(
      `INSERT INTO sessions (id, user_id, device_label, user_agent, ip_address, created_at, last_seen_at) VALUES (?, ?, ?, ?, ?, ?, ?)`,
    )
    .run(sessionId, user.id, deviceLabel(client.userAgent), client.userAgent.slice(0, 512), client.ipAddress, now, now);
  return authResponse(ctx, user, sessionId);
}

async function authResponse(ctx: AppContext, user: UserRow, sessionId: string) {
  const refreshToken = randomToken();
  ctx.db
    .prepare(`INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)`)
    .run(hashToken(refreshToken), sessionId, nowIso());
  return {
    accessToken: await ctx.tokens.issue({ userId: user.id, sessionId }),
    refreshToken,
    user: selfUser(user, ctx.hub.isConnected(user.id)),
  };
}

/**
 * Exchanges a refresh token for a new pair. Each token works once: presenting a used one
 * means it leaked or was replayed, so the whole device session is revoked.
 */
export async function rotateRefreshToken(ctx: AppContext, token: string, client: ClientInfo) {
  const invalid = () => unauthorized('auth.refresh_token_invalid', 'The refresh token is not valid.');
  const row = ctx.db
    .prepare(
      `SELECT t.token_hash, t.used_at, s.id AS session_id, s.user_id, s.revoked_at FROM refresh_tokens t
     JOIN sessions s ON s.id = t.session_id WHERE t.token_hash = ?`,
    )
    .get(hashToken(token)) as
    | { token_hash: string; used_at: string | null; session_id: string; user_id: string; revoked_at: string | null }
    | undefined;
  if (!row || row.revoked_at) throw invalid();
  const now = nowIso();
  if (row.used_at) {
    ctx.db.prepare(`UPDATE sessions SET revoked_at = ? WHERE id = ?`).run(now, row.session_id);
    throw invalid();
  }
  const user = findUser(ctx.db, row.user_id);
  if (!user) throw unauthorized('auth.session_user_unavailable', 'The account of this session no longer exists.');
  ctx.db
    .prepare(`UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS NULL`)
    .run(now, row.token_hash);
  ctx.db
    .prepare(`UPDATE sessions SET last_seen_at = ?, user_agent = ?, ip_address = ? WHERE id = ?`)
    .run(now, client.userAgent.slice(0, 512), client.ipAddress, row.session_id);
  return authResponse(ctx, user, row.session_id);
}

/** The live session that a refresh token belongs to, if any. */
export function sessionOfRefreshToken(db: Db, token: string | undefined): string | null {
  if (!token) return null;
  const row = db
    .prepare(
      `SELECT s.id FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id
     WHERE t.token_hash = ? AND t.used_at IS NULL AND s.revoked_at IS NULL`,
    )
    .get(hashToken(token.trim())) as { id: string } | undefined;
  return row?.id ?? null;
}

/** A user's sessions that are not revoked, most recently used first. */
export function liveSessions(db: Db, userId: string): SessionRow[] {
  return db
    .prepare(`SELECT * FROM sessions WHERE user_id = ? AND revoked_at IS NULL ORDER BY last_seen_at DESC`)
    .all(userId) as SessionRow[];
}

/** Revokes one of the user's live sessions; false when the user has no such session. */
export function revokeSession(db: Db, sessionId: string, userId: string): boolean {
  return (
    db
      .prepare(`UPDATE sessions SET revoked_at = ? WHERE id = ? AND user_id = ? AND revoked_at IS NULL`)
      .run(nowIso(), sessionId, userId).changes > 0
  );
}

/** Revokes every live session of the user but one. */
export function revokeOtherSessions(db: Db, userId: string, keepSessionId: string): void {
  db.prepare(`UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND id <> ? AND revoked_at IS NULL`).run(
    nowIso(),
    userId,
    keepSessionId,
  );
}

function deviceLabel(userAgent: string): string {
  if (/QtWebEngine|Korvath/i.test(userAgent)) return 'Korvath Desktop (Linux)';
  const browser = /Firefox\//.test(userAgent)
    ? 'Firefox'
    : /Edg\//.test(userAgent)
      ? 'Edge'
      : /Chrom(e|ium)\//.test(userAgent)
        ? 'Chrome'
        : /Safari\//.test(userAgent)
          ? 'Safari'
          : /node|undici/i.test(userAgent)
            ? 'Script'
            : 'Browser';
  const os = /Windows/.test(userAgent)
    ? 'Windows'
    : /Mac OS X|Macintosh/.test(userAgent)
      ? 'macOS'
      : /Android/.test(userAgent)
        ? 'Android'
        : /iPhone|iPad/.test(userAgent)
          ? 'iOS'
          : /Linux/.test(userAgent)
            ? 'Linux'
            : '';
  return os ? `${browser} (${os})` : browser;
}
