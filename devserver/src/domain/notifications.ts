import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import type { ChatHub } from '../hub/chatHub.js';
import { userGroup } from '../hub/groups.js';

export interface NotificationRow {
  seq: number;
  id: string;
  user_id: string;
  type: string;
  friendship_id: string | null;
  server_id: string | null;
  channel_id: string | null;
  message_id: string | null;
  conversation_id: string | null;
  conversation_message_id: string | null;
  actor_id: string | null;
  title: string;
  body: string;
  is_read: number;
  created_at: string;
  read_at: string | null;
}

export interface NewNotification {
  userId: string;
  type: string;
  actorId: string | null;
  title: string;
  body: string;
  friendshipId?: string;
  serverId?: string;
  channelId?: string;
  messageId?: string;
  conversationId?: string;
  conversationMessageId?: string;
}

const BODY_LIMIT = 300;

/** Notification records and the counts that go with them, plus their hub events. */
export class Notifications {
  constructor(
    private readonly db: Db,
    private readonly hub: ChatHub,
  ) {}

  /** Stores a notification and tells its owner (NotificationCreated, then the new counts). */
  create(input: NewNotification): void {
    const id = newId();
    const body = input.body.length > BODY_LIMIT ? input.body.slice(0, BODY_LIMIT - 1) + '…' : input.body;
    this.db
      .prepare(
        `INSERT INTO notifications (id, user_id, type, friendship_id, server_id, channel_id, message_id, conversation_id,
         conversation_message_id, actor_id, title, body, created_at)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        id,
        input.userId,
        input.type,
        input.friendshipId ?? null,
        input.serverId ?? null,
        input.channelId ?? null,
        input.messageId ?? null,
        input.conversationId ?? null,
        input.conversationMessageId ?? null,
        input.actorId,
        input.title,
        body,
        nowIso(),
      );
    const row = this.db.prepare(`SELECT * FROM notifications WHERE id = ?`).get(id) as NotificationRow;
    this.hub.send([userGroup(input.userId)], 'NotificationCreated', this.record(row));
    this.publishCounts(input.userId);
  }

  list(userId: string, limit = 100) {
    const rows = this.db
      .prepare(`SELECT * FROM notifications WHERE user_id = ? ORDER BY seq DESC LIMIT ?`)
      .all(userId, limit) as NotificationRow[];
    return rows.map((r) => this.record(r));
  }

  unreadCount(userId: string): number {
    return (
      this.db.prepare(`SELECT COUNT(*) AS n FROM notifications WHERE user_id = ? AND is_read = 0`).get(userId) as {
        n: number;
      }
    ).n;
  }

  /** Unread mentions per channel, as a list of `channelId` and `count`. */
  channelTagCounts(userId: string) {
    return this.db
      .prepare(
        `SELECT channel_id AS channelId, COUNT(*) AS count FROM notifications
       WHERE user_id = ? AND is_read = 0 AND channel_id IS NOT NULL AND type IN ('user_tagged', 'role_tagged')
       GROUP BY channel_id`,
      )
      .all(userId) as { channelId: string; count: number }[];
  }

  markRead(
    userId: string,
    selector: { ids?: string[]; channelId?: string; conversationId?: string; all?: boolean },
  ): void {
    const now = nowIso();
    let changed = 0;
    if (selector.all) {
      changed = this.db
        .prepare(`UPDATE notifications SET is_read = 1, read_at = ? WHERE user_id = ? AND is_read = 0`)
        .run(now, userId).changes;
    } else if (selector.ids?.length) {
      const update = this.db.prepare(
        `UPDATE notifications SET is_read = 1, read_at = ? WHERE user_id = ? AND id = ? AND is_read = 0`,
      );
      for (const id of selector.ids) changed += update.run(now, userId, id).changes;
    } else if (selector.channelId) {
      changed = this.db
        .prepare(
          `UPDATE notifications SET is_read = 1, read_at = ? WHERE user_id = ? AND channel_id = ? AND is_read = 0`,
        )
        .run(now, userId, selector.channelId).changes;
    } else if (selector.conversationId) {
      changed = this.db
        .prepare(
          `UPDATE notifications SET is_read = 1, read_at = ? WHERE user_id = ? AND conversation_id = ? AND is_read = 0`,
        )
        .run(now, userId, selector.conversationId).changes;
    }
    if (changed > 0) this.publishCounts(userId);
  }

  /** Deletes the unread notifications about a message that was deleted and sends their owners the new counts. */
  withdrawUnread(about: { messageId: string } | { conversationMessageId: string }): void {
    const rows = (
      'messageId' in about
        ? this.db
            .prepare(`DELETE FROM notifications WHERE message_id = ? AND is_read = 0 RETURNING user_id`)
            .all(about.messageId)
        : this.db
            .prepare(`DELETE FROM notifications WHERE conversation_message_id = ? AND is_read = 0 RETURNING user_id`)
            .all(about.conversationMessageId)
    ) as { user_id: string }[];
    for (const row of rows) this.publishCounts(row.user_id);
  }

  publishCounts(userId: string): void {
    this.hub.send([userGroup(userId)], 'NotificationCountsUpdated', {
      unreadCount: this.unreadCount(userId),
      channelTagCounts: this.channelTagCounts(userId),
    });
  }

  record(row: NotificationRow) {
    const actor = row.actor_id
      ? (this.db.prepare(`SELECT id, display_name, avatar_url FROM users WHERE id = ?`).get(row.actor_id) as
          { id: string; display_name: string; avatar_url: string | null } | undefined)
      : undefined;
    const names = this.db
      .prepare(
        `SELECT (SELECT name FROM servers WHERE id = ?) AS serverName, (SELECT name FROM channels WHERE id = ?) AS channelName,
              (SELECT name FROM conversations WHERE id = ?) AS conversationName`,
      )
      .get(row.server_id, row.channel_id, row.conversation_id) as {
      serverName: string | null;
      channelName: string | null;
      conversationName: string | null;
    };
    return {
      id: row.id,
      type: row.type,
      friendshipId: row.friendship_id,
      serverId: row.server_id,
      serverName: names.serverName,
      channelId: row.channel_id,
      channelName: names.channelName,
      messageId: row.message_id,
      conversationId: row.conversation_id,
      conversationName: names.conversationName,
      conversationMessageId: row.conversation_message_id,
      actor: actor ? { userId: actor.id, displayName: actor.display_name, avatarUrl: actor.avatar_url } : null,
      title: row.title,
      body: row.body,
      isRead: row.is_read === 1,
      createdAt: row.created_at,
      readAt: row.read_at,
    };
  }
}
