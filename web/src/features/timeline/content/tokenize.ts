// Message text is plain text; it is cut into pieces in three passes: encoded mentions, then web
// links, then @everyone / @here. Every piece is later rendered as a text node or a button, never
// as markup.

export type ContentToken =
  | { kind: 'text'; text: string }
  | { kind: 'userMention'; userId: string }
  | { kind: 'roleMention'; roleId: string }
  | { kind: 'link'; url: string; text: string }
  | { kind: 'broadcast'; text: string };

/** "<@id>" or "<@&id>", where the id is 36 hexadecimal digits and hyphens. */
const MENTION = /<@(&?)([0-9a-fA-F-]{36})>/g;
/** A word boundary, the scheme, then everything up to white space or "<". */
const LINK = /\bhttps?:\/\/[^\s<]+/gi;
const BROADCAST = /(?<![\w@])@(?:everyone|here)(?!\w)/gi;
const TRAILING_PUNCTUATION = /[.,!?;:]+$/;

type Splitter = (text: string) => ContentToken[];

/** Runs a pass over the text pieces only; pieces made by earlier passes stay as they are. */
function refine(tokens: ContentToken[], split: Splitter): ContentToken[] {
  return tokens.flatMap((token) => (token.kind === 'text' ? split(token.text) : [token]));
}

function splitBy(
  text: string,
  pattern: RegExp,
  make: (match: RegExpExecArray) => ContentToken[] | null,
): ContentToken[] {
  const out: ContentToken[] = [];
  let last = 0;
  pattern.lastIndex = 0;
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    const made = make(match);
    if (!made) continue;
    if (match.index > last) out.push({ kind: 'text', text: text.slice(last, match.index) });
    out.push(...made);
    last = match.index + match[0].length;
  }
  if (last < text.length) out.push({ kind: 'text', text: text.slice(last) });
  return out;
}

const count = (text: string, char: string) => text.split(char).length - 1;

/**
 * Splits a matched link into the link itself and the tail that stays text: first trailing
 * sentence punctuation, then closing brackets that have no opening partner inside the link.
 */
export function trimLinkTail(candidate: string): { link: string; tail: string } {
  let link = candidate.replace(TRAILING_PUNCTUATION, '');
  while (link.endsWith(')') && count(link, ')') > count(link, '(')) link = link.slice(0, -1);
  return { link, tail: candidate.slice(link.length) };
}

/** The URL when it parses as an http or https URL; anything else stays text. */
export function webUrl(text: string): string | null {
  try {
    const url = new URL(text);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

const mentions: Splitter = (text) =>
  splitBy(text, MENTION, (m) => [m[1] ? { kind: 'roleMention', roleId: m[2] } : { kind: 'userMention', userId: m[2] }]);

const links: Splitter = (text) =>
  splitBy(text, LINK, (m) => {
    const { link, tail } = trimLinkTail(m[0]);
    const url = link ? webUrl(link) : null;
    if (!url) return null;
    const pieces: ContentToken[] = [{ kind: 'link', url, text: link }];
    if (tail) pieces.push({ kind: 'text', text: tail });
    return pieces;
  });

const broadcasts: Splitter = (text) => splitBy(text, BROADCAST, (m) => [{ kind: 'broadcast', text: m[0] }]);

/** Adjacent text pieces are joined so the view renders as few nodes as possible. */
function joinText(tokens: ContentToken[]): ContentToken[] {
  const out: ContentToken[] = [];
  for (const token of tokens) {
    const previous = out[out.length - 1];
    if (token.kind === 'text' && previous?.kind === 'text')
      out[out.length - 1] = { kind: 'text', text: previous.text + token.text };
    else if (token.kind !== 'text' || token.text) out.push(token);
  }
  return out;
}

export function tokenizeContent(content: string): ContentToken[] {
  const first: ContentToken[] = [{ kind: 'text', text: content }];
  return joinText(refine(refine(refine(first, mentions), links), broadcasts));
}

export interface MentionLabels {
  user(userId: string): string | null;
  role(roleId: string): string | null;
}

/** Mentions as "@" labels, for plain-text places such as the reply preview and the editor. */
export function decodeMentions(
  content: string,
  labels: MentionLabels,
  fallbacks: { user: string; role: string },
): string {
  return content.replace(
    MENTION,
    (_, isRole: string, id: string) =>
      `@${(isRole ? labels.role(id) : labels.user(id)) ?? (isRole ? fallbacks.role : fallbacks.user)}`,
  );
}

export const REPLY_PREVIEW_LENGTH = 72;

/** White space collapsed, trimmed and cut to the preview length. */
export function replyPreviewText(decoded: string): string {
  return decoded.replace(/\s+/g, ' ').trim().slice(0, REPLY_PREVIEW_LENGTH);
}
