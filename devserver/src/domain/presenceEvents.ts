import { userGroup } from '../hub/groups.js';
import type { AppContext } from './context.js';
import { friendIds } from './friends.js';
import { publicStatus } from './presence.js';
import { coMemberIds } from './servers.js';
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
      userId, status, ...custom,
    });
  }
}
