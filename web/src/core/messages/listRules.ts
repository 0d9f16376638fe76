// Pure list and map updates shared by the message stores. Each returns the input unchanged (same
// reference) when nothing changes, so subscribers are not woken for no-ops.

export interface WithId {
  id: string;
}

/** Appends unless an entry with that id is already listed. */
export function appendIfAbsent<T extends WithId>(list: readonly T[] | undefined, item: T): readonly T[] {
  const current = list ?? [];
  return current.some((entry) => entry.id === item.id) ? current : [...current, item];
}

/** Puts an older page in front of the list, dropping entries already listed (and repeats inside the page). */
export function prependPage<T extends WithId>(list: readonly T[] | undefined, page: readonly T[]): readonly T[] {
  const current = list ?? [];
  const seen = new Set(current.map((entry) => entry.id));
  const older = page.filter((entry) => !seen.has(entry.id) && (seen.add(entry.id), true));
  return older.length ? [...older, ...current] : current;
}

/** Drops repeated ids, keeping the first occurrence. */
export function dedupeById<T extends WithId>(list: readonly T[]): readonly T[] {
  const seen = new Set<string>();
  const out = list.filter((entry) => !seen.has(entry.id) && (seen.add(entry.id), true));
  return out.length === list.length ? list : out;
}

/** Replaces the entry with the same id; an unlisted item is not added. */
export function replaceById<T extends WithId>(list: readonly T[] | undefined, item: T): readonly T[] | undefined {
  if (!list) return list;
  const index = list.findIndex((entry) => entry.id === item.id);
  if (index < 0) return list;
  const next = list.slice();
  next[index] = item;
  return next;
}

/** Applies `change` to the entry with that id; no entry, or the same entry back, means no change. */
export function updateById<T extends WithId>(list: readonly T[] | undefined, id: string, change: (entry: T) => T) {
  if (!list) return list;
  const index = list.findIndex((entry) => entry.id === id);
  if (index < 0) return list;
  const updated = change(list[index]);
  if (updated === list[index]) return list;
  const next = list.slice();
  next[index] = updated;
  return next;
}

export function removeById<T extends WithId>(list: readonly T[] | undefined, id: string): readonly T[] | undefined {
  if (!list || !list.some((entry) => entry.id === id)) return list;
  return list.filter((entry) => entry.id !== id);
}

/** Maps every list of a keyed map; the map is kept when no list changed. */
export function mapLists<T>(map: Record<string, readonly T[]>, change: (list: readonly T[]) => readonly T[]) {
  let changed = false;
  const next: Record<string, readonly T[]> = {};
  for (const [key, list] of Object.entries(map)) {
    next[key] = change(list);
    if (next[key] !== list) changed = true;
  }
  return changed ? next : map;
}

/** Maps every entry of a list; the list is kept when no entry changed. */
export function mapEntries<T>(list: readonly T[], change: (entry: T) => T): readonly T[] {
  let changed = false;
  const next = list.map((entry) => {
    const updated = change(entry);
    if (updated !== entry) changed = true;
    return updated;
  });
  return changed ? next : list;
}

/** A copy of the map with one key set, or the same map when the value is already there. */
export function withEntry<V>(map: Record<string, V>, key: string, value: V): Record<string, V> {
  return Object.prototype.hasOwnProperty.call(map, key) && map[key] === value ? map : { ...map, [key]: value };
}

export function withoutEntry<V>(map: Record<string, V>, key: string): Record<string, V> {
  if (!Object.prototype.hasOwnProperty.call(map, key)) return map;
  const next = { ...map };
  delete next[key];
  return next;
}
