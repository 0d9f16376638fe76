import { newId } from '../clock.js';
import type { Db } from '../db/database.js';
import { notFound } from '../http/errors.js';
import type { Permission } from './permissions.js';

export interface ChannelRow {
  id: string;
  server_id: string;
  category_id: string | null;
  name: string;
  type: 'text' | 'announcement' | 'voice' | 'stage' | 'forum';
  topic: string | null;
  position: number;
  slowmode_seconds: number;
}

export interface CategoryRow {
  id: string;
  server_id: string;
  name: string;
  position: number;
}

export const isTextLike = (type: string) => type === 'text' || type === 'announcement';

export const categoryRecord = (row: CategoryRow) => ({
  id: row.id,
  serverId: row.server_id,
  name: row.name,
  position: row.position,
});

export const channelRecord = (row: ChannelRow, permissions: Permission[]) => ({
  id: row.id,
  serverId: row.server_id,
  name: row.name,
  type: row.type,
  topic: row.topic,
  categoryId: row.category_id,
  position: row.position,
  slowmodeSeconds: row.slowmode_seconds,
  effectivePermissions: permissions,
});

export function findChannel(db: Db, channelId: string): ChannelRow | undefined {
  return db.prepare(`SELECT * FROM channels WHERE id = ?`).get(channelId) as ChannelRow | undefined;
}

/** A channel of the given server; one of another server answers like a missing one. */
export function requireServerChannel(db: Db, serverId: string, channelId: string): ChannelRow {
  const row = db.prepare(`SELECT * FROM channels WHERE id = ? AND server_id = ?`).get(channelId, serverId) as
    ChannelRow | undefined;
  if (!row) throw notFound('messages.channel_not_found', 'The channel could not be found.');
  return row;
}

/** A category of the given server; one of another server answers like a missing one. */
export function requireServerCategory(db: Db, serverId: string, categoryId: string): CategoryRow {
  const row = db.prepare(`SELECT * FROM categories WHERE id = ? AND server_id = ?`).get(categoryId, serverId) as
    CategoryRow | undefined;
  if (!row) throw notFound('channels.category_not_found', 'The category could not be found.');
  return row;
}

export function listChannels(db: Db, serverId: string): ChannelRow[] {
  return db.prepare(`SELECT * FROM channels WHERE server_id = ? ORDER BY position, name`).all(serverId) as ChannelRow[];
}

export function listCategories(db: Db, serverId: string): CategoryRow[] {
  return db
    .prepare(`SELECT * FROM categories WHERE server_id = ? ORDER BY position, name`)
    .all(serverId) as CategoryRow[];
}

/** Adds a channel at the end of its category (or of the top level); returns its id. */
export function createChannel(
  db: Db,
  serverId: string,
  fields: Pick<ChannelRow, 'category_id' | 'name' | 'type' | 'topic'>,
): string {
  const { next } = db
    .prepare(`SELECT COALESCE(MAX(position) + 1, 0) AS next FROM channels WHERE server_id = ? AND category_id IS ?`)
    .get(serverId, fields.category_id) as { next: number };
  const id = newId();
  db.prepare(
    `INSERT INTO channels (id, server_id, category_id, name, type, topic, position) VALUES (?, ?, ?, ?, ?, ?, ?)`,
  ).run(id, serverId, fields.category_id, fields.name, fields.type, fields.topic, next);
  return id;
}

export function updateChannel(
  db: Db,
  channelId: string,
  fields: Pick<ChannelRow, 'name' | 'topic' | 'slowmode_seconds'>,
): void {
  db.prepare(`UPDATE channels SET name = ?, topic = ?, slowmode_seconds = ? WHERE id = ?`).run(
    fields.name,
    fields.topic,
    fields.slowmode_seconds,
    channelId,
  );
}

export function deleteChannel(db: Db, channelId: string): void {
  db.prepare(`DELETE FROM channels WHERE id = ?`).run(channelId);
}

/** Adds a category after the server's others; returns its id. */
export function createCategory(db: Db, serverId: string, name: string): string {
  const { next } = db
    .prepare(`SELECT COALESCE(MAX(position) + 1, 0) AS next FROM categories WHERE server_id = ?`)
    .get(serverId) as { next: number };
  const id = newId();
  db.prepare(`INSERT INTO categories (id, server_id, name, position) VALUES (?, ?, ?, ?)`).run(
    id,
    serverId,
    name,
    next,
  );
  return id;
}

export function renameCategory(db: Db, categoryId: string, name: string): void {
  db.prepare(`UPDATE categories SET name = ? WHERE id = ?`).run(name, categoryId);
}

/** Removes a category; its channels stay, moved to the top level. */
export function deleteCategory(db: Db, categoryId: string): void {
  db.prepare(`DELETE FROM categories WHERE id = ?`).run(categoryId);
}

/** Stores a new order of categories and channels (and the category of each channel) at once. */
export function saveChannelLayout(
  db: Db,
  categories: readonly Pick<CategoryRow, 'id' | 'position'>[],
  channels: readonly Pick<ChannelRow, 'id' | 'position' | 'category_id'>[],
): void {
  db.transaction(() => {
    for (const c of categories) db.prepare(`UPDATE categories SET position = ? WHERE id = ?`).run(c.position, c.id);
    for (const c of channels)
      db.prepare(`UPDATE channels SET position = ?, category_id = ? WHERE id = ?`).run(c.position, c.category_id, c.id);
  })();
}
