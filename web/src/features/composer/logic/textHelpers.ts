import type { Message } from '../../../core/api/types';

const LINK = /\bhttps?:\/\/[^\s<]+/i;

/** The first http(s) link of a text, with trailing punctuation and unbalanced ")" cut off. */
export function firstLink(text: string): string | null {
  const match = LINK.exec(text);
  if (!match) return null;
  let url = match[0].replace(/[.,!?;:]+$/, '');
  const count = (s: string, c: string) => s.split(c).length - 1;
  while (url.endsWith(')') && count(url, ')') > count(url, '(')) url = url.slice(0, -1);
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

export const REPLY_PREVIEW_LENGTH = 80;

export type ReplyPreviewText =
  { kind: 'deleted' } | { kind: 'text'; text: string } | { kind: 'files'; count: number } | { kind: 'none' };

/** What the reply bar says about the message being answered (content already decoded). */
export function replyPreview(
  target: Pick<Message, 'isDeleted' | 'attachments'>,
  decodedContent: string,
): ReplyPreviewText {
  if (target.isDeleted) return { kind: 'deleted' };
  const collapse = (value: string) => value.replace(/\s+/g, ' ').trim().slice(0, REPLY_PREVIEW_LENGTH);
  const content = decodedContent.trim();
  if (content) return { kind: 'text', text: collapse(content) };
  if (target.attachments.length === 1) return { kind: 'text', text: collapse(target.attachments[0]!.fileName) };
  if (target.attachments.length > 1) return { kind: 'files', count: target.attachments.length };
  return { kind: 'none' };
}

/** The names shown in the typing line, by key. */
export function typingLine(
  names: readonly string[],
):
  | null
  | { key: 'typing.one'; params: { name: string } }
  | { key: 'typing.two'; params: { first: string; second: string } }
  | { key: 'typing.many'; params: { count: number } } {
  if (names.length === 0) return null;
  if (names.length === 1) return { key: 'typing.one', params: { name: names[0]! } };
  if (names.length === 2) return { key: 'typing.two', params: { first: names[0]!, second: names[1]! } };
  return { key: 'typing.many', params: { count: names.length } };
}
