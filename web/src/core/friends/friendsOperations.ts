import { friendsApi } from '../api/friendsApi';
import type { FriendsOverview } from '../api/types';
import { useFriendsStore } from './friendsStore';

const LISTS = ['friends', 'incomingRequests', 'outgoingRequests', 'blockedUsers', 'blockedByUsers'] as const;

/** An answer that really is an overview: an object whose present lists are lists. */
export function isFriendsOverview(answer: unknown): answer is FriendsOverview {
  if (answer === null || typeof answer !== 'object' || Array.isArray(answer)) return false;
  const record = answer as Record<string, unknown>;
  return Array.isArray(record.friends) && LISTS.every((key) => record[key] === undefined || Array.isArray(record[key]));
}

/**
 * Applies an overview only when it is one: a failed or garbled refresh keeps the lists shown
 * (a network blip must not empty friends, requests and blocks). Returns whether it applied.
 */
export function applyOverviewIfValid(answer: unknown): boolean {
  if (!isFriendsOverview(answer)) {
    useFriendsStore.getState().setOverviewLoading(false);
    return false;
  }
  useFriendsStore.getState().applyOverview(answer);
  return true;
}

export async function refreshFriendsOverview(): Promise<void> {
  const store = useFriendsStore.getState();
  store.setOverviewLoading(true);
  try {
    applyOverviewIfValid(await friendsApi.getOverview());
  } catch (error) {
    useFriendsStore.getState().setOverviewLoading(false);
    console.warn('[friends] loading the friends overview failed', error);
  }
}
