import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';

// The upload sessions handed out; a row becomes usable once its file is stored.

export interface UploadRow {
  object_key: string;
  owner_id: string;
  purpose: string;
  scope_id: string | null;
  file_name: string;
  content_type: string;
  max_size: number;
  stored_size: number | null;
  stored_at: string | null;
}

export function insertUpload(
  db: Db,
  upload: Pick<
    UploadRow,
    'object_key' | 'owner_id' | 'purpose' | 'scope_id' | 'file_name' | 'content_type' | 'max_size'
  >,
): void {
  db.prepare(
    `INSERT INTO uploads (object_key, owner_id, purpose, scope_id, file_name, content_type, max_size, created_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    upload.object_key,
    upload.owner_id,
    upload.purpose,
    upload.scope_id,
    upload.file_name,
    upload.content_type,
    upload.max_size,
    nowIso(),
  );
}

export function markUploadStored(db: Db, objectKey: string, size: number): void {
  db.prepare(`UPDATE uploads SET stored_size = ?, stored_at = ? WHERE object_key = ?`).run(size, nowIso(), objectKey);
}

export function findUpload(db: Db, objectKey: string): UploadRow | undefined {
  return db.prepare(`SELECT * FROM uploads WHERE object_key = ?`).get(objectKey) as UploadRow | undefined;
}

export function deleteUpload(db: Db, objectKey: string): void {
  db.prepare(`DELETE FROM uploads WHERE object_key = ?`).run(objectKey);
}
