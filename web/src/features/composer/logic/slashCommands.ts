import type { ServerCommand } from '../../../core/api/types';

export const MAX_SLASH_SUGGESTIONS = 8;

/** The "/name" token of a text in command mode. */
export interface CommandToken {
  /** Offset of the "/". */
  slash: number;
  /** Offset just past the token's last character. */
  end: number;
  name: string;
}

/** Command mode: the first non-blank character is "/". */
export function commandToken(text: string): CommandToken | null {
  const slash = text.search(/\S/);
  if (slash < 0 || text[slash] !== '/') return null;
  const rest = text.slice(slash + 1);
  const length = rest.search(/\s/);
  const end = slash + 1 + (length < 0 ? rest.length : length);
  return { slash, end, name: text.slice(slash + 1, end) };
}

/** The query for suggestions while the caret sits inside the token, else null. */
export function commandQuery(text: string, caret: number): string | null {
  const token = commandToken(text);
  if (!token || caret <= token.slash || caret > token.end) return null;
  return text
    .slice(token.slash + 1, caret)
    .trim()
    .toLowerCase();
}

export function commandSuggestions(query: string, commands: readonly ServerCommand[]): ServerCommand[] {
  const matches = query
    ? commands.filter(
        (c) =>
          c.name.toLowerCase().includes(query) ||
          c.description.toLowerCase().includes(query) ||
          c.botDisplayName.toLowerCase().includes(query),
      )
    : [...commands];
  const rank = (c: ServerCommand) => (c.name.toLowerCase().startsWith(query) ? 0 : 1);
  return matches
    .sort(
      (a, b) => rank(a) - rank(b) || a.name.localeCompare(b.name) || a.botDisplayName.localeCompare(b.botDisplayName),
    )
    .slice(0, MAX_SLASH_SUGGESTIONS);
}

/** "/name <required> [optional]". */
export function commandSyntax(command: ServerCommand): string {
  const options = (command.options ?? []).map((o) => (o.required ? `<${o.name}>` : `[${o.name}]`));
  return [`/${command.name}`, ...options].join(' ');
}

/** Puts the chosen command's name into the token, with one space after it. */
export function applyCommand(text: string, command: ServerCommand): { text: string; caret: number } | null {
  const token = commandToken(text);
  if (!token) return null;
  const head = `${text.slice(0, token.slash + 1)}${command.name}`;
  const tail = text.slice(token.end);
  if (/^\s/.test(tail)) return { text: head + tail, caret: head.length + 1 };
  return { text: `${head} ${tail}`, caret: head.length + 1 };
}

export type CommandResolution = { kind: 'none' } | { kind: 'resolved'; command: ServerCommand } | { kind: 'ambiguous' };

/** The command the typed name stands for: the one picked from the list, else the only one of that name. */
export function resolveCommand(
  text: string,
  commands: readonly ServerCommand[],
  chosen: ServerCommand | null,
): CommandResolution {
  const token = commandToken(text);
  if (!token) return { kind: 'none' };
  const name = token.name.toLowerCase();
  if (chosen && chosen.name.toLowerCase() === name) return { kind: 'resolved', command: chosen };
  const named = commands.filter((c) => c.name.toLowerCase() === name);
  if (named.length === 1) return { kind: 'resolved', command: named[0]! };
  return named.length > 1 ? { kind: 'ambiguous' } : { kind: 'none' };
}
