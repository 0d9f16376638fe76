import type { Channel, ConversationSummary, Server } from '../../core/api/types';
import { channelAllows } from '../../core/permissions/rights';

export const QUICK_SWITCHER_LIMIT = 30;

export type SwitcherEntry =
  | { kind: 'server'; key: string; name: string; detail: string | null; serverId: string }
  | { kind: 'channel'; key: string; name: string; detail: string; serverId: string; channel: Channel }
  | { kind: 'conversation'; key: string; name: string; detail: string; conversationId: string };

export interface ConversationTexts {
  untitled: string;
  direct: string;
  group: (count: number) => string;
}

/** The conversation's own name, else the other members' names, else the untitled text. */
export function conversationName(
  conversation: ConversationSummary,
  ownUserId: string | null,
  untitled: string,
): string {
  if (conversation.name?.trim()) return conversation.name;
  const others = conversation.members
    .filter((m) => m.userId !== ownUserId)
    .map((m) => m.displayName || m.username)
    .filter(Boolean);
  return others.length ? others.join(', ') : untitled;
}

/**
 * Every server with its visible text and voice channels, then every conversation. Other channel
 * kinds are not listed.
 */
export function buildSwitcherEntries(
  servers: readonly Server[],
  channelsByServer: Record<string, readonly Channel[]>,
  conversations: readonly ConversationSummary[],
  ownUserId: string | null,
  texts: ConversationTexts,
): SwitcherEntry[] {
  const entries: SwitcherEntry[] = [];
  for (const server of servers) {
    entries.push({ kind: 'server', key: `server:${server.id}`, name: server.name, detail: null, serverId: server.id });
    for (const channel of channelsByServer[server.id] ?? []) {
      if (channel.type !== 'text' && channel.type !== 'voice') continue;
      if (!channelAllows(channel, 'ViewChannel')) continue;
      entries.push({
        kind: 'channel',
        key: `channel:${channel.id}`,
        name: channel.name,
        detail: server.name,
        serverId: server.id,
        channel,
      });
    }
  }
  for (const conversation of conversations) {
    entries.push({
      kind: 'conversation',
      key: `conversation:${conversation.id}`,
      name: conversationName(conversation, ownUserId, texts.untitled),
      detail: conversation.type === 'group' ? texts.group(conversation.members.length) : texts.direct,
      conversationId: conversation.id,
    });
  }
  return entries;
}

/** 1000 for equal, 500 for a prefix, 200 minus the index for an inner match; below 0 means no match. */
export function scoreName(name: string, query: string): number {
  const haystack = name.toLowerCase();
  if (haystack === query) return 1000;
  if (haystack.startsWith(query)) return 500;
  const index = haystack.indexOf(query);
  return index < 0 ? -1 : 200 - index;
}

/** The rows to show: the first 30 without a query, else the best 30 (ties keep the entry order). */
export function rankSwitcherEntries<T extends { name: string }>(
  entries: readonly T[],
  rawQuery: string,
  limit = QUICK_SWITCHER_LIMIT,
): T[] {
  const query = rawQuery.trim().toLowerCase();
  if (!query) return entries.slice(0, limit);
  return entries
    .map((entry, order) => ({ entry, order, score: scoreName(entry.name, query) }))
    .filter((scored) => scored.score >= 0)
    .sort((a, b) => b.score - a.score || a.order - b.order)
    .slice(0, limit)
    .map((scored) => scored.entry);
}

/** Arrow keys wrap around; an empty list has no selection. */
export function moveSelection(current: number, delta: 1 | -1, count: number): number {
  if (count <= 0) return 0;
  return (current + delta + count) % count;
}
