import type { ChannelSearchHit, ChannelSearchPage, Message, Reaction } from './types';

// Some answers come in more than one shape; these functions turn each into one form.

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The first of `keys` that holds a list, or the value itself when it is a list. */
export function listFrom<T>(answer: unknown, keys: string[]): T[] {
  if (Array.isArray(answer)) return answer as T[];
  if (isObject(answer)) {
    for (const key of keys) {
      if (Array.isArray(answer[key])) return answer[key] as T[];
    }
  }
  return [];
}

/** A reaction call's new list, or null when the answer carries none (the caller computes it then). */
export function reactionsFrom(answer: unknown): Reaction[] | null {
  return isObject(answer) && Array.isArray(answer.reactions) ? (answer.reactions as Reaction[]) : null;
}

/** A pin call answers with the message or with nothing. */
export function messageFrom(answer: unknown): Message | null {
  return isObject(answer) && typeof answer.id === 'string' ? (answer as unknown as Message) : null;
}

export interface SearchExcerptTexts {
  attachmentCount: (count: number) => string;
  contentUnavailable: string;
}

const EXCERPT_LIMIT = 180;
const EXCERPT_CUT = 177;

export function fallbackExcerpt(message: Message, texts: SearchExcerptTexts): string {
  const content = typeof message.content === 'string' ? message.content.trim() : '';
  if (content) return content.length > EXCERPT_LIMIT ? `${content.slice(0, EXCERPT_CUT)}...` : content;
  const attachments = Array.isArray(message.attachments) ? message.attachments.length : 0;
  if (attachments > 0) return texts.attachmentCount(attachments);
  return texts.contentUnavailable;
}

function hitFrom(entry: unknown, texts: SearchExcerptTexts): ChannelSearchHit | null {
  if (!isObject(entry)) return null;
  const wrapped = isObject(entry.message) ? entry.message : null;
  const message = (wrapped ?? entry) as unknown as Message;
  if (typeof message.id !== 'string') return null;
  const given = typeof entry.excerpt === 'string' ? entry.excerpt.trim() : '';
  return { message, excerpt: given || fallbackExcerpt(message, texts) };
}

function cursorFrom(value: unknown): string | null {
  return typeof value === 'string' && value ? value : null;
}

/** Channel search answers: `{messages, beforeMessageId}`, a bare list, or `{results|messages|items, nextCursor|beforeMessageId}`. */
export function channelSearchPageFrom(answer: unknown, texts: SearchExcerptTexts): ChannelSearchPage {
  const entries = listFrom<unknown>(answer, ['results', 'messages', 'items']);
  const nextCursor = isObject(answer) ? (cursorFrom(answer.nextCursor) ?? cursorFrom(answer.beforeMessageId)) : null;
  const hits = entries.map((entry) => hitFrom(entry, texts)).filter((hit): hit is ChannelSearchHit => hit !== null);
  return { hits, nextCursor };
}

/** A further search page adds only messages not listed yet. */
export function appendSearchHits(listed: ChannelSearchHit[], next: ChannelSearchHit[]): ChannelSearchHit[] {
  const seen = new Set(listed.map((hit) => hit.message.id));
  const added = next.filter((hit) => !seen.has(hit.message.id) && seen.add(hit.message.id));
  return added.length ? [...listed, ...added] : listed;
}
