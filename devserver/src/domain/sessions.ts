import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { hashToken, openWithToken, randomToken, sealWithToken } from '../auth/secrets.js';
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

/** How long device sessions and their refresh tokens last. */
export interface SessionPolicy {
  /**
   * For this long after a rotation, the replaced refresh token answers with the same successor
   * instead of counting as reuse, so a client whose refresh answer got lost can ask again.
   */
  refreshGraceSeconds: number;
  /** A session ends this long after its sign-in, however active it is. */
  sessionLifetimeSeconds: number;
  /** A session ends after this long without a refresh. */
  sessionIdleSeconds: number;
}

export const DEFAULT_SESSION_POLICY: SessionPolicy = {
  refreshGraceSeconds: 30,
  sessionLifetimeSeconds: 30 * 24 * 3600,
  sessionIdleSeconds: 14 * 24 * 3600,
};

/** The successor of each rotated refresh token, sealed so that only the replaced token opens it. */
export function ensureSessionTables(db: Db): void {
  db.exec(`CREATE TABLE IF NOT EXISTS refresh_successors (
    token_hash TEXT PRIMARY KEY REFERENCES refresh_tokens(token_hash) ON DELETE CASCADE,
    sealed TEXT NOT NULL
  )`);
}

const secondsAgo = (seconds: number): string => new Date(Date.now() - seconds * 1000).toISOString();

/** Whether a device session still holds: not revoked, within its lifetime, not idle too long. */
export function sessionIsLive(ctx: AppContext, sessionId: string, userId: string): boolean {
  const { sessionLifetimeSeconds, sessionIdleSeconds } = ctx.sessionPolicy;
  return !!ctx.db
    .prepare(
      `SELECT 1 FROM sessions WHERE id = ? AND user_id = ? AND revoked_at IS NULL AND created_at >= ? AND last_seen_at >= ?`,
    )
    .get(sessionId, userId, secondsAgo(sessionLifetimeSeconds), secondsAgo(sessionIdleSeconds));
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

async function authResponse(
  ctx: AppContext,
  user: UserRow,
  sessionId: string,
  refreshToken = issueRefreshToken(ctx.db, sessionId),
) {
  return {
    accessToken: await ctx.tokens.issue({ userId: user.id, sessionId }),
    refreshToken,
    user: selfUser(user, ctx.hub.isConnected(user.id)),
  };
}

function issueRefreshToken(db: Db, sessionId: string): string {
  const refreshToken = randomToken();
  db.prepare(`INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)`).run(
    hashToken(refreshToken),
    sessionId,
    nowIso(),
  );
  return refreshToken;
}

/**
 * Exchanges a refresh token for a new pair. Each token works once: presenting a used one means it
 * leaked or was replayed, so the whole device session is revoked. The exception is the grace
 * window right after a rotation, when the replaced token answers with the same, still unused
 * successor (the first answer may never have reached the client).
 */
export async function rotateRefreshToken(ctx: AppContext, token: string, client: ClientInfo) {
  const invalid = () => unauthorized('auth.refresh_token_invalid', 'The refresh token is not valid.');
  endExpiredSessions(ctx);
  const row = ctx.db
    .prepare(
      `SELECT t.token_hash, t.used_at, s.id AS session_id, s.user_id, s.revoked_at, r.sealed FROM refresh_tokens t
     JOIN sessions s ON s.id = t.session_id LEFT JOIN refresh_successors r ON r.token_hash = t.token_hash
     WHERE t.token_hash = ?`,
    )
    .get(hashToken(token)) as
    | {
        token_hash: string;
        used_at: string | null;
        session_id: string;
        user_id: string;
        revoked_at: string | null;
        sealed: string | null;
      }
    | undefined;
  if (!row || row.revoked_at) throw invalid();
  const user = findUser(ctx.db, row.user_id);
  if (!user) throw unauthorized('auth.session_user_unavailable', 'The account of this session no longer exists.');
  if (row.used_at) {
    const successor =
      row.sealed && row.used_at >= secondsAgo(ctx.sessionPolicy.refreshGraceSeconds)
        ? openWithToken(token, row.sealed)
        : null;
    if (successor && isUnusedRefreshToken(ctx.db, successor)) return authResponse(ctx, user, row.session_id, successor);
    endSessions(ctx, [row.session_id]);
    throw invalid();
  }
  const now = nowIso();
  ctx.db
    .prepare(`UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS NULL`)
    .run(now, row.token_hash);
  ctx.db
    .prepare(`UPDATE sessions SET last_seen_at = ?, user_agent = ?, ip_address = ? WHERE id = ?`)
    .run(now, client.userAgent.slice(0, 512), client.ipAddress, row.session_id);
  const successor = issueRefreshToken(ctx.db, row.session_id);
  ctx.db
    .prepare(`INSERT INTO refresh_successors (token_hash, sealed) VALUES (?, ?)`)
    .run(row.token_hash, sealWithToken(token, successor));
  return authResponse(ctx, user, row.session_id, successor);
}

function isUnusedRefreshToken(db: Db, token: string): boolean {
  return !!db.prepare(`SELECT 1 FROM refresh_tokens WHERE token_hash = ? AND used_at IS NULL`).get(hashToken(token));
}

/** Marks sessions revoked and cuts their hub connections; their tokens stop working at once. */
function endSessions(ctx: AppContext, sessionIds: string[]): void {
  const revoke = ctx.db.prepare(`UPDATE sessions SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL`);
  const now = nowIso();
  for (const id of sessionIds) revoke.run(now, id);
  for (const id of sessionIds) ctx.hub.closeSession(id);
}

/** Ends the sessions past their lifetime or idle for too long. */
export function endExpiredSessions(ctx: AppContext): void {
  const { sessionLifetimeSeconds, sessionIdleSeconds } = ctx.sessionPolicy;
  const expired = ctx.db
    .prepare(`SELECT id FROM sessions WHERE revoked_at IS NULL AND (created_at < ? OR last_seen_at < ?)`)
    .all(secondsAgo(sessionLifetimeSeconds), secondsAgo(sessionIdleSeconds)) as { id: string }[];
  if (expired.length)
    endSessions(
      ctx,
      expired.map((row) => row.id),
    );
}

/** Ends the session a refresh token belongs to (sign-out); unknown tokens change nothing. */
export function endSessionOfRefreshToken(ctx: AppContext, token: string): void {
  const row = ctx.db.prepare(`SELECT session_id FROM refresh_tokens WHERE token_hash = ?`).get(hashToken(token)) as
    { session_id: string } | undefined;
  if (row) endSessions(ctx, [row.session_id]);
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
export function liveSessions(ctx: AppContext, userId: string): SessionRow[] {
  endExpiredSessions(ctx);
  return ctx.db
    .prepare(`SELECT * FROM sessions WHERE user_id = ? AND revoked_at IS NULL ORDER BY last_seen_at DESC`)
    .all(userId) as SessionRow[];
}

/** Revokes one of the user's live sessions; false when the user has no such session. */
export function revokeSession(ctx: AppContext, sessionId: string, userId: string): boolean {
  if (!sessionIsLive(ctx, sessionId, userId)) return false;
  endSessions(ctx, [sessionId]);
  return true;
}

/** Revokes every live session of the user but one. */
export function revokeOtherSessions(ctx: AppContext, userId: string, keepSessionId: string): void {
  const others = ctx.db
    .prepare(`SELECT id FROM sessions WHERE user_id = ? AND id <> ? AND revoked_at IS NULL`)
    .all(userId, keepSessionId) as { id: string }[];
  endSessions(
    ctx,
    others.map((row) => row.id),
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
