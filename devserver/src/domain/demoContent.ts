import { newId } from '../clock.js';
import type { Db } from '../db/database.js';
import { DEMO_STICKERS } from '../media/demoMedia.js';
import { addDemoCommands, ensureBotTables } from './bots.js';
import { ensureStickerTables } from './stickers.js';

export function ensureComposerTables(db: Db): void {
  ensureStickerTables(db);
  ensureBotTables(db);
  db.exec(`CREATE TABLE IF NOT EXISTS demo_content_added (server_id TEXT PRIMARY KEY)`);
}

/**
 * Every server gets the demo stickers and bot commands once, the first time anyone asks for
 * them; later changes are kept (nothing is added back).
 */
export function ensureServerDemoContent(db: Db, serverId: string): void {
  if (db.prepare(`SELECT 1 FROM demo_content_added WHERE server_id = ?`).get(serverId)) return;
  db.transaction(() => {
    db.prepare(`INSERT INTO demo_content_added (server_id) VALUES (?)`).run(serverId);
    for (const s of DEMO_STICKERS) {
      db.prepare(`INSERT INTO stickers (id, server_id, name, description, image) VALUES (?, ?, ?, ?, ?)`).run(
        newId(),
        serverId,
        s.name,
        s.description,
        `sticker-${s.slug}.png`,
      );
    }
    addDemoCommands(db, serverId);
  })();
}
