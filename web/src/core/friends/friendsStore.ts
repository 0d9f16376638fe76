import { create } from '../store';
import type { BlockedUser, Friend, FriendRequest, FriendSearchResult, FriendsOverview } from '../api/types';

export interface FriendsFields {
  friends: Friend[];
  incomingRequests: FriendRequest[];
  outgoingRequests: FriendRequest[];
  /** People the user blocked. */
  blockedUsers: BlockedUser[];
  /** People who blocked the user. */
  blockedByUsers: BlockedUser[];
  /** An overview has been applied at least once since the last reset. */
  overviewLoaded: boolean;
  overviewLoading: boolean;
  searchQuery: string;
  searchResults: FriendSearchResult[];
  searchLoading: boolean;
}

export interface ProfileFields {
  displayName?: string;
  avatarUrl?: string | null;
  username?: string;
}

export interface FriendsActions {
  applyOverview(overview: FriendsOverview): void;
  setOverviewLoading(loading: boolean): void;
  /** Only the friend entry carries a live status. */
  updateFriendStatus(userId: string, status: string): void;
  /** A changed name or picture, everywhere the user appears. */
  updateUserProfile(userId: string, fields: ProfileFields): void;
  removeFriend(userId: string): void;
  setSearchQuery(query: string): void;
  setSearchResults(results: readonly FriendSearchResult[]): void;
  setSearchLoading(loading: boolean): void;
  clearSearch(): void;
  reset(): void;
}

export type FriendsState = FriendsFields & FriendsActions;

export const initialFriendsState = (): FriendsFields => ({
  friends: [],
  incomingRequests: [],
  outgoingRequests: [],
  blockedUsers: [],
  blockedByUsers: [],
  overviewLoaded: false,
  overviewLoading: false,
  searchQuery: '',
  searchResults: [],
  searchLoading: false,
});

const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? [...(value as T[])] : []);

/** Only the given fields, so an absent one keeps what the entry had. */
function givenFields(fields: ProfileFields): ProfileFields {
  const out: ProfileFields = {};
  if (fields.displayName !== undefined) out.displayName = fields.displayName;
  if (fields.avatarUrl !== undefined) out.avatarUrl = fields.avatarUrl;
  if (fields.username !== undefined) out.username = fields.username;
  return out;
}

/** Replaces the matching entries; the same list comes back when nothing matched. */
function patchWhere<T>(list: T[], matches: (item: T) => boolean, patch: (item: T) => T): T[] {
  let changed = false;
  const next = list.map((item) => {
    if (!matches(item)) return item;
    changed = true;
    return patch(item);
  });
  return changed ? next : list;
}

export const useFriendsStore = create<FriendsState>()((set, get) => ({
  ...initialFriendsState(),

  applyOverview: (overview) =>
    set({
      friends: listOf<Friend>(overview?.friends),
      incomingRequests: listOf<FriendRequest>(overview?.incomingRequests),
      outgoingRequests: listOf<FriendRequest>(overview?.outgoingRequests),
      blockedUsers: listOf<BlockedUser>(overview?.blockedUsers),
      blockedByUsers: listOf<BlockedUser>(overview?.blockedByUsers),
      overviewLoaded: true,
      overviewLoading: false,
    }),

  setOverviewLoading: (loading) => {
    if (get().overviewLoading !== loading) set({ overviewLoading: loading });
  },

  updateFriendStatus: (userId, status) => {
    const friends = patchWhere(
      get().friends,
      (f) => f.userId === userId && f.status !== status,
      (f) => ({ ...f, status }),
    );
    if (friends !== get().friends) set({ friends });
  },

  updateUserProfile: (userId, fields) => {
    const patch = givenFields(fields);
    if (Object.keys(patch).length === 0) return;
    const s = get();
    const isUser = (u: { userId: string }) => u.userId === userId;
    const next = {
      friends: patchWhere(s.friends, isUser, (f) => ({ ...f, ...patch })),
      incomingRequests: patchWhere(
        s.incomingRequests,
        (r) => isUser(r.user),
        (r) => ({ ...r, user: { ...r.user, ...patch } }),
      ),
      outgoingRequests: patchWhere(
        s.outgoingRequests,
        (r) => isUser(r.user),
        (r) => ({ ...r, user: { ...r.user, ...patch } }),
      ),
      blockedUsers: patchWhere(s.blockedUsers, isUser, (b) => ({ ...b, ...patch })),
      blockedByUsers: patchWhere(s.blockedByUsers, isUser, (b) => ({ ...b, ...patch })),
      searchResults: patchWhere(s.searchResults, isUser, (r) => ({ ...r, ...patch })),
    };
    const changed = (Object.keys(next) as Array<keyof typeof next>).some((key) => next[key] !== s[key]);
    if (changed) set(next);
  },

  removeFriend: (userId) => {
    const friends = get().friends.filter((f) => f.userId !== userId);
    if (friends.length !== get().friends.length) set({ friends });
  },

  setSearchQuery: (query) => {
    if (get().searchQuery !== query) set({ searchQuery: query });
  },
  setSearchResults: (results) => set({ searchResults: [...results] }),
  setSearchLoading: (loading) => {
    if (get().searchLoading !== loading) set({ searchLoading: loading });
  },
  clearSearch: () => set({ searchQuery: '', searchResults: [], searchLoading: false }),

  reset: () => set(initialFriendsState()),
}));
