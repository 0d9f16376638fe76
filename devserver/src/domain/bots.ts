import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { badRequest, notFound } from '../http/errors.js';

// Demo bots with slash commands. A command run posts the bot's answer as a message by the
// bot's own account (which cannot sign in: its password hash is not a valid hash).

export function ensureBotTables(db: Db): void {
  db.exec(`CREATE TABLE IF NOT EXISTS bot_commands (
    id TEXT PRIMARY KEY,
    server_id TEXT NOT NULL REFERENCES servers(id) ON DELETE CASCADE,
    bot_user_id TEXT NOT NULL REFERENCES users(id),
    name TEXT NOT NULL,
    description TEXT NOT NULL,
    options TEXT NOT NULL
  )`);
}

interface DemoBot {
  username: string;
  displayName: string;
  commands: Array<{ name: string; description: string; options: Array<{ name: string; required: boolean }> }>;
}

/** "ping" is offered by two bots on purpose: the composer must ask which one is meant. */
const DEMO_BOTS: DemoBot[] = [
  {
    username: 'dicey',
    displayName: 'Dicey',
    commands: [
      { name: 'roll', description: 'Roll a die', options: [{ name: 'sides', required: false }] },
      { name: 'ping', description: 'Check that Dicey is awake', options: [] },
    ],
  },
  {
    username: 'echo',
    displayName: 'Echo',
    commands: [
      { name: 'echo', description: 'Repeat a text', options: [{ name: 'text', required: true }] },
      { name: 'ping', description: 'Check that Echo is awake', options: [] },
    ],
  },
];

function botUserId(db: Db, bot: DemoBot): string {
  const existing = db.prepare(`SELECT id FROM users WHERE username = ?`).get(bot.username) as
    { id: string } | undefined;
  if (existing) return existing.id;
  const id = newId();
  db.prepare(
    `INSERT INTO users (id, username, email, display_name, password_hash, created_at) VALUES (?, ?, ?, ?, '!', ?)`,
  ).run(id, bot.username, `${bot.username}@bots.korvath.test`, bot.displayName, nowIso());
  return id;
}

/** Adds the demo bots' commands to a server (the caller runs this once per server). */
export function addDemoCommands(db: Db, serverId: string): void {
  for (const bot of DEMO_BOTS) {
    const userId = botUserId(db, bot);
    for (const command of bot.commands) {
      db.prepare(
        `INSERT INTO bot_commands (id, server_id, bot_user_id, name, description, options) VALUES (?, ?, ?, ?, ?, ?)`,
      ).run(newId(), serverId, userId, command.name, command.description, JSON.stringify(command.options));
    }
  }
}

interface CommandRow {
  id: string;
  server_id: string;
  bot_user_id: string;
  name: string;
  description: string;
  options: string;
  bot_name: string;
  bot_avatar: string | null;
}

const COMMAND_SELECT = `SELECT c.*, u.display_name AS bot_name, u.avatar_url AS bot_avatar
  FROM bot_commands c JOIN users u ON u.id = c.bot_user_id`;

export function serverCommands(db: Db, serverId: string) {
  const rows = db
    .prepare(`${COMMAND_SELECT} WHERE c.server_id = ? ORDER BY c.name, u.display_name`)
    .all(serverId) as CommandRow[];
  return rows.map((row) => ({
    id: row.id,
    name: row.name,
    description: row.description,
    botDisplayName: row.bot_name,
    botAvatarUrl: row.bot_avatar,
    options: JSON.parse(row.options) as Array<{ name: string; required: boolean }>,
  }));
}

/** Bots write plain text; an encoded mention in an echoed text must not ping anyone. */
const defuseMentions = (text: string) => text.replace(/<@/g, '<\u200b@');

/** Checks the typed input against the command and returns the bot and its answer. */
export function runCommand(db: Db, serverId: string, commandId: unknown, rawInput: unknown, caller: string) {
  if (typeof commandId !== 'string') throw badRequest('messages.command_selection_required', 'Choose a command first.');
  const command = db.prepare(`${COMMAND_SELECT} WHERE c.id = ? AND c.server_id = ?`).get(commandId, serverId) as
    CommandRow | undefined;
  if (!command) throw notFound('messages.command_target_not_found', 'The command could not be found.');
  if (typeof rawInput !== 'string' || !rawInput.trim().startsWith('/') || rawInput.length > 2000) {
    throw badRequest('messages.command_format_invalid', 'The command is not written correctly.');
  }
  const [head = '', ...rest] = rawInput.trim().slice(1).split(/\s+/);
  if (head.toLowerCase() !== command.name.toLowerCase())
    throw badRequest('messages.command_name_mismatch', 'The command name does not match.');
  const args = rest.join(' ');
  let answer: string;
  switch (command.name) {
    case 'roll': {
      const sides = args ? Number(args) : 6;
      if (!Number.isInteger(sides) || sides < 2 || sides > 1000) {
        throw badRequest('messages.command_validation_failed', 'sides must be a whole number from 2 to 1000.');
      }
      answer = `🎲 ${caller} rolled ${1 + Math.floor(Math.random() * sides)} (d${sides})`;
      break;
    }
    case 'echo':
      if (!args) throw badRequest('messages.command_validation_failed', 'echo needs a text.');
      answer = defuseMentions(args);
      break;
    default:
      answer = `Pong from ${command.bot_name}!`;
  }
  return { botUserId: command.bot_user_id, answer };
}
