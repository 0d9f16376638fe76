/** One inserted mention inside the shown text: "@" + label occupies [start, end). */
export interface MentionRange {
  id: string;
  type: 'user' | 'role';
  label: string;
  start: number;
  end: number;
}

/** A field's value with its mentions; the unit every edit is applied to. */
export interface MentionText {
  text: string;
  ranges: readonly MentionRange[];
}

export const EMPTY_MENTION_TEXT: MentionText = { text: '', ranges: [] };

/** The span of the previous text that an edit replaced, and how long its replacement is. */
export interface TextChange {
  start: number;
  removedEnd: number;
  insertedLength: number;
}

/**
 * Where `next` differs from `previous`. The common prefix is capped at `editStart` (the
 * selection start before the edit), so typing "n" inside "@ann" is seen inside the mention
 * rather than after it, which a plain prefix/suffix diff cannot tell apart.
 */
export function diffText(previous: string, next: string, editStart = previous.length): TextChange | null {
  if (previous === next) return null;
  const limit = Math.min(previous.length, next.length, Math.max(0, editStart));
  let prefix = 0;
  while (prefix < limit && previous[prefix] === next[prefix]) prefix++;
  let suffix = 0;
  const maxSuffix = Math.min(previous.length, next.length) - prefix;
  while (suffix < maxSuffix && previous[previous.length - 1 - suffix] === next[next.length - 1 - suffix]) suffix++;
  return { start: prefix, removedEnd: previous.length - suffix, insertedLength: next.length - suffix - prefix };
}

/**
 * Ranges after a change: wholly before it stay, wholly after it shift by the length
 * difference, and any range the change touches inside is dropped (its text stays as typed).
 */
export function shiftRanges(ranges: readonly MentionRange[], change: TextChange): MentionRange[] {
  const delta = change.insertedLength - (change.removedEnd - change.start);
  const out: MentionRange[] = [];
  for (const range of ranges) {
    if (range.end <= change.start) out.push(range);
    else if (range.start >= change.removedEnd)
      out.push({ ...range, start: range.start + delta, end: range.end + delta });
    // else: overlapped, becomes plain text
  }
  return out;
}

/** Applies a new field value (typing, paste, cut, composition update) to the ranges. */
export function applyTextEdit(current: MentionText, nextText: string, editStart?: number): MentionText {
  const change = diffText(current.text, nextText, editStart);
  if (!change) return current;
  return { text: nextText, ranges: shiftRanges(current.ranges, change) };
}

/** An "@query" being typed right before the caret. */
export interface MentionTrigger {
  /** Offset of the "@". */
  start: number;
  query: string;
}

const TRIGGER = /(^|[\s([{])@([^\s@]*)$/;

export function findMentionTrigger(text: string, caret: number): MentionTrigger | null {
  const before = text.slice(0, caret);
  const match = TRIGGER.exec(before);
  if (!match) return null;
  const query = match[2] ?? '';
  return { start: caret - query.length - 1, query };
}

export interface MentionChoice {
  id: string;
  type: 'user' | 'role';
  label: string;
}

/** Replaces "@query" by "@label " and records the range; returns the new caret too. */
export function insertMention(
  current: MentionText,
  trigger: MentionTrigger,
  caret: number,
  choice: MentionChoice,
): MentionText & { caret: number } {
  const shown = `@${choice.label}`;
  const replaced = `${shown} `;
  const text = current.text.slice(0, trigger.start) + replaced + current.text.slice(caret);
  const change: TextChange = { start: trigger.start, removedEnd: caret, insertedLength: replaced.length };
  const range: MentionRange = { ...choice, start: trigger.start, end: trigger.start + shown.length };
  const ranges = [...shiftRanges(current.ranges, change), range].sort((a, b) => a.start - b.start);
  return { text, ranges, caret: trigger.start + replaced.length };
}

/** Inserts plain text (an emoji, say) at the caret, keeping the ranges right. */
export function insertPlainText(
  current: MentionText,
  caret: number,
  inserted: string,
): MentionText & { caret: number } {
  const at = Math.max(0, Math.min(caret, current.text.length));
  const text = current.text.slice(0, at) + inserted + current.text.slice(at);
  return {
    text,
    ranges: shiftRanges(current.ranges, { start: at, removedEnd: at, insertedLength: inserted.length }),
    caret: at + inserted.length,
  };
}

export const encodedMention = (range: Pick<MentionRange, 'id' | 'type'>): string =>
  range.type === 'role' ? `<@&${range.id}>` : `<@${range.id}>`;

/** The text to send: each valid range replaced by its encoded mention. */
export function encodeMentions({ text, ranges }: MentionText): string {
  let out = '';
  let cursor = 0;
  for (const range of [...ranges].sort((a, b) => a.start - b.start)) {
    if (range.start < cursor || range.end > text.length || range.start >= range.end) continue;
    out += text.slice(cursor, range.start) + encodedMention(range);
    cursor = range.end;
  }
  return out + text.slice(cursor);
}

export interface MentionLabels {
  userLabel(id: string): string | null;
  roleLabel(id: string): string | null;
}

const ENCODED = /<@(&?)([A-Za-z0-9-]{1,64})>/g;

/** Shown text and ranges for an encoded text (seeding the field, the message editor). */
export function decodeMentions(
  encoded: string,
  labels: MentionLabels,
  fallbacks = { user: 'mention', role: 'role' },
): MentionText {
  let text = '';
  const ranges: MentionRange[] = [];
  let cursor = 0;
  for (const match of encoded.matchAll(ENCODED)) {
    const isRole = match[1] === '&';
    const id = match[2]!;
    const label = (isRole ? labels.roleLabel(id) : labels.userLabel(id)) || (isRole ? fallbacks.role : fallbacks.user);
    text += encoded.slice(cursor, match.index);
    const start = text.length;
    text += `@${label}`;
    ranges.push({ id, type: isRole ? 'role' : 'user', label, start, end: text.length });
    cursor = match.index! + match[0].length;
  }
  return { text: text + encoded.slice(cursor), ranges };
}
