import type { CustomEmoji } from '../../core/api/types';
import { useCommunityStore } from '../../core/community/communityStore';

// Successful answers only, per emoji source, for as long as the same server stays active: a failed
// request is asked again at the next opening, and moving to another server forgets every list, so
// that emoji added or removed meanwhile show when the picker opens again.
const kept = new Map<string, CustomEmoji[]>();

useCommunityStore.subscribe((state, previous) => {
  if (state.activeServerId !== previous.activeServerId) kept.clear();
});

/** The kept list of a source, or null when it must be asked for. */
export const keptCustomEmoji = (sourceKey: string): CustomEmoji[] | null => kept.get(sourceKey) ?? null;

/** Asks for a source's list and keeps it; a failure rejects and keeps nothing. */
export async function fetchCustomEmoji(sourceKey: string, load: () => Promise<CustomEmoji[]>): Promise<CustomEmoji[]> {
  const answer = await load();
  const list = Array.isArray(answer) ? answer : [];
  kept.set(sourceKey, list);
  return list;
}
