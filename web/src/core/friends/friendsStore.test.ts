import { friendsApi } from '../api/friendsApi';
import type { FriendsOverview } from '../api/types';
import { applyOverviewIfValid, refreshFriendsOverview } from './friendsOperations';
import { useFriendsStore } from './friendsStore';

const friends = () => useFriendsStore.getState();
const user = (userId: string) => ({
  userId,
  username: userId,
  displayName: userId.toUpperCase(),
  avatarUrl: null,
  status: 'online',
});
const overview: FriendsOverview = {
  friends: [{ ...user('ada'), directConversationId: 'd1' }],
  incomingRequests: [{ friendshipId: 'f1', createdAt: 't', user: user('mert') }],
  outgoingRequests: [],
  blockedUsers: [{ ...user('zed'), blockedAt: 't' }],
  blockedByUsers: [],
};

beforeEach(() => friends().reset());
afterEach(() => vi.restoreAllMocks());

describe('friends overview refresh', () => {
  it.each([
    ['the call fails', () => vi.spyOn(friendsApi, 'getOverview').mockRejectedValue(new Error('Network Error'))],
    ['the answer is not an overview', () => vi.spyOn(friendsApi, 'getOverview').mockResolvedValue('<html>' as never)],
  ])('keeps the lists shown when %s', async (_, arrange) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    friends().applyOverview(overview);
    arrange();
    await refreshFriendsOverview();
    expect(friends()).toMatchObject({
      friends: overview.friends,
      incomingRequests: overview.incomingRequests,
      overviewLoading: false,
    });
  });

  it('applies a real overview and refuses a garbled one from a hub reload', () => {
    expect(applyOverviewIfValid({ friends: [], incomingRequests: 'x' })).toBe(false);
    expect(friends().overviewLoaded).toBe(false);
    expect(applyOverviewIfValid(overview)).toBe(true);
    expect(friends()).toMatchObject({ overviewLoaded: true, blockedUsers: overview.blockedUsers });
  });
});

describe('friend entries', () => {
  beforeEach(() => friends().applyOverview(overview));

  it('changes a status on the friend entry only', () => {
    friends().updateFriendStatus('ada', 'dnd');
    friends().updateFriendStatus('mert', 'dnd');
    expect(friends().friends[0].status).toBe('dnd');
    expect(friends().incomingRequests[0].user.status).toBe('online');
  });

  it('replaces the given profile fields wherever the user appears and keeps the others', () => {
    friends().setSearchResults([
      { ...user('mert'), relationshipState: 'incoming', friendshipId: 'f1', isFriend: false },
    ]);
    friends().updateUserProfile('mert', { displayName: 'Mert K' });
    expect(friends().incomingRequests[0].user).toMatchObject({
      displayName: 'Mert K',
      username: 'mert',
      avatarUrl: null,
    });
    expect(friends().searchResults[0]).toMatchObject({ displayName: 'Mert K', relationshipState: 'incoming' });

    const before = friends().friends;
    friends().updateUserProfile('nobody', { displayName: 'X' });
    expect(friends().friends).toBe(before);
  });

  it('removes a friend and clears the search', () => {
    friends().setSearchQuery('me');
    friends().setSearchLoading(true);
    friends().removeFriend('ada');
    friends().clearSearch();
    expect(friends()).toMatchObject({ friends: [], searchQuery: '', searchResults: [], searchLoading: false });
  });
});
