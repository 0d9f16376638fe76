import type { MentionLookup } from './mentionLabels';

// The editor shows mentions as "@" labels and turns them back into tokens on save, so an edit
// keeps the people and roles the message named.

const MENTION = /<@(&?)([0-9a-fA-F-]{36})>/g;

export interface DecodedForEditing {
  text: string;
  /** "@label" → the encoded token it stands for. */
  tokens: Map<string, string>;
}

export function decodeForEditing(content: string, lookup: MentionLookup, fallbacks: { user: string; role: string }): DecodedForEditing {
  const tokens = new Map<string, string>();
  const text = content.replace(MENTION, (token, isRole: string, id: string) => {
    const label = `@${(isRole ? lookup.roleLabel(id) : lookup.userLabel(id)) ?? (isRole ? fallbacks.role : fallbacks.user)}`;
    // Two different people shown with one label cannot both be restored; the first keeps it.
    if (!tokens.has(label)) tokens.set(label, token);
    return tokens.get(label) === token ? label : token;
  });
  return { text, tokens };
}

export function encodeEdited(text: string, tokens: Map<string, string>): string {
  const labels = [...tokens.keys()].sort((a, b) => b.length - a.length);
  if (labels.length === 0) return text;
  const escaped = labels.map((l) => l.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
  return text.replace(new RegExp(`(${escaped.join('|')})(?![\\p{L}\\p{N}_])`, 'gu'), (label) => tokens.get(label) ?? label);
}
