import { randomBytes } from 'node:crypto';
import { newId } from '../clock.js';
import type { Db } from '../db/database.js';
import { hashPassword } from '../auth/passwords.js';
import { directKey } from '../domain/conversations.js';
import { LEGAL_DOCUMENTS } from '../domain/legal.js';
import { createInvite } from '../domain/invites.js';
import { createServer } from '../domain/servers.js';

export interface DemoAccount {
  username: string;
  email: string;
  displayName: string;
  password: string;
}

const PEOPLE = [
  { username: 'aylin', displayName: 'Aylin Kaya' },
  { username: 'deniz', displayName: 'Deniz Demir' },
  { username: 'mert', displayName: 'Mert Yıldız' },
  { username: 'selin', displayName: 'Selin Aydın' },
];

const CHATTER = [
  'Good morning everyone!',
  'Has anyone tried the new build yet?',
  'The voice quality is much better today.',
  'I pushed the fix for the login screen.',
  'Lunch break, back in 20.',
  'Can someone review my pull request?',
  'That sounds great, count me in.',
  'Which channel should we use for the release notes?',
  'Works on my machine 😄',
  'I will write it up in the docs.',
  'Meeting moved to 15:00.',
  'Thanks for the help earlier!',
  'Does the screen share work on Linux for you?',
  'New emoji pack incoming.',
  'Let us keep this thread on topic.',
  'Bugün akşam oyun var mı?',
  'Harika iş çıkardınız!',
  'Yarın görüşürüz.',
];

