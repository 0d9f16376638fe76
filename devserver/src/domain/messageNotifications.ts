import type { AppContext } from './context.js';
import { findMember, wantsMentions } from './members.js';
import { findMessage, mentionedRoleIds, type MessageRow } from './messages.js';
import { mentionableRole, roleHolderIds } from './roles.js';
import type { ChannelAccess } from './servers.js';
import { requireUser } from './users.js';

/**
 * Mentions (users and mentionable roles) and replies in a new channel message become
 * notifications for their targets; each target is notified once.
 */
export function notifyChannelMessage(ctx: AppContext, a: ChannelAccess, row: MessageRow, mentioned: string[]): void {
  const db = ctx.db;
  const author = requireUser(db, row.author_id);
  const body = row.content;
  const where = { serverId: a.server.id, channelId: a.channel.id, messageId: row.id };
  const optedIn = (uid: string) => wantsMentions(db, a.server.id, uid);
  const tagged = new Set<string>();
  for (const uid of mentioned) {
    if (!optedIn(uid)) continue;
    tagged.add(uid);
    ctx.notifications.create({
      userId: uid,
      type: 'user_tagged',
      actorId: author.id,
      title: `${author.display_name} mentioned you in #${a.channel.name}`,
      body,
      ...where,
    });
  }
  for (const roleId of mentionedRoleIds(row.content)) {
    const role = mentionableRole(db, roleId, a.server.id);
    if (!role || role.is_default) continue;
    for (const holderId of roleHolderIds(db, roleId)) {
      if (holderId === author.id || tagged.has(holderId) || !optedIn(holderId)) continue;
      tagged.add(holderId);
      ctx.notifications.create({
        userId: holderId,
        type: 'role_tagged',
        actorId: author.id,
        title: `${author.display_name} mentioned your role in #${a.channel.name}`,
        body,
        ...where,
      });
    }
  }
  if (row.reply_to_id) {
    const target = findMessage(db, row.reply_to_id);
    if (
      target &&
      target.author_id !== author.id &&
      !tagged.has(target.author_id) &&
      findMember(db, a.server.id, target.author_id)
    ) {
      ctx.notifications.create({
        userId: target.author_id,
        type: 'reply_received',
        actorId: author.id,
        title: `${author.display_name} replied to you in #${a.channel.name}`,
        body,
        ...where,
      });
    }
  }
}
