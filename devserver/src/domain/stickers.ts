import type { Db } from '../db/database.js';
import { badRequest } from '../http/errors.js';
import type { Body } from '../http/validate.js';

// Server stickers and the sticker a message carries, in side tables of their own.

export function ensureStickerTables(db: Db): void {
  db.exec(`
    CREATE TABLE IF NOT EXISTS stickers (
      id TEXT PRIMARY KEY,
      server_id TEXT NOT NULL REFERENCES servers(id) ON DELETE CASCADE,
      name TEXT NOT NULL,
      description TEXT,
      image TEXT NOT NULL
    );
    CREATE INDEX IF NOT EXISTS stickers_server ON stickers(server_id);
    CREATE TABLE IF NOT EXISTS message_stickers (
      message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
      sticker_id TEXT NOT NULL
    );
  `);
}

export interface StickerRecord {
  id: string;
  name: string;
  url: string;
  description: string | null;
}

interface StickerRow {
  id: string;
  name: string;
  description: string | null;
  image: string;
}

const record = (row: StickerRow, imageUrl: (name: string) => string): StickerRecord => ({
  id: row.id,
  name: row.name,
  url: imageUrl(row.image),
  description: row.description,
});

export function serverStickers(db: Db, serverId: string, imageUrl: (name: string) => string): StickerRecord[] {
  return (db.prepare(`SELECT * FROM stickers WHERE server_id = ? ORDER BY name`).all(serverId) as StickerRow[]).map(
    (row) => record(row, imageUrl),
  );
}

/** The sticker named by a send body; it must belong to the channel's server. */
export function readStickerId(db: Db, body: Body, serverId: string): string | undefined {
  const value = body.stickerId;
  if (value === undefined || value === null) return undefined;
  if (
    typeof value !== 'string' ||
    !db.prepare(`SELECT 1 FROM stickers WHERE id = ? AND server_id = ?`).get(value, serverId)
  ) {
    throw badRequest('messages.request_invalid', 'The sticker does not exist on this server.');
  }
  return value;
}

export function storeMessageSticker(db: Db, messageId: string, stickerId: string): void {
  db.prepare(`INSERT INTO message_stickers (message_id, sticker_id) VALUES (?, ?)`).run(messageId, stickerId);
}

/** Message id → its sticker, for the messages that have one. */
export function messageStickers(
  db: Db,
  messageIds: readonly string[],
  imageUrl: (name: string) => string,
): Map<string, StickerRecord> {
  const result = new Map<string, StickerRecord>();
  if (messageIds.length === 0) return result;
  const rows = db
    .prepare(
      `SELECT m.message_id, s.* FROM message_stickers m JOIN stickers s ON s.id = m.sticker_id
      WHERE m.message_id IN (${messageIds.map(() => '?').join(',')})`,
    )
    .all(...messageIds) as Array<StickerRow & { message_id: string }>;
  for (const row of rows) result.set(row.message_id, record(row, imageUrl));
  return result;
}
