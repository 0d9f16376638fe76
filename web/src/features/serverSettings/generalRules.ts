/** What the vanity field keeps of what is typed or pasted: a–z, 0–9, "_" and "-", lower case, 32 at most. */
export const VANITY_MAX = 32;
export const SERVER_NAME_MAX = 100;

export function filterVanityInput(text: string): string {
  return text
    .replace(/[^A-Za-z0-9_-]/g, '')
    .toLowerCase()
    .slice(0, VANITY_MAX);
}

/** The code a save sends: trimmed and lower-cased, null when empty (which removes it). */
export function vanityToSave(text: string): string | null {
  return text.trim().toLowerCase() || null;
}

/** Saving makes sense only when the typed code differs from the current one (none counts as empty). */
export const vanityChanged = (text: string, current: string | null): boolean =>
  (vanityToSave(text) ?? '') !== (current ?? '');
