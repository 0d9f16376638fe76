import { userGroup } from '../hub/groups.js';
import type { AppContext } from './context.js';
import { friendIds } from './friends.js';
import { clearExpiredCustomStatuses, publicStatus, setIdle } from './presence.js';
import { coMemberIds } from './members.js';
import { customStatus, findUser } from './users.js';

/**
 * Tells everyone who can see the user how they now appear: server co-members get
 * PresenceChanged, friends FriendPresenceChanged, and with `withCustom` all of them (and the
 * user's own other devices) PresenceStateChanged with the custom status.
 */
export function broadcastPresence(ctx: AppContext, userId: string, withCustom = false): void {
  const user = findUser(ctx.db, userId);
  if (!user) return;
  const status = publicStatus(user, ctx.hub.isConnected(userId));
  const coMembers = coMemberIds(ctx.db, userId).filter((id) => id !== userId);
  const friends = friendIds(ctx.db, userId);
  ctx.hub.send(coMembers.map(userGroup), 'PresenceChanged', { userId, status });
  ctx.hub.send(friends.map(userGroup), 'FriendPresenceChanged', { userId, status });
  if (withCustom) {
    const custom = customStatus(ctx.db, user);
    ctx.hub.send([...new Set([userId, ...coMembers, ...friends])].map(userGroup), 'PresenceStateChanged', {
      userId,
      status,
      ...custom,
    });
  }
}

/**
 * A user's first hub connection opened or their last one closed. Away is a property of an open
 * session: once nobody is connected the flag is dropped, so the next sign-in starts active.
 */
export function connectionPresenceChanged(ctx: AppContext, userId: string, connected: boolean): void {
  if (!connected) setIdle(ctx.db, userId, false);
  broadcastPresence(ctx, userId);
}

/**
 * Clears every custom status whose end has passed and tells everyone who sees its owner, so a
 * status disappears on time even when nobody reloads it. Returns the users it cleared.
 */
export function expireCustomStatuses(ctx: AppContext, now = new Date()): string[] {
  const cleared = clearExpiredCustomStatuses(ctx.db, now);
  for (const id of cleared) broadcastPresence(ctx, id, true);
  return cleared;
}

/** How often expired custom statuses are swept. */
export const CUSTOM_STATUS_SWEEP_MS = 15_000;

export function startCustomStatusExpiry(ctx: AppContext, intervalMs = CUSTOM_STATUS_SWEEP_MS): () => void {
  const timer = setInterval(() => {
    try {
      expireCustomStatuses(ctx);
    } catch (error) {
      ctx.log(`[presence] custom status sweep failed: ${(error as Error).message}`);
    }
  }, intervalMs);
  timer.unref();
  return () => clearInterval(timer);
}
