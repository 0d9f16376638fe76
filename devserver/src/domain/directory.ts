import { nowIso } from '../clock.js';
import { escapeLike, type Db } from '../db/database.js';
import { conflict } from '../http/errors.js';
import { createInvite } from './invites.js';
import { memberCount } from './members.js';

export const DIRECTORY_CATEGORIES = ['oyun', 'yazilim', 'sanat', 'egitim', 'muzik', 'topluluk', 'diger'] as const;
export type DirectoryCategory = (typeof DIRECTORY_CATEGORIES)[number];
export const LISTING_STATUSES = ['Pending', 'Approved', 'Rejected', 'Delisted'] as const;
export type ListingStatus = (typeof LISTING_STATUSES)[number];

export const DESCRIPTION_MAX = 300;
export const TAGS_MAX = 5;
export const TAG_MAX = 32;

export const isDirectoryCategory = (value: unknown): value is DirectoryCategory =>
  typeof value === 'string' && (DIRECTORY_CATEGORIES as readonly string[]).includes(value);

interface ListingRow {
  server_id: string;
  category: DirectoryCategory;
  description: string;
  tags: string;
  status: ListingStatus;
  review_note: string | null;
  can_resubmit_at: string | null;
  invite_id: string | null;
  submitted_at: string;
}

export interface Application {
  category: DirectoryCategory;
  description: string;
  tags: string[];
}

const findRow = (db: Db, serverId: string) =>
  db.prepare(`SELECT * FROM directory_listings WHERE server_id = ?`).get(serverId) as ListingRow | undefined;

export function listingRecord(row: ListingRow) {
  return {
    category: row.category,
    description: row.description,
    tags: JSON.parse(row.tags) as string[],
    status: row.status,
    reviewNote: row.review_note,
    canResubmitAt: row.can_resubmit_at,
  };
}

export type ListingRecord = ReturnType<typeof listingRecord>;

export function findListing(db: Db, serverId: string): ListingRecord | undefined {
  const row = findRow(db, serverId);
  return row && listingRecord(row);
}

/** Sends (or sends again) an application; it waits for review. Refused while a rejection locks it. */
export function submitListing(db: Db, serverId: string, application: Application): ListingRecord {
  const existing = findRow(db, serverId);
  if (existing?.can_resubmit_at && Date.parse(existing.can_resubmit_at) > Date.now())
    throw conflict('directory.resubmit_locked', 'The server cannot apply again yet.');
  db.prepare(
    `INSERT INTO directory_listings (server_id, category, description, tags, status, submitted_at)
     VALUES (?, ?, ?, ?, 'Pending', ?)
     ON CONFLICT (server_id) DO UPDATE SET category = excluded.category, description = excluded.description,
       tags = excluded.tags, status = 'Pending', review_note = NULL, can_resubmit_at = NULL,
       submitted_at = excluded.submitted_at`,
  ).run(serverId, application.category, application.description, JSON.stringify(application.tags), nowIso());
  return listingRecord(findRow(db, serverId)!);
}

/** Takes the server out of the directory with the invite kept for it; false when there was none. */
export function withdrawListing(db: Db, serverId: string): boolean {
  const row = findRow(db, serverId);
  if (!row) return false;
  db.transaction(() => {
    db.prepare(`DELETE FROM directory_listings WHERE server_id = ?`).run(serverId);
    if (row.invite_id) db.prepare(`DELETE FROM invites WHERE id = ?`).run(row.invite_id);
  })();
  return true;
}

export interface Review {
  status: Exclude<ListingStatus, 'Pending'>;
  reviewNote: string | null;
  canResubmitAt: string | null;
}

/**
 * The platform team's decision. An approved listing gets a permanent invite in the owner's name,
 * which the directory hands to people who want to join; one that is still there is kept.
 */
export function reviewListing(db: Db, serverId: string, ownerId: string, review: Review): ListingRecord | undefined {
  const row = findRow(db, serverId);
  if (!row) return undefined;
  db.transaction(() => {
    let inviteId = row.invite_id;
    if (review.status === 'Approved' && !inviteId)
      inviteId = createInvite(db, serverId, ownerId, { expiresAt: null, maxUses: null }).id;
    db.prepare(
      `UPDATE directory_listings SET status = ?, review_note = ?, can_resubmit_at = ?, invite_id = ? WHERE server_id = ?`,
    ).run(review.status, review.reviewNote, review.canResubmitAt, inviteId, serverId);
  })();
  return listingRecord(findRow(db, serverId)!);
}

interface EntryRow {
  server_id: string;
  name: string;
  icon_url: string | null;
  description: string;
  tags: string;
  category: DirectoryCategory;
  is_member: number;
  join_code: string | null;
}

/**
 * Approved listings matching the filters, largest first; `categories` names every category that
 * holds an approved listing, whatever the filters, so the choice of categories stays put.
 */
export function browseDirectory(db: Db, userId: string, filters: { category?: DirectoryCategory; q?: string }) {
  const clauses = [`l.status = 'Approved'`];
  const params: unknown[] = [userId];
  if (filters.category) {
    clauses.push(`l.category = ?`);
    params.push(filters.category);
  }
  if (filters.q) {
    const pattern = `%${escapeLike(filters.q)}%`;
    clauses.push(`(s.name LIKE ? ESCAPE '\\' OR l.description LIKE ? ESCAPE '\\' OR l.tags LIKE ? ESCAPE '\\')`);
    params.push(pattern, pattern, pattern);
  }
  const rows = db
    .prepare(
      `SELECT l.server_id, s.name, s.icon_url, l.description, l.tags, l.category,
         EXISTS (SELECT 1 FROM members m WHERE m.server_id = l.server_id AND m.user_id = ?) AS is_member,
         i.code AS join_code
       FROM directory_listings l
       JOIN servers s ON s.id = l.server_id
       LEFT JOIN invites i ON i.id = l.invite_id
       WHERE ${clauses.join(' AND ')}`,
    )
    .all(...params) as EntryRow[];
  const entries = rows
    .map((row) => ({
      serverId: row.server_id,
      name: row.name,
      description: row.description,
      iconUrl: row.icon_url,
      memberCount: memberCount(db, row.server_id),
      tags: JSON.parse(row.tags) as string[],
      isMember: row.is_member === 1,
      joinInviteCode: row.join_code,
    }))
    .sort((a, b) => b.memberCount - a.memberCount || a.name.localeCompare(b.name));
  const listed = new Set(
    (
      db.prepare(`SELECT DISTINCT category FROM directory_listings WHERE status = 'Approved'`).all() as {
        category: string;
      }[]
    ).map((r) => r.category),
  );
  return { entries, categories: DIRECTORY_CATEGORIES.filter((c) => listed.has(c)) };
}