/** Fills an empty database with demo people, a server with history, friends and a conversation. */
export async function seedDemoData(db: Db): Promise<DemoAccount[]> {
  const accounts = PEOPLE.map((p) => ({
    ...p,
    email: `${p.username}@demo.korvath.test`,
    // Generated per data directory; demo data only, never reused elsewhere.
    password: `demo-${randomBytes(6).toString('base64url')}`,
  }));
  const hashes = await Promise.all(accounts.map((a) => hashPassword(a.password)));
  const start = Date.now() - 3 * 24 * 3_600_000;
  const at = (offsetMinutes: number) => new Date(start + offsetMinutes * 60_000).toISOString();
  const ids: string[] = [];

  db.transaction(() => {
    accounts.forEach((a, i) => {
      const id = newId();
      ids.push(id);
      db.prepare(
        `INSERT INTO users (id, username, email, display_name, password_hash, created_at) VALUES (?, ?, ?, ?, ?, ?)`,
      ).run(id, a.username, a.email, a.displayName, hashes[i], at(-60));
      for (const doc of LEGAL_DOCUMENTS.filter((d) => d.requiredForRegistration)) {
        db.prepare(`INSERT INTO legal_acceptances (user_id, slug, version, accepted_at) VALUES (?, ?, ?, ?)`).run(
          id,
          doc.slug,
          doc.version,
          at(-60),
        );
      }
    });
    const [aylin, deniz, mert, selin] = ids as [string, string, string, string];

    const serverId = createServer(db, aylin, 'Korvath Lounge');
    db.prepare(`UPDATE members SET joined_at = ? WHERE server_id = ?`).run(at(-30), serverId);
    for (const id of [deniz, mert])
      db.prepare(`INSERT INTO members (server_id, user_id, joined_at) VALUES (?, ?, ?)`).run(serverId, id, at(-20));
    const moderator = db.prepare(`SELECT id FROM roles WHERE server_id = ? AND name = 'Moderator'`).get(serverId) as {
      id: string;
    };
    db.prepare(`INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?, ?, ?)`).run(
      serverId,
      deniz,
      moderator.id,
    );

    // Replace the default layout with a fuller one.
    db.prepare(`DELETE FROM channels WHERE server_id = ?`).run(serverId);
    db.prepare(`DELETE FROM categories WHERE server_id = ?`).run(serverId);
    const category = (name: string, position: number) => {
      const id = newId();
      db.prepare(`INSERT INTO categories (id, server_id, name, position) VALUES (?, ?, ?, ?)`).run(
        id,
        serverId,
        name,
        position,
      );
      return id;
    };
    const channel = (categoryId: string, name: string, type: string, position: number, topic: string | null = null) => {
      const id = newId();
      db.prepare(
        `INSERT INTO channels (id, server_id, category_id, name, type, topic, position) VALUES (?, ?, ?, ?, ?, ?, ?)`,
      ).run(id, serverId, categoryId, name, type, topic, position);
      return id;
    };
    const info = category('Information', 0);
    const chat = category('Chat', 1);
    const voice = category('Voice', 2);
    const announcements = channel(info, 'announcements', 'announcement', 0, 'News about the server');
    channel(info, 'rules', 'text', 1, 'Read before posting');
    const general = channel(chat, 'general', 'text', 0, 'Anything goes');
    const random = channel(chat, 'random', 'text', 1);
    channel(voice, 'Lounge', 'voice', 0);
    channel(voice, 'Gaming', 'voice', 1);

    const insert = db.prepare(
      `INSERT INTO messages (id, channel_id, author_id, content, reply_to_id, created_at) VALUES (?, ?, ?, ?, ?, ?)`,
    );
    const mention = db.prepare(`INSERT OR IGNORE INTO message_mentions (message_id, user_id) VALUES (?, ?)`);
    const notify = db.prepare(
      `INSERT INTO notifications (id, user_id, type, server_id, channel_id, message_id, actor_id, title, body, is_read, created_at)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    );
    const names = new Map(ids.map((id, i) => [id, accounts[i]!.displayName]));
    const posted: string[] = [];
    const post = (channelId: string, count: number, minuteOffset: number) => {
      for (let i = 0; i < count; i++) {
        const author = ids[(i * 7 + count) % 3]!;
        const target = ids[Math.floor(i / 9) % 3]!;
        const id = newId();
        const createdAt = at(minuteOffset + i * 12);
        let content = CHATTER[(i * 5 + count) % CHATTER.length]!;
        let replyTo: string | null = null;
        if (i % 9 === 4 && target !== author) content = `<@${target}> ${content}`;
        if (i % 11 === 6 && posted.length) replyTo = posted[posted.length - 2] ?? null;
        insert.run(id, channelId, author, content, replyTo, createdAt);
        posted.push(id);
        if (content.startsWith('<@')) {
          mention.run(id, target);
          // Only the latest mentions are left unread, so the badge counts stay small.
          const isRead = i > count - 40 ? 0 : 1;
          notify.run(
            newId(),
            target,
            'user_tagged',
            serverId,
            channelId,
            id,
            author,
            `${names.get(author)} mentioned you`,
            content,
            isRead,
            createdAt,
          );
        }
      }
    };
    post(announcements, 4, 0);
    post(general, 300, 30);
    post(random, 45, 45);

    // Everyone has read everything but the last few messages of #general.
    const lastSeq = (channelId: string, skip: number) =>
      (
        db
          .prepare(`SELECT seq FROM messages WHERE channel_id = ? ORDER BY seq DESC LIMIT 1 OFFSET ?`)
          .get(channelId, skip) as { seq: number }
      ).seq;
    for (const id of [aylin, deniz, mert]) {
      for (const [channelId, skip] of [
        [announcements, 0],
        [general, 5],
        [random, 0],
      ] as const) {
        db.prepare(
          `INSERT INTO channel_read_states (user_id, channel_id, last_read_seq, last_read_at) VALUES (?, ?, ?, ?)`,
        ).run(id, channelId, lastSeq(channelId, skip), at(4000));
      }
    }

    const befriend = db.prepare(
      `INSERT INTO friendships (id, requester_id, addressee_id, status, created_at, responded_at) VALUES (?, ?, ?, 'accepted', ?, ?)`,
    );
    befriend.run(newId(), aylin, deniz, at(-10), at(-5));
    befriend.run(newId(), selin, aylin, at(-8), at(-4));
    const pending = newId();
    db.prepare(
      `INSERT INTO friendships (id, requester_id, addressee_id, status, created_at) VALUES (?, ?, ?, 'pending', ?)`,
    ).run(pending, mert, aylin, at(100));
    db.prepare(
      `INSERT INTO notifications (id, user_id, type, friendship_id, actor_id, title, body, created_at) VALUES (?, ?, 'friend_request_received', ?, ?, ?, ?, ?)`,
    ).run(
      newId(),
      aylin,
      pending,
      mert,
      'New friend request',
      `${names.get(mert)} sent you a friend request.`,
      at(100),
    );

    const addMembers = (conversationId: string, members: string[]) => {
      for (const id of members) {
        db.prepare(`INSERT INTO conversation_members (conversation_id, user_id, joined_at) VALUES (?, ?, ?)`).run(
          conversationId,
          id,
          at(200),
        );
      }
    };
    const dm = db.prepare(
      `INSERT INTO conversation_messages (id, conversation_id, author_id, content, created_at) VALUES (?, ?, ?, ?, ?)`,
    );
    const touch = db.prepare(`UPDATE conversations SET updated_at = ? WHERE id = ?`);

    const conversation = newId();
    db.prepare(
      `INSERT INTO conversations (id, type, name, direct_key, created_at, updated_at) VALUES (?, 'direct', '', ?, ?, ?)`,
    ).run(conversation, directKey(aylin, deniz), at(200), at(200));
    addMembers(conversation, [aylin, deniz]);
    for (let i = 0; i < 12; i++)
      dm.run(newId(), conversation, i % 2 ? deniz : aylin, CHATTER[(i * 3) % CHATTER.length], at(200 + i * 7));

    // A server Aylin has not joined yet, with a live and an expired invite sent to her.
    const nightOwls = createServer(db, deniz, 'Night Owls');
    const invite = (expiresAt: string) => createInvite(db, nightOwls, deniz, { expiresAt, maxUses: null }).code;
    const live = invite(new Date(Date.now() + 24 * 3_600_000).toISOString());
    const expired = invite(at(240));
    dm.run(newId(), conversation, deniz, `korvath-invite:${expired}`, at(200 + 12 * 7));
    dm.run(newId(), conversation, deniz, `korvath-invite:${live}`, at(200 + 13 * 7));
    touch.run(at(200 + 13 * 7), conversation);

    const group = newId();
    db.prepare(
      `INSERT INTO conversations (id, type, name, owner_id, created_at, updated_at) VALUES (?, 'group', ?, ?, ?, ?)`,
    ).run(group, 'Weekend plans', aylin, at(150), at(150));
    addMembers(group, [aylin, deniz, selin]);
    [aylin, selin, deniz].forEach((author, i) =>
      dm.run(newId(), group, author, CHATTER[(i * 4 + 6) % CHATTER.length], at(150 + i * 5)),
    );
    touch.run(at(160), group);
  })();
  return accounts;
}
